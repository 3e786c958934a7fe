#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Dates as shared files write them: an internet date-time in UTC to the whole second,
// "2026-12-13T21:25:20Z" (year-month-day, "T", hours:minutes:seconds, "Z"), nothing more.
namespace veldrin::internetdate {

// The text of `seconds` since 1970-01-01 00:00:00 UTC; moments before the year 0 or after the
// year 9999 are written as the first or last second those years have.
std::string format(std::int64_t seconds);

// The seconds since 1970 of a text in exactly that form, or none: fractions, offsets other than
// "Z", lower-case letters, missing leading zeros and impossible dates ("2026-02-30", "24:00:00",
// a leap second) are refused.
std::optional<std::int64_t> parse(std::string_view text);

}  // namespace veldrin::internetdate
