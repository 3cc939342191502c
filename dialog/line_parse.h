// Taking one value from the line buffer. A parse writes its target only when it
// finds a value, so the target's previous value is the answer's default. The text
// of the buffer ends at its first NUL.
#pragma once

#include <cstddef>
#include <string>

#include "dialog/line_input.h"
#include "records.h"

namespace lotvista {

// The first character, blanks and tabs included; an empty line gives no value.
void parse_first_char(const LineBuffer& buffer, char& target);

// The first run of characters without white space, stored cut to max_length.
void parse_token(const LineBuffer& buffer, std::string& target, std::size_t max_length);

// [white space] [+|-] digits, as a signed 16-bit count: a number beyond the
// range, -32768 to 32767, gives the nearest end of it.
void parse_int16(const LineBuffer& buffer, Count& target);

// [white space] [+|-] digits [. digits] [e|E [+|-] digits], at least one digit
// before the exponent; correctly rounded, an infinity beyond the range of a double.
void parse_real(const LineBuffer& buffer, double& target);

// True when the buffer is empty or begins with CR or LF.
bool line_is_empty(const LineBuffer& buffer);

}  // namespace lotvista
