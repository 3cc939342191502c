// Arbitrary bytes as a stream, read by any sequence of line reads with any limits
// and parsed by every parse.
//
// Invariants: a read never delivers more than its limit allows and the buffer is
// always terminated; a parse sees only the text before the terminator (the bytes
// behind it are changed and the result must not move); a parse that writes its
// target wrote what the grammar allows, and one that finds no value leaves it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "dialog/line_input.h"
#include "dialog/line_parse.h"
#include "tests/support/memory_platform.h"

namespace {

using namespace lotvista;

// Unlike assert, this stays active when NDEBUG is defined, and abort is what makes the fuzzer
// record the input.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// The same six characters as the blank class in the two grammars below, listed by hand so that no
// locale changes the answer. The two places must change together.
bool white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::size_t text_length(const LineBuffer& b) {
  // The search is bounded by the buffer, so a missing terminator ends in the check and not in a
  // read past the array. The subtraction below relies on that check having passed.
  const void* nul = std::memchr(b.text, '\0', LINE_BUFFER_SIZE);
  check(nul != nullptr, "buffer terminated");
  return static_cast<std::size_t>(static_cast<const char*>(nul) - b.text);
}

// The same text with different bytes behind its terminator.
LineBuffer with_other_tail(const LineBuffer& b) {
  LineBuffer other = b;
  // The filler offers digits, an exponent letter, a blank and a point, which a parse running past
  // the terminator could take for input. i % 6 stays off the literal's own NUL. Behind the text
  // "12" the bytes from index 3 on read "9.x7e 9.x".
  for (std::size_t i = text_length(b) + 1; i < LINE_BUFFER_SIZE; ++i) other.text[i] = "7e 9.x"[i % 6];
  return other;
}

void check_parses(const LineBuffer& b) {
  const std::string text(b.text, text_length(b));
  const LineBuffer other = with_other_tail(b);

  char first = '#', first_other = '#';
  parse_first_char(b, first);
  parse_first_char(other, first_other);
  check(first == first_other, "parse_first_char reads only the text");
  check(text.empty() ? first == '#' : first == text[0], "parse_first_char");

  for (std::size_t max : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{300}}) {
    std::string token = "<none>", token_other = "<none>";
    parse_token(b, token, max);
    parse_token(other, token_other, max);
    check(token == token_other, "parse_token reads only the text");
    std::size_t begin = 0;
    while (begin < text.size() && white(text[begin])) ++begin;
    std::size_t end = begin;
    while (end < text.size() && !white(text[end])) ++end;
    const std::string expected = end == begin ? "<none>" : text.substr(begin, std::min(end - begin, max));
    check(token == expected, "parse_token");
  }

  // The grammars, written independently of the parser.
  static const std::regex integer(R"(^[ \t\n\v\f\r]*([+-]?)([0-9]+))");
  static const std::regex real(R"(^[ \t\n\v\f\r]*([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?))");

  Count count = 12345, count_other = 12345;
  parse_int16(b, count);
  parse_int16(other, count_other);
  check(count == count_other, "parse_int16 reads only the text");
  std::smatch m;
  if (std::regex_search(text, m, integer)) {
    // Beyond the 16-bit range the nearest end of it: judged on the digits as
    // text, without leading zeros, so that no length of them overflows.
    std::string digits = m[2].str();
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    const bool negative = m[1] == "-";
    const std::string end = negative ? "32768" : "32767";
    const bool beyond = digits.size() > 5 || (digits.size() == 5 && digits > end);
    const long value = std::stol(beyond ? end : digits);
    check(count == static_cast<Count>(negative ? -value : value), "parse_int16 value");
  } else {
    check(count == 12345, "parse_int16 without a number leaves its target");
  }

  const double unset = -1234.5;
  double number = unset, number_other = unset;
  parse_real(b, number);
  parse_real(other, number_other);
  check(std::memcmp(&number, &number_other, sizeof number) == 0, "parse_real reads only the text");
  if (std::regex_search(text, m, real)) {
    const double expected = std::strtod(m[1].str().c_str(), nullptr);
    check(std::memcmp(&number, &expected, sizeof number) == 0, "parse_real value");
    check(!std::isnan(number), "parse_real never gives NaN");
  } else {
    check(number == unset, "parse_real without a number leaves its target");
  }

  const bool empty = line_is_empty(b);
  check(empty == (text.empty() || text[0] == '\r' || text[0] == '\n'), "line_is_empty");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  // The provider takes integers from the end of the data, so the script comes from the tail and
  // the stream gets the bytes in front. When the data runs out, the script is filled with zeros,
  // which are console line reads.
  const std::size_t operations = provider.ConsumeIntegralInRange<std::size_t>(0, 64);
  std::string script;
  for (std::size_t i = 0; i < operations; ++i)
    script += static_cast<char>(provider.ConsumeIntegral<std::uint8_t>());
  testing::StringSource source(provider.ConsumeRemainingBytesAsString());
  TextStream stream(source);
  LineBuffer buffer;
  for (char op : script) {
    const LineBuffer before = buffer;
    // A plain char may be signed: 0xFD would be -3, and -3 % 4 is no case label, whereas 253 % 4
    // picks case 1.
    const auto code = static_cast<std::uint8_t>(op);
    switch (code % 4) {
      case 0: {
        const bool delivered = read_console_line(stream, buffer);
        const std::size_t length = text_length(buffer);
        if (delivered) {
          check(length <= LINE_BUFFER_SIZE - 1, "console line within 255 characters");
          check(std::memchr(buffer.text, '\n', length) == nullptr, "console line without its LF");
        } else {
          check(std::memcmp(&before, &buffer, sizeof buffer) == 0, "no line leaves the buffer");
        }
        break;
      }
      case 1: {
        // The bits above the operation choose the limit: code 1 gives NAME_LINE_LIMIT, 9 gives
        // VALUE_LINE_LIMIT and 29 gives 29 / 8 = 3. The small limits run from 0 to 31; with 0 no
        // line may be delivered, since no length is at most -1.
        const int limit =
            code / 4 % 2 == 0 ? (code / 8 % 2 == 0 ? NAME_LINE_LIMIT : VALUE_LINE_LIMIT) : code / 8;
        const bool delivered = read_input_line(stream, buffer, limit);
        if (delivered) {
          const std::size_t length = text_length(buffer);
          // A NUL among the characters ends the text early: measure only the text.
          check(static_cast<int>(length) <= limit - 1, "input line within its limit");
          const void* lf = std::memchr(buffer.text, '\n', length);
          check(lf == nullptr || lf == buffer.text + length - 1, "an LF ends an input line");
        } else {
          check(std::memcmp(&before, &buffer, sizeof buffer) == 0, "no line leaves the buffer");
        }
        break;
      }
      case 2:
        read_console_char(stream);
        check(std::memcmp(&before, &buffer, sizeof buffer) == 0, "a character read leaves the buffer");
        break;
      default:
        check_parses(buffer);
        break;
    }
  }
  // The one extra read is the one that finds the end; after it the stream must not ask the source
  // again.
  check(source.reads() <= source.size() + 1, "no byte read after the end");
  return 0;
}
