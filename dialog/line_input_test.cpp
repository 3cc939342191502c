/*
 * Checks how the line reads split, cut and end their input, and what they leave for the next read,
 * using byte strings held in memory. Each table case runs a series of reads over one stream and
 * one buffer through deliveries() and compares the collected lines. Two separate tests look at the
 * buffer itself, after a read at the end and with a NUL in the data.
 */
#include "dialog/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_platform.h"
#include "tests/support/test_names.h"

namespace lotvista {
namespace {

using testing::StringSource;

// What a series of reads delivers: each read's line, or "<none>".
enum class Read { kConsole, kName, kValue, kChar };

// Each read starts where the one before stopped. A kChar read adds no entry, so expected holds one
// entry for each of the other reads.
std::vector<std::string> deliveries(const std::string& bytes, const std::vector<Read>& reads) {
  StringSource source(bytes);
  TextStream stream(source);
  LineBuffer buffer;
  std::vector<std::string> out;
  for (Read r : reads) {
    bool delivered = true;
    if (r == Read::kConsole) delivered = read_console_line(stream, buffer);
    if (r == Read::kName) delivered = read_input_line(stream, buffer, NAME_LINE_LIMIT);
    if (r == Read::kValue) delivered = read_input_line(stream, buffer, VALUE_LINE_LIMIT);
    if (r == Read::kChar) {
      read_console_char(stream);
      continue;
    }
    // The marker keeps a read at the end apart from an empty console line, which is delivered as
    // "".
    out.push_back(delivered ? std::string(buffer.text) : "<none>");
  }
  return out;
}

// The text in what is shown when the case fails and is also handed to NameFrom for the test names.
struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<Read> reads;
  std::vector<std::string> expected;
};

class LineReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LineReads, DeliverAsTheTextRulesSay) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(deliveries(c.bytes, c.reads), c.expected) << c.what;
}

// k99 and k79 fill a value read and a name read exactly, leaving no room for the LF; k300 is 45
// characters longer than a console read can store.
const std::string k99(99, '7');
const std::string k79(79, 'n');
const std::string k300(300, 'x');

// The expected lines also rest on the stream's own rules: CR LF arrives as one LF, a lone CR
// stays, and Ctrl-Z (0x1A) ends the data even with bytes behind it. The literal after "\x1a" is
// split because the hex escape would otherwise take the 3 as a further digit.
INSTANTIATE_TEST_SUITE_P(
    Table, LineReads,
    ::testing::Values(
        ReadCase{"value lines keep their LF", "12\n34\n", {Read::kValue, Read::kValue}, {"12\n", "34\n"}},
        ReadCase{"console lines drop their LF", "K\n\n", {Read::kConsole, Read::kConsole}, {"K", ""}},
        ReadCase{"CR LF reads like LF", "1\r\n2\r\n", {Read::kValue, Read::kConsole}, {"1\n", "2"}},
        ReadCase{"a lone CR is an ordinary character", "a\rb\n\r", {Read::kValue, Read::kValue}, {"a\rb\n", "\r"}},
        ReadCase{"an unterminated last line is delivered", "5\n-1", {Read::kValue, Read::kValue, Read::kValue},
                 {"5\n", "-1", "<none>"}},
        ReadCase{"the end is found again and again", "", {Read::kValue, Read::kConsole, Read::kName},
                 {"<none>", "<none>", "<none>"}},
        ReadCase{"Ctrl-Z ends the data", "1\n2\x1a" "3\n4\n", {Read::kValue, Read::kValue, Read::kValue},
                 {"1\n", "2", "<none>"}},
        ReadCase{"a CR before Ctrl-Z is delivered", "7\r\x1a\n", {Read::kValue, Read::kValue}, {"7\r", "<none>"}},
        ReadCase{"a value line of 99 characters leaves its LF", k99 + "\n5\n",
                 {Read::kValue, Read::kValue, Read::kValue}, {k99, "\n", "5\n"}},
        ReadCase{"a name line of 79 characters leaves its LF", k79 + "\n", {Read::kName, Read::kValue}, {k79, "\n"}},
        ReadCase{"a longer name line is split", k79 + "50\n", {Read::kName, Read::kValue}, {k79, "50\n"}},
        ReadCase{"a console line is cut at 255, its rest consumed", k300 + "\nnext\n",
                 {Read::kConsole, Read::kConsole}, {std::string(255, 'x'), "next"}},
        ReadCase{"one character leaves the rest of its line", "x\n3\n", {Read::kChar, Read::kValue, Read::kValue},
                 {"\n", "3\n"}},
        ReadCase{"one character of CR LF is the LF", "\r\n3\n", {Read::kChar, Read::kValue}, {"3\n"}}),
    lotvista::testing::NameFrom<&ReadCase::what>());

TEST(LineBufferTest, ReadAtTheEndLeavesThePreviousLine) {
  StringSource source("50\n");
  TextStream stream(source);
  LineBuffer buffer;
  ASSERT_TRUE(read_input_line(stream, buffer, VALUE_LINE_LIMIT));
  // The failed read must not write even a terminator, or the comparison below would find an empty
  // text.
  EXPECT_FALSE(read_input_line(stream, buffer, VALUE_LINE_LIMIT));
  EXPECT_STREQ(buffer.text, "50\n");
}

TEST(LineBufferTest, NulIsCountedButEndsTheText) {
  // The length of 7 is given because a plain C string would end at its leading NUL.
  StringSource source(std::string("\0" "abc\n9\n", 7));
  TextStream stream(source);
  LineBuffer buffer;
  ASSERT_TRUE(read_input_line(stream, buffer, 3));  // two characters: NUL and "a"
  EXPECT_STREQ(buffer.text, "");
  ASSERT_TRUE(read_input_line(stream, buffer, VALUE_LINE_LIMIT));
  // The limit of 3 stopped the first read after the "a", so this one goes on at "b".
  EXPECT_STREQ(buffer.text, "bc\n");
}

}  // namespace
}  // namespace lotvista
