/*
 * Runs tables of inputs and expected texts through ConvertKMT, which shortens a number with K, M,
 * B or T, and Format, which fills composite strings of the form {index,alignment:format} by the
 * .NET conventions. The cases share no state and can be reordered or extended freely. A malformed
 * string or an unfit argument gives a fixed error text instead of an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/utility_game.h"

using UtilityGame::ConvertKMT;
using UtilityGame::Format;
using UtilityGame::FormatArg;

// Shortening starts at 10000, so 9999 stays whole. Digits are cut, not rounded: 99999 / 1000 =
// 99.999 gives 99.9K, and 10050 gives 10.05, then 10.0, shown as 10K. T is the largest unit, so
// 3e15 becomes 3000T.
TEST(ConvertKMT, CutsToOneDecimalOfTheUnitInFloatArithmetic) {
    struct Case {
        float num;
        const char* text;
    } cases[] = {
        {0, "0"},
        {50, "50"},
        {9999, "9999"},
        {2.5f, "2.5"},
        {-40, "-40"},
        {10000, "10K"},
        {10050, "10K"},
        {12345, "12.3K"},
        {99999, "99.9K"},
        {999999, "999.9K"},
        {1000000, "1M"},
        {1299999.0f, "1.2M"},
        {25000000, "25M"},
        {999999999.0f, "1B"},  // the float is already 1e9
        {1550000000000.0f, "1.5T"},
        {3e15f, "3000T"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertKMT(c.num), c.text) << c.num;
}

// The argument's type matters: 0.1f prints as 0.1 without the digits a widening to double would
// add, and the int -1 in hex has eight digits. Halves round away from zero on the decimal digits,
// so 2.675 gives 2.68 although the stored double lies slightly below it. In custom patterns each
// trailing comma divides by 1000 (25000000 with two gives 25), and semicolons separate the
// positive, negative and zero sections; the negative section supplies its own sign or brackets.
TEST(Format, CompositeItemsWithAlignmentAndFormats) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* text;
    } cases[] = {
        {"Level {0}", {5}, "Level 5"},
        {"{1} then {0}, {1} again", {"a", "b"}, "b then a, b again"},
        {"[{0,5}|{1,-4}]", {42, "ab"}, "[   42|ab  ]"},
        {"[{0,-6:F1}]", {3.14159}, "[3.1   ]"},
        {"{{{0}}}", {1}, "{1}"},
        {"{0} {1} {2}", {true, 7L, std::string("x")}, "True 7 x"},
        // integers
        {"{0:D3}", {7}, "007"},
        {"{0:D2}", {-1}, "-01"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:X}", {-1}, "FFFFFFFF"},
        {"{0:G}", {-12}, "-12"},
        // floating point
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {0.1}, "0.1"},
        {"{0}", {1e-5}, "1E-05"},
        {"{0}", {1e15}, "1E+15"},
        {"{0}", {123456789012345.0}, "123456789012345"},
        {"{0}", {-2.5f}, "-2.5"},
        {"{0:F2}", {2.675}, "2.68"},
        {"{0:F0}", {0.5}, "1"},
        {"{0:F}", {3.0}, "3.00"},
        {"{0:N2}", {1234.5}, "1,234.50"},
        {"{0:P1}", {0.125}, "12.5 %"},
        {"{0:E2}", {1234.5}, "1.23E+003"},
        {"{0:e1}", {0.00012}, "1.2e-004"},
        {"{0:G2}", {1234.0}, "1.2E+03"},
        {"{0:G3}", {0.5}, "0.5"},
        {"{0:R}", {0.3}, "0.3"},
        // custom patterns
        {"{0:0.#}", {12.3f}, "12.3"},
        {"{0:0.#}", {10.0f}, "10"},
        {"{0:0.#}", {0.04}, "0"},
        {"{0:0.00}", {0.125}, "0.13"},
        {"{0:#,##0}", {1234567}, "1,234,567"},
        {"{0:#,##0.0}", {-1234.56}, "-1,234.6"},
        {"{0:00%}", {0.5}, "50%"},
        {"{0:000}", {7}, "007"},
        {"{0:#}", {0}, ""},
        {"{0:0,,}", {25000000}, "25"},
        {"{0:0.00;(0.00)}", {-1.5}, "(1.50)"},
        {"{0:0;-0;zero}", {0}, "zero"},
        {"{0:'x'0\\#}", {5}, "x5#"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.text) << c.format;
}

// One error replaces the whole result, literal text included: "a } b" does not keep its "a ". R is
// refused for the integer 3, though the table above accepts it for 0.3.
TEST(Format, AnyFormattingErrorGivesErrorContent) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
    } cases[] = {
        {"{1}", {1}},                                       // past the arguments
        {"{0}", {}},       {"{0", {1}},                     // unclosed
        {"}", {}},                                          // lone closing brace
        {"a } b", {}},     {"{x}", {1}},                    // not an index
        {"{-1}", {1}},     {"{0,}", {1}},                   // alignment without a number
        {"{0:D}", {1.5}},                                   // integer-only formats on a fraction
        {"{0:X}", {2.0f}}, {"{0:R}", {3}}, {"{0:Q}", {3}},  // no such standard format
        {"{0:a{b}", {3}},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), "Error Content!") << c.format;
}

// Values that are not finite ignore the pattern and its precision.
TEST(Format, NotANumberAndInfinityHaveTheirNames) {
    EXPECT_EQ(Format("{0:0.#}", {std::numeric_limits<float>::quiet_NaN()}), "NaN");
    EXPECT_EQ(Format("{0:F2}", {-std::numeric_limits<double>::infinity()}), "-Infinity");
}
