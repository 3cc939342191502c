// The batch input file as the dialog reads it: a UTF-8 byte-order mark at its
// start (an editor's mark of the encoding, not text) is skipped, and a file saved
// as UTF-16, which its byte-order mark shows, or without the mark a zero byte
// beside its first character, is recognised so that the dialog can refuse it
// rather than read its bytes as answers.
#pragma once

#include <memory>
#include <string>

#include "platform/text_stream.h"

namespace lotvista {

class BatchSource : public ByteSource {
 public:
  // Reads the first bytes of file; every other byte is passed on as it comes.
  explicit BatchSource(std::unique_ptr<ByteSource> file);

  // Empty for a file the dialog reads; else the file's form ("UTF-16
  // little-endian"), which the dialog does not read.
  const std::string& unreadable_form() const { return unreadable_form_; }

  int read_byte() override;

 private:
  std::unique_ptr<ByteSource> file_;
  int head_[3] = {-1, -1, -1};  // the bytes read ahead, -1 past the end of the data
  int head_size_ = 0;
  int next_ = 0;  // the next byte of head_ to pass on
  std::string unreadable_form_;
};

}  // namespace lotvista
