#pragma once

#include <string>

namespace standin {

// Random tokens and codes, and password and token digests. The stand-in keeps no
// password, token or one-time code in the clear: only their digests are stored.
class Secrets {
public:
    // 2 * bytes hexadecimal digits from the system's random source.
    static std::string randomHex(std::size_t bytes);
    // A code of that many decimal digits.
    static std::string randomDigits(std::size_t digits);
    // A whole number in [0, bound) from the system's random source.
    static unsigned randomBelow(unsigned bound);
    // SHA-256 in hexadecimal: a sign-in token is looked up by its digest.
    static std::string digest(const std::string& text);
    // A salted PBKDF2 digest of the password, with its parameters.
    static std::string hashPassword(const std::string& password);
    static bool checkPassword(const std::string& password, const std::string& stored);
    // Equal texts, compared in a time that does not depend on where they differ.
    static bool sameText(const std::string& a, const std::string& b);

    Secrets() = delete;
};

} // namespace standin
