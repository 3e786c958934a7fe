#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Log.h"

namespace veldrin::test {

// Captures every log line written while it is installed (for the life of the object).
class CapturingLogSink {
  public:
    CapturingLogSink() : sink_(std::make_shared<Sink>()) { Log::addSink(sink_); }
    ~CapturingLogSink() { Log::removeSink(sink_); }
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    const std::vector<LogRecord>& records() const { return sink_->records; }
    std::vector<std::string> messages(const std::string& category = "") const {
        std::vector<std::string> lines;
        for (const auto& record : sink_->records) {
            if (category.empty() || record.category == category) lines.push_back(record.message);
        }
        return lines;
    }
    void clear() { sink_->records.clear(); }

  private:
    struct Sink : LogSink {
        void write(const LogRecord& record) override { records.push_back(record); }
        std::vector<LogRecord> records;
    };
    std::shared_ptr<Sink> sink_;
};

}  // namespace veldrin::test
