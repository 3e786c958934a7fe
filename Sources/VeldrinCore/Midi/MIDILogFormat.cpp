#include "VeldrinCore/Midi/MIDILogFormat.h"

#include <cmath>
#include <cstdio>

namespace veldrin {

namespace {

struct CivilTime {
    std::int64_t year;
    unsigned month, day, hour, minute, second;
};

// The proleptic Gregorian date and time of `seconds` since 1970-01-01 00:00:00.
CivilTime civilTime(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        days -= 1;
    }
    // Days to year, month and day (the era-based algorithm from "chrono-Compatible Low-Level
    // Date Algorithms"): eras of 400 years starting on March 1st.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
    const auto secondOfDayUnsigned = static_cast<unsigned>(secondOfDay);
    return CivilTime{year,
                     month,
                     day,
                     secondOfDayUnsigned / 3600,
                     secondOfDayUnsigned / 60 % 60,
                     secondOfDayUnsigned % 60};
}

}  // namespace

std::string fileNameTimestamp(double date, int secondsFromUTC) {
    const auto local = static_cast<std::int64_t>(std::floor(date)) + secondsFromUTC;
    const CivilTime time = civilTime(local);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04lld-%02u-%02u %02u.%02u.%02u",
                  static_cast<long long>(time.year), time.month, time.day, time.hour, time.minute,
                  time.second);
    return stamp;
}

std::string midiLogFileName(double date, int secondsFromUTC, int copy) {
    std::string name = "Veldrin MIDI Log " + fileNameTimestamp(date, secondsFromUTC);
    if (copy > 1) name += " (" + std::to_string(copy) + ")";
    return name + ".txt";
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) text += ' ';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

std::string midiLogLine(double seconds, std::string_view direction, std::string_view label,
                        std::span<const std::uint8_t> bytes) {
    char time[64];
    std::snprintf(time, sizeof time, "%9.3f", seconds);
    std::string line = time;
    line += ' ';
    line += direction;
    line += ' ';
    line += label;
    line += ": ";
    line += hexBytes(bytes);
    line += '\n';
    return line;
}

}  // namespace veldrin
