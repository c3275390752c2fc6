// FloatText: floating-point numbers to text and back, as std::to_chars and std::from_chars do
// it. The web build's standard library has neither for floating point, so every build goes
// through these and all print and read the same.
//
// ShortestFloat gives the shortest decimal text that reads back as the same value, in the form
// std::to_chars(first, last, value) gives it: fixed or scientific, whichever is shorter (fixed
// on a tie), "inf", "-inf", "nan", "-0". No allocation: the text lives in the returned value.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// A formatted number; the text is valid as long as the value lives.
struct ShortestText {
    char data[40] = {};
    std::size_t size = 0;

    [[nodiscard]] std::string_view View() const { return {data, size}; }
    [[nodiscard]] std::string Str() const { return std::string(data, size); }
    [[nodiscard]] const char* CStr() const { return data; } ///< null-terminated
};

/// The shortest text that parses back (strtof) to exactly `value`.
[[nodiscard]] ShortestText ShortestFloat(float value);
/// The shortest text that parses back (strtod) to exactly `value`.
[[nodiscard]] ShortestText ShortestFloat(double value);

/// Reads a float from [first, last) as std::from_chars does (general format: an optional '-',
/// decimal digits with an optional point and exponent, "inf", "nan"; no leading space or '+').
/// `ptr` is past the last character read; on std::errc::invalid_argument or
/// std::errc::result_out_of_range `value` is unchanged.
std::from_chars_result ParseFloat(const char* first, const char* last, float& value);
/// The same for a double.
std::from_chars_result ParseFloat(const char* first, const char* last, double& value);

} // namespace engine
