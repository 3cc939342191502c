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
}

}  // namespace
}  // namespace lotvista
