// ShortestFloat prints what the native std::to_chars prints, over hand-picked edge values and
// a sweep of random bit patterns, so the web build (whose library has no float to_chars)
// writes the same texts, JSON and HUD numbers.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "platform/core/FloatText.h"

namespace {

// Holds the engine's float printing and parsing to the standard library's by giving both the same
// input and comparing the results. Native supplies the expected text for the printing tests, while
// the parsing test calls std::from_chars itself and compares error code, stopping point and value.
// Finite floats must also survive being printed and read back. The random generators have fixed
// seeds, so a failing bit pattern turns up again on the next run.
template <typename T>
std::string Native(T value) {
    // The longest shortest-form double takes 24 characters, as -1.7976931348623157e+308 does, so
    // 64 leave room.
    char text[64];
    const auto printed = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating null: the returned end pointer bounds the text.
    return std::string(text, printed.ptr);
}

TEST(ShortestFloat, EdgeValuesPrintAsTheNativeFormatter) {
    struct Case {
        float value;
        const char* text;
    };
    const float denormMin = std::numeric_limits<float>::denorm_min();
    // Scientific form is chosen only when it is strictly shorter. 0.001 ties with 1e-03 at five
    // characters and stays fixed; 0.0001 needs six against five and becomes 1e-04.
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {-2.5f, "-2.5"},
        {100.0f, "100"},
        {123456.0f, "123456"},
        {1e7f, "1e+07"},
        {12345678.0f, "12345678"},
        {123456789.0f, "123456792"}, // a whole number prints its exact digits
        {16777216.0f, "16777216"},
        {1e10f, "1e+10"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},
        {1e-5f, "1e-05"},
        {-26.26f, "-26.26"},
        {0.25f, "0.25"},
        {60.000004f, "60.000004"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {denormMin, "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ShortestFloat(c.value).View(), c.text) << "float " << c.text;
        // The literal pins the text itself; this second check shows that the native library agrees
        // with the table.
        EXPECT_EQ(engine::ShortestFloat(c.value).Str(), Native(c.value)) << "float " << c.text;
    }
    // Powers of two have a narrower gap below them: the shortest text may lie above the nearest.
    for (int e = -149; e <= 127; ++e) {
        const float p = std::ldexp(1.0f, e);
        EXPECT_EQ(engine::ShortestFloat(p).Str(), Native(p)) << "2^" << e;
    }
    // Starts at the smallest denormal double, 2^-1074; steps of 7 sample the exponents up to
    // 2^1019.
    for (int e = -1074; e <= 1023; e += 7) {
        const double p = std::ldexp(1.0, e);
        EXPECT_EQ(engine::ShortestFloat(p).Str(), Native(p)) << "2^" << e;
    }
    // 9007199254740993 is 2^53 + 1, which no double holds: the literal is already rounded to
    // 9007199254740992 before either formatter sees it.
    const double doubles[] = {
        0.1,   1e22, 1e23,   9007199254740993.0,  5e-324, std::numeric_limits<double>::max(),
        -1e-7, 1.5,  2e-300, 123456789012345678.0};
    for (const double d : doubles)
        EXPECT_EQ(engine::ShortestFloat(d).Str(), Native(d)) << d;
}

TEST(ShortestFloat, RandomBitPatternsPrintAsTheNativeFormatter) {
    std::mt19937_64 rng(20261224);
    for (int i = 0; i < 200000; ++i) {
        // Random bits, unlike random values, spread over all exponents and so also reach
        // denormals, infinities and NaNs.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        const auto text = engine::ShortestFloat(f);
        ASSERT_EQ(text.Str(), Native(f)) << "bits " << std::bit_cast<std::uint32_t>(f);
        // A NaN never equals itself, so only finite values can take the read-back check.
        if (std::isfinite(f)) {
            ASSERT_EQ(std::strtof(text.CStr(), nullptr), f) << text.CStr();
        }
    }
    for (int i = 0; i < 100000; ++i) {
        const double d = std::bit_cast<double>(rng());
        ASSERT_EQ(engine::ShortestFloat(d).Str(), Native(d)) << "bits " << std::bit_cast<std::uint64_t>(d);
    }
    // Values of the size the game prints (speeds, positions, frame rates): short decimals.
    std::uniform_real_distribution<float> game(-1000.0f, 1000.0f);
    for (int i = 0; i < 100000; ++i) {
        const float f = game(rng);
        ASSERT_EQ(engine::ShortestFloat(f).Str(), Native(f)) << f;
    }
}

TEST(ParseFloat, ReadsWhatTheNativeParserReads) {
    const char* texts[] = {"0",    "-0",    "1.5",  "-26.26", ".5",  "5.",  "1e3", "1E-3", "3.4028235e+38",
                           "1e39", "1e-50", "inf",  "-inf",   "nan", "",    "-",   "+1",   " 1",
                           "0x10", "abc",   "1.5x", "12 ",    "e5",  "--1", "1e",  "1e+",  "0.1f"};
    for (const char* text : texts) {
        const std::string s = text;
        // Both results start at the same odd value, so a refused text must also leave the output
        // untouched, as from_chars does.
        float ours = 7, native = 7;
        const auto a = engine::ParseFloat(s.data(), s.data() + s.size(), ours);
        const auto b = std::from_chars(s.data(), s.data() + s.size(), native);
        EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
        EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << '"' << text << '"';
        if (std::isnan(native)) {
            EXPECT_TRUE(std::isnan(ours)) << text;
        } else {
            EXPECT_EQ(ours, native) << '"' << text << '"';
        }
        // The double pass is not a repeat: 1e39 and 1e-50 are out of a float's range but within a
        // double's.
        double ourDouble = 7, nativeDouble = 7;
        const auto c = engine::ParseFloat(s.data(), s.data() + s.size(), ourDouble);
        const auto d = std::from_chars(s.data(), s.data() + s.size(), nativeDouble);
        EXPECT_EQ(c.ec, d.ec) << '"' << text << '"';
        EXPECT_EQ(c.ptr, d.ptr) << '"' << text << '"';
        if (!std::isnan(nativeDouble)) {
            EXPECT_EQ(ourDouble, nativeDouble) << '"' << text << '"';
        }
    }
    // A view of nothing, as an empty std::string_view may be: refused (the sanitizers watch it).
    float none = 7;
    // With both pointers null the range is empty, so the parser must refuse it before reading a
    // character.
    EXPECT_EQ(engine::ParseFloat(nullptr, nullptr, none).ec, std::errc::invalid_argument);
    EXPECT_EQ(none, 7.0f);
    // Every printed float reads back as itself.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (!std::isfinite(f)) continue;
        const auto text = engine::ShortestFloat(f);
        float back = 0;
        // The end comes from the text's size, so the parser must stop there without relying on a
        // terminator.
        ASSERT_EQ(engine::ParseFloat(text.data, text.data + text.size, back).ec, std::errc()) << text.CStr();
        ASSERT_EQ(back, f) << text.CStr();
    }
}

} // namespace
