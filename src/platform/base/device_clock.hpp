#pragma once
// The device's clock as the player has set it: the calendar day in local time.
// `homeguard sim` can set it, so that days, streaks and a clock set back are driven
// in tests; otherwise it is the system's.
#include <optional>

namespace hg {

class DeviceClock {
public:
    // Seconds since 1970-01-01 00:00 UTC.
    static long long now();
    // The local calendar date as days since 1970-01-01: one more at each local midnight.
    static int localDay();
    // From now on the clock reads `seconds` (none: the system's clock again).
    static void set(std::optional<long long> seconds) { set_ = seconds; }
    // The seconds of a local date and time ("2027-01-04" or "2027-01-04T23:59"); none when malformed.
    static std::optional<long long> parseLocal(const char* text);

private:
    static inline std::optional<long long> set_;
};

}  // namespace hg
