// The one line buffer of the dialog and the reads that fill it.
//
// A read that delivers a line writes it from the start of the buffer; a read at the
// end of its stream delivers nothing and leaves the buffer as it was, so the parse
// that follows sees the previous line again. The reads report whether they
// delivered a line, for the few places where the run must stop at the end of input.
#pragma once

#include "platform/text_stream.h"

namespace lotvista {

constexpr int LINE_BUFFER_SIZE = 256;  // 255 characters and the terminator
constexpr int NAME_LINE_LIMIT = 80;    // the results file's name: at most 79 characters
constexpr int VALUE_LINE_LIMIT = 100;  // every other answer: at most 99 characters

struct LineBuffer {
  char text[LINE_BUFFER_SIZE] = {};
};

// The next line of standard input without its LF, cut to 255 characters; the rest
// of a longer line is consumed with it.
bool read_console_line(TextStream& standard_input, LineBuffer& buffer);

// At most limit - 1 characters, stopping after an LF, which is kept. The rest of a
// longer line stays in the stream for the next read.
bool read_input_line(TextStream& input, LineBuffer& buffer, int limit);

// Takes one character from standard input and discards it.
void read_console_char(TextStream& standard_input);

}  // namespace lotvista
