/*
 * Fills the line buffer from a character stream and ends the text with a NUL, writing nothing when
 * the stream is already at its end.
 */
#include "dialog/line_input.h"

namespace lotvista {

bool read_console_line(TextStream& standard_input, LineBuffer& buffer) {
  int c = standard_input.next();
  // Tested before the loop so that an empty line, delivered as "", differs from the end of input.
  if (c == TextStream::END) return false;
  int length = 0;
  for (; c != TextStream::END && c != '\n'; c = standard_input.next()) {
    if (length < LINE_BUFFER_SIZE - 1) buffer.text[length++] = static_cast<char>(c);
  }
  buffer.text[length] = '\0';
  return true;
}

bool read_input_line(TextStream& input, LineBuffer& buffer, int limit) {
  int length = 0;
  // The limit includes the terminator: 100 admits 99 characters, an LF among them.
  while (length < limit - 1 && length < LINE_BUFFER_SIZE - 1) {
    const int c = input.next();
    if (c == TextStream::END) break;
    buffer.text[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (length == 0) return false;
  buffer.text[length] = '\0';
  return true;
}

void read_console_char(TextStream& standard_input) { standard_input.next(); }

}  // namespace lotvista
