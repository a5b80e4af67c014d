#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// Makes text that came from outside the program (a server's reply, a file name,
// an address) fit for the log: it stays on its one line, cannot drive the
// terminal, and a long one is cut to a prefix that says how long it was.
class LogText {
public:
    LogText() = delete;

    // Control characters, DEL, C1 controls and bytes that are not UTF-8 become
    // visible escapes (\n, \t, \x1b, ...). Text without any is returned as it is.
    static std::string escaped(std::string_view text);
    static bool needsEscaping(std::string_view text);

    // The escaped text, cut to at most `limit` bytes (never inside an escape or
    // a character) and followed by the length of the whole text when cut.
    static std::string bounded(std::string_view text, std::size_t limit = kBodyLimit);

    // The address without the "user:password@" an address may carry.
    static std::string withoutUserInfo(std::string_view address);

    // Enough of a reply to see what came back; the tiles reply is about 100 KB.
    static constexpr std::size_t kBodyLimit = 2048;
};

} // namespace eng
