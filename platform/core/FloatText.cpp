#include "platform/core/FloatText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// The digits of a decimal: value = digits * 10^(exponent - count + 1), `count` digits with no
// trailing zero, so `exponent` is the power of ten of the first digit.
struct Decimal {
    std::uint64_t digits = 0;
    int count = 0;
    int exponent = 0;
};

int DigitCount(std::uint64_t n) {
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

Decimal Normalised(std::uint64_t digits, int exponentOfLast) {
    while (digits != 0 && digits % 10 == 0) {
        digits /= 10;
        ++exponentOfLast;
    }
    const int count = DigitCount(digits);
    return {digits, count, exponentOfLast + count - 1};
}

template <typename T>
T Parse(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <typename T>
bool ReadsBackAs(Decimal d, T value) {
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(d.digits),
                  d.exponent - d.count + 1);
    return Parse<T>(text) == value;
}

// The shortest digits that read back as `value` (positive, finite, not zero); among several of
// that length, the nearest. printf rounds correctly, so its p-digit text is the nearest one;
// where the gap below a power of two is half the gap above, only a neighbour may read back.
template <typename T>
Decimal Shortest(T value) {
    constexpr int MaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    for (int precision = 1; precision <= MaxDigits; ++precision) {
        char text[48];
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        std::uint64_t digits = 0;
        const char* p = text;
        for (; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        const int exponent = std::atoi(p + 1);
        const int exponentOfLast = exponent - precision + 1;
        const Decimal nearest = Normalised(digits, exponentOfLast);
        if (ReadsBackAs(nearest, value)) return nearest;
        for (const std::uint64_t neighbour : {digits + 1, digits - 1}) {
            const Decimal d = Normalised(neighbour, exponentOfLast);
            if (d.count <= precision && ReadsBackAs(d, value)) return d;
        }
    }
    // Unreachable: MaxDigits always read back. The exact text is a safe answer all the same.
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", MaxDigits - 1, static_cast<double>(value));
    return Shortest(Parse<T>(text));
}

void Append(ShortestText& out, char c) {
    if (out.size + 1 < sizeof out.data) out.data[out.size++] = c;
}

void AppendDigits(ShortestText& out, const char* digits, int from, int to) {
    for (int i = from; i < to; ++i)
        Append(out, digits[i]);
}

template <typename T>
ShortestText Format(T value) {
    ShortestText out;
    if (std::isnan(value)) {
        if (std::signbit(value)) Append(out, '-');
        for (const char c : {'n', 'a', 'n'})
            Append(out, c);
        return out;
    }
    if (std::signbit(value)) Append(out, '-');
    const T magnitude = std::fabs(value);
    if (std::isinf(magnitude)) {
        for (const char c : {'i', 'n', 'f'})
            Append(out, c);
        return out;
    }
    if (magnitude == 0) {
        Append(out, '0');
        return out;
    }
    const Decimal d = Shortest(magnitude);
    char digits[24];
    std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(d.digits));

    const int exponentDigits = std::abs(d.exponent) >= 100 ? 3 : 2;
    const int scientificLength = d.count + (d.count > 1 ? 1 : 0) + 2 + exponentDigits;
    const int fixedLength = d.exponent >= d.count - 1 ? d.exponent + 1
                            : d.exponent >= 0         ? d.count + 1
                                                      : d.count - d.exponent + 1;
    if (fixedLength <= scientificLength) {
        if (d.exponent >= d.count - 1) {
            // A whole number: its exact digits, which read back as well and are nearest.
            char whole[48];
            const int n = std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
            AppendDigits(out, whole, 0, n);
        } else if (d.exponent >= 0) {
            AppendDigits(out, digits, 0, d.exponent + 1);
            Append(out, '.');
            AppendDigits(out, digits, d.exponent + 1, d.count);
        } else {
            Append(out, '0');
            Append(out, '.');
            for (int i = 0; i < -d.exponent - 1; ++i)
                Append(out, '0');
            AppendDigits(out, digits, 0, d.count);
        }
        return out;
    }
    Append(out, digits[0]);
    if (d.count > 1) {
        Append(out, '.');
        AppendDigits(out, digits, 1, d.count);
    }
    char exponent[8];
    const int n = std::snprintf(exponent, sizeof exponent, "e%c%0*d", d.exponent < 0 ? '-' : '+',
                                exponentDigits, std::abs(d.exponent));
    AppendDigits(out, exponent, 0, n);
    return out;
}

} // namespace

ShortestText ShortestFloat(float value) {
    return Format(value);
}
ShortestText ShortestFloat(double value) {
    return Format(value);
}

namespace {

template <typename T>
std::from_chars_result ParseText(const char* first, const char* last, T& value) {
    // strtof needs a terminated copy; longer texts than any float needs are cut, which ends
    // the number there as from_chars would not, so they are refused instead.
    // An empty text (a view of nothing may have no address at all) is no number.
    if (first == last) return {first, std::errc::invalid_argument};
    char text[128];
    std::size_t length = static_cast<std::size_t>(last - first);
    const char* p = first + (length > 0 && *first == '-' ? 1 : 0);
    // strtof also takes spaces, '+' and hexadecimal, which from_chars's general format does not.
    const bool startsWell = p < last && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' ||
                                         *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        length = static_cast<std::size_t>(p + 1 - first); // "0x10" is the number 0, then "x10"
    if (!startsWell || length >= sizeof text) return {first, std::errc::invalid_argument};
    std::memcpy(text, first, length);
    text[length] = '\0';
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float))
        parsed = std::strtof(text, &end);
    else
        parsed = std::strtod(text, &end);
    if (end == text) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text);
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

} // namespace

std::from_chars_result ParseFloat(const char* first, const char* last, float& value) {
    return ParseText(first, last, value);
}
std::from_chars_result ParseFloat(const char* first, const char* last, double& value) {
    return ParseText(first, last, value);
}

} // namespace engine
