#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldrin {

class Clock;

enum class LogLevel { debug, info, notice, error, fault };

std::string_view toString(LogLevel level);

// One written log line with its origin. `date` is wall-clock seconds since 1970.
struct LogRecord {
    double date = 0;
    LogLevel level = LogLevel::info;
    std::string subsystem;
    std::string category;
    std::string message;
};

// Where log lines go: the terminal, the journal, the report's ring, a test's capture.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
};

// One argument of a log line. Numbers are public; text is private unless marked public,
// and a private argument is written as "<private>", so personal data stays out of logs.
class LogArgument {
  public:
    template <typename N>
    requires(std::integral<N> || std::floating_point<N>) LogArgument(N number)
        : text_(formatNumber(number)), isPublic_(true) {}
    LogArgument(std::string text, bool isPublic) : text_(std::move(text)), isPublic_(isPublic) {}
    LogArgument(const char* text) : text_(text), isPublic_(false) {}
    LogArgument(std::string text) : text_(std::move(text)), isPublic_(false) {}
    LogArgument(std::string_view text) : text_(text), isPublic_(false) {}

    std::string_view rendered() const { return isPublic_ ? std::string_view(text_) : "<private>"; }

  private:
    static std::string formatNumber(bool value) { return value ? "true" : "false"; }
    static std::string formatNumber(long long value) { return std::to_string(value); }
    static std::string formatNumber(unsigned long long value) { return std::to_string(value); }
    static std::string formatNumber(double value);
    template <typename N>
    static std::string formatNumber(N value) {
        if constexpr (std::floating_point<N>) {
            return formatNumber(static_cast<double>(value));
        } else if constexpr (std::signed_integral<N>) {
            return formatNumber(static_cast<long long>(value));
        } else {
            return formatNumber(static_cast<unsigned long long>(value));
        }
    }

    std::string text_;
    bool isPublic_;
};

inline LogArgument publicText(std::string text) {
    return LogArgument(std::move(text), true);
}
inline LogArgument privateText(std::string text) {
    return LogArgument(std::move(text), false);
}

// Fills each "{}" of `format` with the next argument's rendered text.
std::string formatLogMessage(std::string_view format, const std::vector<LogArgument>& arguments);

// The process-wide log: a list of sinks and the clock that dates the lines.
class Log {
  public:
    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    static void setClock(std::shared_ptr<const Clock> clock);
    static void write(LogLevel level, std::string_view subsystem, std::string_view category,
                      std::string message);
    // Whether any sink takes lines; callers on busy paths skip building a line nobody reads.
    static bool hasSinks();
};

// A logger of one subsystem and category: `logger.info("OBS connected ({})", publicText(host))`.
class Logger {
  public:
    Logger(std::string subsystem, std::string category)
        : subsystem_(std::move(subsystem)), category_(std::move(category)) {}

    const std::string& subsystem() const { return subsystem_; }
    const std::string& category() const { return category_; }
    bool isEnabled() const { return Log::hasSinks(); }

    void log(LogLevel level, std::string_view format, std::vector<LogArgument> arguments) const {
        Log::write(level, subsystem_, category_, formatLogMessage(format, arguments));
    }
    template <typename... A>
    void debug(std::string_view format, A&&... args) const {
        log(LogLevel::debug, format, {LogArgument(std::forward<A>(args))...});
    }
    template <typename... A>
    void info(std::string_view format, A&&... args) const {
        log(LogLevel::info, format, {LogArgument(std::forward<A>(args))...});
    }
    template <typename... A>
    void notice(std::string_view format, A&&... args) const {
        log(LogLevel::notice, format, {LogArgument(std::forward<A>(args))...});
    }
    template <typename... A>
    void error(std::string_view format, A&&... args) const {
        log(LogLevel::error, format, {LogArgument(std::forward<A>(args))...});
    }
    template <typename... A>
    void fault(std::string_view format, A&&... args) const {
        log(LogLevel::fault, format, {LogArgument(std::forward<A>(args))...});
    }

  private:
    std::string subsystem_;
    std::string category_;
};

}  // namespace veldrin
