#include "engine/base/Log.h"

#include "engine/base/LogText.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {

namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

void writeToStderr(const LogLine& line)
{
    std::fprintf(stderr, "%s\n", formatLogLine(line).c_str());
}

LogSink& currentSink()
{
    static LogSink sink = writeToStderr;
    return sink;
}

// Formats once into a buffer that fits nearly every line; only a longer line
// is formatted a second time. Whatever the arguments carry from outside is
// escaped, so that no line can forge another or reach the terminal raw.
std::string vformat(const char* format, va_list args)
{
    constexpr std::size_t kFirstTry = 1024;
    std::string text(kFirstTry, '\0');
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(text.data(), text.size() + 1, format, copy);
    va_end(copy);
    if (size <= 0)
        return {};
    const auto length = static_cast<std::size_t>(size);
    if (length > kFirstTry) {
        text.resize(length);
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    text.resize(length);
    if (LogText::needsEscaping(text))
        return LogText::escaped(text);
    return text;
}

const char* levelName(LogLevel level)
{
    // Indexed by the numeric value of the level, so the order must follow LogLevel.
    static const char* const names[] = { "V", "D", "I", "W", "E" };
    return names[static_cast<int>(level)];
}

} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogLine line;
    line.text = vformat(format, args);
    va_end(args);
    writeLogLine(line);
}

void platformLog(LogLevel level, const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogLine line;
    line.leveled = true;
    line.level = level;
    line.tag = tag ? tag : "";
    line.text = vformat(format, args);
    va_end(args);
    writeLogLine(line);
}

LogSink setLogSink(LogSink sink)
{
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    // An empty sink is swapped for the stderr writer, so writeLogLine has something to call.
    currentSink() = sink ? std::move(sink) : LogSink(writeToStderr);
    return previous;
}

void writeLogLine(const LogLine& line)
{
    // Lines may come from the HTTP worker; the sink sees them one at a time.
    std::lock_guard lock(sinkMutex());
    currentSink()(line);
}

std::string formatLogLine(const LogLine& line)
{
    if (!line.leveled)
        return line.text;
    // Gives, for example, "W/assets: cannot open font".
    return std::string(levelName(line.level)) + "/" + line.tag + ": " + line.text;
}

LogCapture::LogCapture()
{
    // The sink holds `this`, so the capture must stay where it was built. Captured lines are not
    // forwarded to the previous sink.
    m_previous = setLogSink([this](const LogLine& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture()
{
    setLogSink(std::move(m_previous));
}

std::string LogCapture::text() const
{
    std::string all;
    for (const LogLine& line : m_lines) {
        all += formatLogLine(line);
        all += '\n';
    }
    return all;
}

bool LogCapture::contains(const std::string& fragment) const
{
    return count(fragment) > 0;
}

// Counts matching lines, not occurrences, and looks at the message without its level and tag.
std::size_t LogCapture::count(const std::string& fragment) const
{
    std::size_t n = 0;
    for (const LogLine& line : m_lines)
        if (line.text.find(fragment) != std::string::npos)
            ++n;
    return n;
}

} // namespace eng
