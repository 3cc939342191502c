/*
 * Splits UTF-8 text into characters and escapes what should not be shown raw. utf8_sequence_length
 * decides what one character is; character_starts steps by its result, or by one byte where it
 * returns 0, and counting and cutting work on that table of offsets. printable walks the text by
 * the same lengths.
 */
#include "platform/utf8_text.h"

#include <vector>

namespace lotvista {
namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Byte offsets where each character starts, and the text's end.
std::vector<std::size_t> character_starts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size();) {
    starts.push_back(at);
    const std::size_t length = utf8_sequence_length(text, at);
    at += length == 0 ? 1 : length;
  }
  // The end offset makes the table one longer than the number of characters, so even empty text
  // has an entry and size() - 1 cannot wrap.
  starts.push_back(text.size());
  return starts;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned long code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
  } else {
    return 0;  // a continuation byte, an overlong two-byte lead, or beyond U+10FFFF
  }
  // Checked before the loop because byte(k) reads without a bounds check; for the same reason at
  // must lie inside the text.
  if (at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if (!continuation(byte(k))) return 0;
    // Each continuation byte adds six bits: E6 95 B0 goes from 0x6 to 0x195 to 0x6570.
    code = code << 6 | (byte(k) & 0x3F);
  }
  // E0 80 AF decodes to 0x2F, which fits in one byte, and ED A0 80 to 0xD800, a surrogate; both
  // have well-formed bytes, so only the code tells.
  if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
  if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
  return length;
}

std::size_t character_count(std::string_view text) { return character_starts(text).size() - 1; }

std::string first_characters(std::string_view text, std::size_t count) {
  const std::vector<std::size_t> starts = character_starts(text);
  if (count + 1 >= starts.size()) return std::string(text);
  return std::string(text.substr(0, starts[count]));
}

std::string last_characters(std::string_view text, std::size_t count) {
  const std::vector<std::size_t> starts = character_starts(text);
  if (count + 1 >= starts.size()) return std::string(text);
  // Four characters of three bytes give offsets 0, 3, 6, 9, 12; a count of 1 picks index 3, byte
  // 9, and a count of 0 picks the end.
  return std::string(text.substr(starts[starts.size() - 1 - count]));
}

namespace {

// The code point of a valid sequence of two or three bytes.
unsigned code_point(std::string_view text, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(text[at + k])); };
  if (length == 2) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
  return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

// The C1 controls, and the marks and overrides that change the order text is shown in.
bool hidden_control(unsigned cp) {
  return (cp >= 0x80 && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string printable(std::string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    const std::size_t length = utf8_sequence_length(text, at);
    // This test comes before the copying below, which would let these valid sequences through. No
    // hidden control needs four bytes, so code_point handles only two or three.
    if ((length == 2 || length == 3) && hidden_control(code_point(text, at, length))) {
      const unsigned cp = code_point(text, at, length);
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += digits[(cp >> shift) & 0xF];
      at += length;
      continue;
    }
    // Length 0, an invalid byte, falls through with the ASCII controls and is escaped one byte at
    // a time.
    if (length > 1 || (length == 1 && c >= 0x20 && c != 0x7F)) {
      out.append(text.substr(at, length));
      at += length;
      continue;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 0xF];
    }
    ++at;
  }
  return out;
}

}  // namespace lotvista
