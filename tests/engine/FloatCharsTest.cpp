// The C-library stand-ins of engine/core/FloatChars.h (what the browser build uses) must give
// <charconv>'s answers: the saved records and the remote values read and write numbers through them.
#include "engine/core/FloatChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

template <class Real>
void ExpectSameAsCharconv(const std::string& text) {
    // from_chars leaves its output alone on failure, so both start from the same 42: for "abc" or
    // "1e400" the values still match only if the other reader leaves it alone too.
    Real byC = Real(42), lib = Real(42);
    const auto c = eng::RealFromCharsByC(text.data(), text.data() + text.size(), byC);
    const auto s = std::from_chars(text.data(), text.data() + text.size(), lib);
    EXPECT_EQ(c.ec, s.ec) << '"' << text << '"';
    // Where reading stopped counts as well: "1.5x" ends after 3 characters, a refused text after
    // 0.
    EXPECT_EQ(c.ptr - text.data(), s.ptr - text.data()) << '"' << text << '"';
    // NaN is unequal even to itself, so it needs its own check.
    if (std::isnan(lib)) {
        EXPECT_TRUE(std::isnan(byC)) << '"' << text << '"';
    } else {
        // -0.0 == 0.0 holds, so only the sign bit tells "-0" from "0".
        EXPECT_EQ(std::signbit(byC), std::signbit(lib)) << '"' << text << '"';
        EXPECT_EQ(byC, lib) << '"' << text << '"';
    }
}

TEST(FloatChars, ReadsTextsAsFromCharsDoes) {
    // Many of these are texts where C's strtod differs from from_chars: it skips leading blanks
    // and takes "+1" and hexadecimal, while from_chars refuses the first two and reads just the 0
    // of "0x10".
    const char* texts[] = {"0",      "-0",     "1.5",   "-2.25",    "1e10",     "3.4028235e38", "1e400",   "-1e400",
                           "1e-400", "  1",    "+1",    "",         "abc",      "1.5x",         "0x10",    "-0x1p3",
                           ".5",     "5.",     "1e",    "1e+",      "1e+5",     "inf",          "-inf",    "infinity",
                           "nan",    "-",      ".",     "0.1",      "123456789012345678901234567890", "2.5e-3 ", "\t4"};
    for (const char* text : texts) {
        ExpectSameAsCharconv<double>(text);
        ExpectSameAsCharconv<float>(text);
    }
}

TEST(FloatChars, ShortestFloatMatchesToChars) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::uint32_t> bits;
    int checked = 0;
    auto check = [&](float v) {
        if (!std::isfinite(v)) return;
        ++checked;
        // A failed ASSERT leaves only this lambda, so the loops below go on to the next value.
        ASSERT_EQ(eng::ShortestFloatAsDoubleByC(v), eng::ShortestFloatAsDouble(v)) << v;
    };
    for (float v : {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, 12.0f, 0.3f, 2.5e-3f, std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), 16777217.0f})
        check(v);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t b = bits(rng);
        float v;
        std::memcpy(&v, &b, sizeof v);
        check(v);
    }
    // About one bit pattern in 256 is infinite or NaN, some 78 of 20000; the bound proves that
    // check did not skip nearly everything.
    EXPECT_GT(checked, 19000);
}

} // namespace
