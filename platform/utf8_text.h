// Text as characters rather than bytes: a valid UTF-8 sequence counts as one
// character, and so does any other byte. Cutting names to a number of characters
// never splits a sequence, and text shown to people or written into a document
// never carries a control character or a byte that is not valid UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lotvista {

// The length in bytes of the valid UTF-8 sequence that starts at text[at] (1 for
// ASCII), or 0 when the byte there starts none: a stray continuation byte, an
// overlong form, a surrogate, a code point beyond U+10FFFF or a cut sequence.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

// The number of characters, and the first or last count of them.
std::size_t character_count(std::string_view text);
std::string first_characters(std::string_view text, std::size_t count);
std::string last_characters(std::string_view text, std::size_t count);

// The text with every control character written as an escape (\n, \r, \t, \xHH
// for the others and for DEL; \uHHHH for the C1 controls U+0080 to U+009F and for
// the marks and overrides that reorder text, U+061C, U+200E, U+200F, U+202A to
// U+202E and U+2066 to U+2069) and every byte that is not valid UTF-8 as \xHH; a
// backslash stays as it is. Valid text without control characters is unchanged.
std::string printable(std::string_view text);

}  // namespace lotvista
