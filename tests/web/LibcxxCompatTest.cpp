// The floating-point conversions the browser's C++ library lacks
// (compat/libcxx13): they must behave as the standard ones do for the game's
// uses, the advertising options and the decimal text of the rewarded hint.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Unlike strtod, from_chars takes no leading plus, no leading space and no hex prefix, so "0x10"
// reads as 0 and stops after one character. "1e999" is consumed whole although its value does not
// fit a double.
TEST(LibcxxCompat, FromCharsReadsNumbersAndStopsWhereTheyEnd) {
    struct Case {
        std::string text;
        std::errc error;
        double value;
        size_t consumed;
    };
    const Case cases[] = {
        {"0.25", std::errc{}, 0.25, 4},          {"-3", std::errc{}, -3, 2},
        {"1e3x", std::errc{}, 1000, 3},          {"2.5 ", std::errc{}, 2.5, 3},
        {"+1", std::errc::invalid_argument, 0, 0}, {" 1", std::errc::invalid_argument, 0, 0},
        {"", std::errc::invalid_argument, 0, 0},   {"x", std::errc::invalid_argument, 0, 0},
        {"-", std::errc::invalid_argument, 0, 0},  {"0x10", std::errc{}, 0, 1},
        {"1e999", std::errc::result_out_of_range, 0, 5},
    };
    for (const Case& c : cases) {
        double value = 0;
        auto [ptr, ec] = std::from_chars(c.text.data(), c.text.data() + c.text.size(), value);
        EXPECT_EQ(ec, c.error) << c.text;
        EXPECT_EQ(static_cast<size_t>(ptr - c.text.data()), c.consumed) << c.text;
        // The value is compared only on success, since a failed conversion has no result to check.
        if (c.error == std::errc{}) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The exponent has at least two digits, so 123.5 becomes "1.235e+02". One third takes 16 digits,
// the fewest that read back as the same double.
TEST(LibcxxCompat, ToCharsWritesTheShortestScientificTextThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{1, "1e+00"}, Case{0.1, "1e-01"}, Case{123.5, "1.235e+02"}, Case{-2.5e-7, "-2.5e-07"},
                          Case{1.0 / 3, "3.333333333333333e-01"}, Case{1e300, "1e+300"}}) {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, c.value, std::chars_format::scientific);
        ASSERT_EQ(ec, std::errc{});
        // to_chars writes no terminating zero, so the text must be cut at the returned end.
        EXPECT_EQ(std::string(buffer, end), c.text);
        double back = 0;
        std::from_chars(buffer, end, back);
        EXPECT_EQ(back, c.value);
    }
    // The text needs 9 characters and only 3 fit: the call must report that and return the
    // buffer's end.
    char small[3];
    auto [end, ec] = std::to_chars(small, small + sizeof small, 123.5, std::chars_format::scientific);
    EXPECT_EQ(ec, std::errc::value_too_large);
    EXPECT_EQ(end, small + sizeof small);
}

}  // namespace
