// Readable names for the cases of parameterised tests, so that ctest lists
// "Table/ParseReal.Grammar/01_minuspoint5" instead of a dump of the case's bytes.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace lotvista::testing {

// The case's index, then its text with letters and digits kept, blanks as "_"
// and other characters spelt out. The index keeps names unique.
inline std::string case_name(std::size_t index, std::string_view text) {
  char number[8];
  std::snprintf(number, sizeof number, "%02zu", index);
  std::string name = number;
  if (text.empty()) return name + "_empty";
  name += '_';
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '_') {
      name += c;
      continue;
    }
    const bool number_follows =
        k + 1 < text.size() && (std::isdigit(static_cast<unsigned char>(text[k + 1])) || text[k + 1] == '.');
    switch (c) {
      case ' ':
        name += "_";
        break;
      case '-':
        name += number_follows ? "minus" : "_";
        break;
      case '*':
        name += "x";
        break;
      case '^':
        name += "pow";
        break;
      case ':':
      case '(':
      case ')':
      case '\'':
        break;
      case '+':
        name += "plus";
        break;
      case '.':
        name += "point";
        break;
      case ',':
        name += "comma";
        break;
      case '%':
        name += "percent";
        break;
      case '\n':
        name += "LF";
        break;
      case '\r':
        name += "CR";
        break;
      case '\t':
        name += "TAB";
        break;
      default: {
        char code[8];
        std::snprintf(code, sizeof code, "x%02X", u);
        name += code;
      }
    }
  }
  return name.size() > 72 ? name.substr(0, 72) : name;
}

// For INSTANTIATE_TEST_SUITE_P: names each case after one of its text fields.
template <auto Field>
struct NameFrom {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return case_name(info.index, info.param.*Field);
  }
};

}  // namespace lotvista::testing
