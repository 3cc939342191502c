// Characters of UTF-8 text, and text made fit to show.
#include "platform/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lotvista {
namespace {

TEST(Utf8Text, ValidSequencesAreOneCharacterAndAnyOtherByteIsOne) {
  const struct {
    const char* text;
    std::size_t characters;
  } cases[] = {
      {"plan80", 6},
      {"\xc3\x9c"
       "bung",
       5},                              // Ü
      {"\xe6\x95\xb0\xe6\x8d\xae", 2},  // 数据
      {"\xf0\x9f\x98\x80", 1},          // U+1F600
      {"\xc3", 1},                      // cut sequence
      {"\x80\xbf", 2},                  // stray continuation bytes
      {"\xc0\xaf", 2},                  // overlong '/'
      {"\xed\xa0\x80", 3},              // a surrogate
      {"\xf4\x90\x80\x80", 4},          // beyond U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(character_count(c.text), c.characters) << c.text;
}

TEST(Utf8Text, CutsKeepWholeCharacters) {
  const std::string name = "\xe6\x95\xb0\xe6\x8d\xae\xe6\x96\x87\xe4\xbb\xb6";  // 数据文件
  EXPECT_EQ(first_characters(name, 3), "\xe6\x95\xb0\xe6\x8d\xae\xe6\x96\x87");
  EXPECT_EQ(last_characters(name, 1), "\xe4\xbb\xb6");
  EXPECT_EQ(first_characters(name, 8), name);
  EXPECT_EQ(first_characters("ab\xc3", 3), "ab\xc3");
  EXPECT_EQ(last_characters("\xc3\xbc\xc3\xbc\xc3\xbc", 2), "\xc3\xbc\xc3\xbc");
}

TEST(Utf8Text, PrintableEscapesControlsAndInvalidBytesOnly) {
  EXPECT_EQ(printable("r\xc3\xa9sult a\\b"), "r\xc3\xa9sult a\\b");
  EXPECT_EQ(printable("a\nb\rc\td\x01"
                      "e\x7f"),
            "a\\nb\\rc\\td\\x01e\\x7F");
  EXPECT_EQ(printable("\xc3(\xff"), "\\xC3(\\xFF");
  // C1 controls (U+009B starts a terminal's control sequence) and the marks and
  // overrides that reorder what follows (U+202E shows "fdp.exe" as "exe.pdf").
  EXPECT_EQ(printable("a\xc2\x9b" "2J"), "a\\u009B2J");
  EXPECT_EQ(printable("x\xc2\x80y\xc2\x9f"), "x\\u0080y\\u009F");
  EXPECT_EQ(printable("plan\xe2\x80\xaevsc.txt"), "plan\\u202Evsc.txt");
  EXPECT_EQ(printable("\xd8\x9c\xe2\x80\x8e\xe2\x80\x8f\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9"),
            "\\u061C\\u200E\\u200F\\u202A\\u2066\\u2069");
  // Their neighbours are letters and stay: U+00A0, U+2010, U+202F, U+206A.
  EXPECT_EQ(printable("\xc2\xa0\xe2\x80\x90\xe2\x80\xaf\xe2\x81\xaa"), "\xc2\xa0\xe2\x80\x90\xe2\x80\xaf\xe2\x81\xaa");
}

}  // namespace
}  // namespace lotvista
