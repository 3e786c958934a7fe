#include "VeldrinCore/Foundation/LogRing.h"

namespace veldrin {

void LogRing::write(const LogRecord& record) {
    records_.push_back(record);
    dropOlderThan(record.date - kWindowSeconds);
}

std::vector<LogRecord> LogRing::recent(double date) const {
    std::vector<LogRecord> lines;
    for (const auto& record : records_) {
        if (record.date >= date - kWindowSeconds && record.date <= date) lines.push_back(record);
    }
    return lines;
}

void LogRing::dropOlderThan(double date) {
    while (!records_.empty() && records_.front().date < date) records_.pop_front();
}

}  // namespace veldrin
