#pragma once

namespace veldrin {

// Time as the core may read it.
class Clock {
  public:
    virtual ~Clock() = default;

    // Monotonic seconds from an arbitrary origin: for every interval, echo window and timeout.
    virtual double now() const = 0;

    // Wall-clock seconds since 1970-01-01 UTC: only for dates shown to the user or stored.
    virtual double date() const = 0;

    // The local time zone's offset from UTC at wall-clock `date`, in seconds (east positive):
    // for dates shown to the user in local time.
    virtual int secondsFromUTC(double date) const = 0;
};

// Seconds between 1970-01-01 and 2001-01-01, the epoch of stored dates.
inline constexpr double kSecondsFrom1970To2001 = 978307200.0;

}  // namespace veldrin
