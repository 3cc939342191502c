#include "dialog/line_parse.h"

#include <algorithm>
#include <cstdlib>

namespace lotvista {
namespace {

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* skip_white(const char* p) {
  while (is_white(*p)) ++p;
  return p;
}

const char* skip_digits(const char* p) {
  while (is_digit(*p)) ++p;
  return p;
}

}  // namespace

// White space is not skipped: a line that starts with a blank gives a blank.
void parse_first_char(const LineBuffer& buffer, char& target) {
  if (buffer.text[0] != '\0') target = buffer.text[0];
}

void parse_token(const LineBuffer& buffer, std::string& target, std::size_t max_length) {
  const char* begin = skip_white(buffer.text);
  const char* end = begin;
  while (*end != '\0' && !is_white(*end)) ++end;
  if (end == begin) return;
  const std::size_t length = static_cast<std::size_t>(end - begin);
  target.assign(begin, length < max_length ? length : max_length);
}

void parse_int16(const LineBuffer& buffer, Count& target) {
  const char* p = skip_white(buffer.text);
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (!is_digit(*p)) return;
  // A count beyond 16 bits is the nearest one (nearest_count). The value stops
  // growing past 32768, so no length of digits overflows it.
  long value = 0;
  for (; is_digit(*p); ++p) value = std::min(value * 10 + (*p - '0'), 32768L);
  target = nearest_count(negative ? -value : value);
}

void parse_real(const LineBuffer& buffer, double& target) {
  const char* begin = skip_white(buffer.text);
  const char* p = begin;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  p = skip_digits(p);
  bool any_digit = p != digits;
  if (*p == '.') {
    const char* fraction = p + 1;
    const char* fraction_end = skip_digits(fraction);
    // One digit on either side of the point is enough: "5." and ".5" are numbers, "." is not.
    any_digit = any_digit || fraction_end != fraction;
    p = fraction_end;
  }
  if (!any_digit) return;
  if (*p == 'e' || *p == 'E') {
    const char* exponent = p + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    const char* exponent_end = skip_digits(exponent);
    // An exponent without digits is left out, so "2e+" reads as 2.
    if (exponent_end != exponent) p = exponent_end;
  }
  // strtod rounds correctly and gives an infinity or a subnormal without failing;
  // it sees only the text the grammar took, so it cannot read "inf", "nan" or hex.
  const std::string number(begin, p);
  target = std::strtod(number.c_str(), nullptr);
}

// Covers lines with and without their LF; a line of blanks does not count as empty.
bool line_is_empty(const LineBuffer& buffer) {
  const char first = buffer.text[0];
  return first == '\0' || first == '\r' || first == '\n';
}

}  // namespace lotvista
