#include "dialog/batch_source.h"

namespace lotvista {

BatchSource::BatchSource(std::unique_ptr<ByteSource> file) : file_(std::move(file)) {
  // Three bytes at most, and none past the end: a source is not read again once
  // it has ended.
  while (head_size_ < 3) {
    const int c = file_->read_byte();
    head_[head_size_++] = c;
    if (c < 0) break;
  }
  if (head_[0] == 0xEF && head_[1] == 0xBB && head_[2] == 0xBF) next_ = 3;
  if (head_[0] == 0xFF && head_[1] == 0xFE) unreadable_form_ = "UTF-16 little-endian";
  if (head_[0] == 0xFE && head_[1] == 0xFF) unreadable_form_ = "UTF-16 big-endian";
  // Saved without the mark, UTF-16 shows itself by the zero byte beside its first
  // character; a batch file of plain text holds no zero byte.
  if (head_[0] > 0 && head_[1] == 0) unreadable_form_ = "UTF-16 little-endian";
  if (head_[0] == 0 && head_[1] > 0) unreadable_form_ = "UTF-16 big-endian";
}

int BatchSource::read_byte() {
  if (next_ < head_size_) return head_[next_++];
  if (head_size_ > 0 && head_[head_size_ - 1] < 0) return -1;
  return file_->read_byte();
}

}  // namespace lotvista
