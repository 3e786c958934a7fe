#pragma once

#include <deque>
#include <vector>

#include "VeldrinCore/Foundation/Log.h"

namespace veldrin {

// Keeps the log lines of the last 15 minutes (by their dates) for the diagnostic report.
class LogRing : public LogSink {
  public:
    static constexpr double kWindowSeconds = 15 * 60;

    void write(const LogRecord& record) override;

    // The kept lines dated within the window before `date`, oldest first.
    std::vector<LogRecord> recent(double date) const;

  private:
    void dropOlderThan(double date);

    std::deque<LogRecord> records_;
};

}  // namespace veldrin
