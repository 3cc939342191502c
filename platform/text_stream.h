// Reading a byte stream as text: lines end with LF, a CR directly before an LF is
// dropped, and the first Ctrl-Z (code 26) ends the data. Once the end is reached,
// every later read finds it again; a read error counts as the end.
#pragma once

namespace lotvista {

// Where the bytes come from: standard input, a file, or memory in tests.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte, 0 to 255, or -1 at the end of the data or on a read error.
  virtual int read_byte() = 0;
};

class TextStream {
 public:
  static constexpr int END = -1;

  explicit TextStream(ByteSource& source) : source_(source) {}

  // The next character, 0 to 255, or END.
  int next();

 private:
  static constexpr int NONE = -2;
  static constexpr int CTRL_Z = 26;

  int raw();

  ByteSource& source_;
  int pending_ = NONE;  // a byte read past a CR that turned out not to precede an LF
  bool ended_ = false;
};

}  // namespace lotvista
