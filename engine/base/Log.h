#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Verbose, Debug, Info, Warn, Error };

// One line as it reaches the sink. `tag` is empty and `leveled` false for the
// engine's level-less log; the platform log fills both.
struct LogLine {
    bool leveled { false };
    LogLevel level { LogLevel::Debug };
    std::string tag;
    std::string text;
};

// printf-style, level-less: the game's own log call.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The platform log, with a level and a tag.
void platformLog(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

using LogSink = std::function<void(const LogLine&)>;

// Replaces where lines go (stderr by default). Returns the previous sink.
LogSink setLogSink(LogSink sink);
void writeLogLine(const LogLine& line);
std::string formatLogLine(const LogLine& line);

// Captures every line for the lifetime of the object, for tests.
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    const std::vector<LogLine>& lines() const { return m_lines; }
    std::string text() const;
    bool contains(const std::string& fragment) const;
    std::size_t count(const std::string& fragment) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<LogLine> m_lines;
    LogSink m_previous;
};

} // namespace eng
