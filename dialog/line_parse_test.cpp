/*
 * Checks the line parsers on buffers filled directly from literals, without a stream. Two tables
 * drive the integer and real grammars, and plain tests cover the first character, the token and
 * the empty line. Since a parser leaves its target alone when it finds no value, targets start at
 * a recognisable value that shows whether anything was written.
 */
#include "dialog/line_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tests/support/test_names.h"

namespace lotvista {
namespace {

// Cuts the text to 255 characters; the buffer starts zeroed, so a NUL always follows them. No LF
// is added, so a case that needs one spells it out.
LineBuffer line(const std::string& text) {
  LineBuffer b;
  std::memcpy(b.text, text.data(), std::min(text.size(), sizeof b.text - 1));
  return b;
}

// Must differ from every count the table expects, or a parse that wrote nothing could pass for one
// that did.
constexpr Count kUntouched = 4321;

struct IntCase {
  const char* text;
  Count expected;  // kUntouched: no value
};

class ParseInt16 : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseInt16, Grammar) {
  Count target = kUntouched;
  parse_int16(line(GetParam().text), target);
  EXPECT_EQ(target, GetParam().expected) << '"' << GetParam().text << '"';
}

// Parsing stops at the first character that is no digit, so "0x1F" gives 0 and "2e3" gives 2. For
// "-40000" the value reaches 4000, is held at 32768 instead of 40000, and is negated to -32768;
// the same 32768 without the sign comes out as 32767.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseInt16,
    ::testing::Values(IntCase{"  -7\n", -7}, IntCase{"+7", 7}, IntCase{"007", 7}, IntCase{"- 7", kUntouched},
                      IntCase{"-", kUntouched}, IntCase{"word", kUntouched}, IntCase{"", kUntouched},
                      IntCase{"\n", kUntouched}, IntCase{"0x1F", 0}, IntCase{"2e3", 2}, IntCase{"12.9", 12},
                      IntCase{"50 units", 50}, IntCase{"-0", 0}, IntCase{"\t\v\f\r 9", 9},
                      // Beyond 16 bits, the nearest 16-bit count.
                      IntCase{"32767", 32767}, IntCase{"32768", 32767}, IntCase{"40000", 32767},
                      IntCase{"65536", 32767}, IntCase{"70000", 32767}, IntCase{"-32768", -32768},
                      IntCase{"-32769", -32768}, IntCase{"-40000", -32768}, IntCase{"-70000", -32768},
                      IntCase{"000000000000000000000000000012", 12},
                      IntCase{"99999999999999999999999999999", 32767},
                      IntCase{"-99999999999999999999999999999", -32768}),
    lotvista::testing::NameFrom<&IntCase::text>());

struct RealCase {
  const char* text;
  double expected;  // NaN: no value
};

class ParseReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(ParseReal, Grammar) {
  double target = std::numeric_limits<double>::quiet_NaN();
  parse_real(line(GetParam().text), target);
  const double expected = GetParam().expected;
  // NaN compares unequal even to itself, so the cases without a value need isnan rather than
  // EXPECT_EQ.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(target)) << '"' << GetParam().text << "\" gave " << target;
  } else {
    EXPECT_EQ(target, expected) << '"' << GetParam().text << '"';
  }
}

const double kNone = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Results are compared exactly, which makes rounding part of the test. An exponent without digits
// is dropped, so "1e+" is 1, and "0x10" ends at the x and gives 0 because the grammar takes no
// hex.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseReal,
    ::testing::Values(RealCase{"1e2", 100.0}, RealCase{"-.5", -0.5}, RealCase{"1e999", kInf},
                      RealCase{"-1e999", -kInf}, RealCase{"word", kNone}, RealCase{".", kNone},
                      RealCase{"-", kNone}, RealCase{"e5", kNone}, RealCase{".5", 0.5}, RealCase{"5.", 5.0},
                      RealCase{"1,5", 1.0}, RealCase{"12%", 12.0}, RealCase{"  2.5\r\n", 2.5},
                      RealCase{"1e", 1.0}, RealCase{"1e+", 1.0}, RealCase{"2E-1", 0.2},
                      RealCase{"inf", kNone}, RealCase{"nan", kNone}, RealCase{"0x10", 0.0},
                      RealCase{"1e-400", 0.0}, RealCase{"4e-320", 4e-320},
                      RealCase{"0.1000000000000000055511151231257827", 0.1}, RealCase{"", kNone}),
    lotvista::testing::NameFrom<&RealCase::text>());

// The letter comes back as typed, 'k' and not 'K': folding the case is left to the caller.
TEST(ParseFirstChar, BlanksCountEmptyGivesNothing) {
  char target = '?';
  parse_first_char(line(""), target);
  EXPECT_EQ(target, '?');
  parse_first_char(line(" K"), target);
  EXPECT_EQ(target, ' ');
  parse_first_char(line("\tK"), target);
  EXPECT_EQ(target, '\t');
  parse_first_char(line("kb"), target);
  EXPECT_EQ(target, 'k');
}

// The first check has to come before any token is stored, as it relies on the initial "default".
// The limit counts characters kept, with none set aside for a terminator: 8 of "report2024final"
// is "report20".
TEST(ParseToken, SkipsWhiteSpaceAndCuts) {
  std::string target = "default";
  parse_token(line("   \t\n"), target, 8);
  EXPECT_EQ(target, "default");
  parse_token(line("  my plan\n"), target, 8);
  EXPECT_EQ(target, "my");
  parse_token(line("report2024final\n"), target, 8);
  EXPECT_EQ(target, "report20");
  parse_token(line("data/plan1"), target, 8);
  EXPECT_EQ(target, "data/pla");
}

// Only the first character decides, so "\rname\n" is empty despite its text and " \n" is not.
TEST(LineIsEmpty, EmptyOrStartingWithCrOrLf) {
  EXPECT_TRUE(line_is_empty(line("")));
  EXPECT_TRUE(line_is_empty(line("\n")));
  EXPECT_TRUE(line_is_empty(line("\rname\n")));
  EXPECT_FALSE(line_is_empty(line(" \n")));
  EXPECT_FALSE(line_is_empty(line("x")));
}

}  // namespace
}  // namespace lotvista
