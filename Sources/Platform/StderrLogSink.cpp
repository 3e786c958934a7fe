#include "Platform/StderrLogSink.h"

#include <QDateTime>
#include <cstdio>

namespace veldrin {

std::string StderrLogSink::format(const LogRecord& record) {
    const auto time = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(record.date * 1000.0));
    std::string line = time.toString("yyyy-MM-dd HH:mm:ss.zzz").toStdString();
    line += ' ';
    line += toString(record.level);
    line += ' ';
    line += record.subsystem;
    line += '[';
    line += record.category;
    line += "] ";
    line += record.message;
    return line;
}

void StderrLogSink::write(const LogRecord& record) {
    const std::string line = format(record) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace veldrin
