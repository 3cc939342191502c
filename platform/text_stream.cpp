#include "platform/text_stream.h"

namespace lotvista {

int TextStream::raw() {
  if (pending_ != NONE) {
    const int c = pending_;
    pending_ = NONE;
    return c;
  }
  const int c = source_.read_byte();
  return c < 0 ? END : c;
}

int TextStream::next() {
  if (ended_) return END;
  const int c = raw();
  if (c == END || c == CTRL_Z) {
    ended_ = true;
    return END;
  }
  if (c == '\r') {
    const int after = raw();
    if (after == '\n') return '\n';
    pending_ = after;  // END and Ctrl-Z are seen by the next read
  }
  return c;
}

}  // namespace lotvista
