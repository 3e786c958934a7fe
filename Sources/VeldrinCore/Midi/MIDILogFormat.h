#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veldrin {

// The texts of the MIDI log file.

// "yyyy-MM-dd HH.mm.ss" for wall-clock `date` (seconds since 1970) in the local time
// `secondsFromUTC` away from UTC: dots, not colons, so it can stand in a file name.
std::string fileNameTimestamp(double date, int secondsFromUTC);

// "Veldrin MIDI Log yyyy-MM-dd HH.mm.ss.txt" for wall-clock `date` (seconds since 1970) in
// the local time `secondsFromUTC` away from UTC. A `copy` above 1 names another log started
// in the same second: "Veldrin MIDI Log yyyy-MM-dd HH.mm.ss (2).txt".
std::string midiLogFileName(double date, int secondsFromUTC, int copy = 1);

// Bytes as two upper-case hexadecimal digits each, separated by blanks ("B0 03 41").
std::string hexBytes(std::span<const std::uint8_t> bytes);

// One message line: the seconds since the engine started ("%9.3f"), the direction ("in "
// or "out"), the link's label and the bytes, ending in a line feed.
std::string midiLogLine(double seconds, std::string_view direction, std::string_view label,
                        std::span<const std::uint8_t> bytes);

}  // namespace veldrin
