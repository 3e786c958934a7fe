#include "VeldrinCore/Foundation/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "VeldrinCore/Platform/Clock.h"

namespace veldrin {

namespace {

struct LogRouting {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    std::shared_ptr<const Clock> clock;
};

LogRouting& routing() {
    static LogRouting instance;
    return instance;
}

}  // namespace

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return "debug";
        case LogLevel::info:
            return "info";
        case LogLevel::notice:
            return "notice";
        case LogLevel::error:
            return "error";
        case LogLevel::fault:
            return "fault";
    }
    return "info";
}

std::string LogArgument::formatNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string formatLogMessage(std::string_view format, const std::vector<LogArgument>& arguments) {
    std::string message;
    message.reserve(format.size() + 16 * arguments.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 1 < format.size() && format[i + 1] == '}' &&
            next < arguments.size()) {
            message += arguments[next++].rendered();
            ++i;
        } else {
            message += format[i];
        }
    }
    return message;
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    auto& r = routing();
    std::lock_guard lock(r.mutex);
    r.sinks.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    auto& r = routing();
    std::lock_guard lock(r.mutex);
    std::erase(r.sinks, sink);
}

void Log::setClock(std::shared_ptr<const Clock> clock) {
    auto& r = routing();
    std::lock_guard lock(r.mutex);
    r.clock = std::move(clock);
}

bool Log::hasSinks() {
    auto& r = routing();
    std::lock_guard lock(r.mutex);
    return !r.sinks.empty();
}

void Log::write(LogLevel level, std::string_view subsystem, std::string_view category,
                std::string message) {
    auto& r = routing();
    std::vector<std::shared_ptr<LogSink>> sinks;
    LogRecord record;
    {
        std::lock_guard lock(r.mutex);
        if (r.sinks.empty()) return;
        sinks = r.sinks;
        record.date = r.clock ? r.clock->date() : 0.0;
    }
    record.level = level;
    record.subsystem = subsystem;
    record.category = category;
    record.message = std::move(message);
    for (const auto& sink : sinks) sink->write(record);
}

}  // namespace veldrin
