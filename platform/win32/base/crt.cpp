/*
 * Windows-style atoi and atol that saturate at the int range and set ERANGE when they clamp, plus
 * MulDiv, which divides a 64-bit product and rounds half away from zero. The atol form forwards to
 * atoi, which holds because LONG is asserted to be as wide as int.
 */
#include "platform/win32/base/crt.h"

#include <cerrno>
#include <climits>
#include <cstdint>

namespace platform::base {

int windows_atoi(const char* text)
{
    if (text == nullptr)
        return 0;
    const char* p = text;
    // The space and the control characters from tab to carriage return are the white space that
    // may come before the sign.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // One beyond INT_MAX is the magnitude of INT_MIN; anything larger only has to stay larger.
    constexpr std::int64_t limit = std::int64_t(INT_MAX) + 1;
    std::int64_t magnitude = 0;
    bool clamped = false;
    // Clamping after every digit keeps the 64-bit magnitude from overflowing however many digits
    // follow. For "-2147483648" the magnitude ends exactly at the limit without clamping, so
    // INT_MIN comes back with errno left alone.
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit) {
            magnitude = limit;
            clamped = true;
        }
    }
    if (!negative && magnitude > INT_MAX) {
        magnitude = INT_MAX;
        clamped = true;
    }
    if (clamped)
        errno = ERANGE;
    return int(negative ? -magnitude : magnitude);
}

LONG windows_atol(const char* text)
{
    static_assert(sizeof(LONG) == sizeof(int));
    return windows_atoi(text);
}

} // namespace platform::base

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    const std::int64_t product = std::int64_t(nNumber) * nNumerator;
    std::int64_t quotient = product / nDenominator;
    const std::int64_t remainder = product % nDenominator;
    // Round half away from zero: the remainder carries the sign of the product.
    const std::int64_t twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    const std::int64_t divisor = nDenominator < 0 ? -std::int64_t(nDenominator) : nDenominator;
    // Example: MulDiv(7, 1, 2) gives product 7, quotient 3 and remainder 1; twice is 2, which is
    // not below 2, so the result becomes 4. MulDiv(-7, 1, 2) gives quotient -3 and remainder -1,
    // and it rounds to -4.
    if (twice >= divisor)
        quotient += (product < 0) == (nDenominator < 0) ? 1 : -1;
    if (quotient > INT_MAX || quotient < INT_MIN)
        return -1;
    return int(quotient);
}
