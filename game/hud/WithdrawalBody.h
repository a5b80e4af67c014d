#pragma once

#include <string>
#include <string_view>

// The bodies of the token withdrawal request, text for text as the server reads
// them: the amount in fixed notation with six decimals, the typed code escaped.
class WithdrawalBody {
public:
    WithdrawalBody() = delete;

    // {"glinters":"25.000000" } (a blank before the brace)
    static std::string withoutCode(float amount);
    // {"glinters":"25.000000","token":"<code>"}
    static std::string withCode(float amount, std::string_view code);
};
