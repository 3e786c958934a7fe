#pragma once

#include "VeldrinCore/Foundation/Log.h"

namespace veldrin {

// Writes each log line to standard error: "time level subsystem[category] message".
class StderrLogSink : public LogSink {
  public:
    void write(const LogRecord& record) override;

    static std::string format(const LogRecord& record);
};

}  // namespace veldrin
