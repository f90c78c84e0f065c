/*
 * Tells the time and the local calendar day, from one settable override or, without it, the
 * system's clock. localDay() takes the seconds of now() through the C library's local time to a
 * day number; parseLocal() goes the other way, from text through mktime to the same kind of
 * seconds.
 */
#include "platform/base/device_clock.hpp"

#include <cstdio>
#include <ctime>

namespace hg {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date.
int daysFromCivil(int y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, so a leap day comes last.
    // 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and so day 0.
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;
}

}  // namespace

long long DeviceClock::now() { return set_ ? *set_ : static_cast<long long>(std::time(nullptr)); }

int DeviceClock::localDay() {
    const std::time_t t = static_cast<std::time_t>(now());
    std::tm local{};
    localtime_r(&t, &local);
    return daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday));
}

std::optional<long long> DeviceClock::parseLocal(const char* text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    char tail = 0;
    const int n = std::sscanf(text, "%4d-%2d-%2dT%2d:%2d%c", &y, &mo, &d, &h, &mi, &tail);
    if (!(n == 3 || n == 5)) return std::nullopt;
    if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59)
        return std::nullopt;
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    // Left to the C library: whether daylight saving holds depends on the date.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    // mktime moves a 31st of a short month on: such a date is not one.
    if (t == static_cast<std::time_t>(-1) || local.tm_mday != d) return std::nullopt;
    return static_cast<long long>(t);
}

}  // namespace hg
