// An in-memory platform for tests and fuzzing: standard input from a string, the
// console into a string, and a file system of named byte strings that can refuse
// to open or fail writes on demand.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace lotvista::testing {

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  int read_byte() override {
    ++reads_;
    if (position_ >= bytes_.size()) return -1;
    return static_cast<unsigned char>(bytes_[position_++]);
  }
  std::size_t reads() const { return reads_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
  std::size_t reads_ = 0;
};

class StringSink : public TextSink {
 public:
  void write(std::string_view text) override { text_ += text; }
  void flush() override {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;  // name -> bytes
  std::set<std::string> unreadable;          // opening these for reading fails
  std::set<std::string> uncreatable;         // creating these fails
  std::set<std::string> failing_writes;      // created, but every write fails: the file stays as it was
  std::map<std::string, int> closes;         // how often each created file was closed

  std::unique_ptr<ByteSource> open_for_reading(const std::string& name) override {
    auto it = files.find(name);
    if (it == files.end() || unreadable.count(name)) return nullptr;
    return std::make_unique<StringSource>(it->second);
  }

  // As on disk: the file takes its name, complete, when it is closed.
  std::unique_ptr<OutputFile> create_for_writing(const std::string& name) override {
    if (uncreatable.count(name)) return nullptr;
    return std::make_unique<File>(*this, name);
  }

 private:
  class File : public OutputFile {
   public:
    File(MemoryFileSystem& fs, std::string name) : fs_(fs), name_(std::move(name)) {}
    void write(std::string_view bytes) override { written_ += bytes; }
    void close() override {
      ++fs_.closes[name_];
      if (fs_.failing_writes.count(name_))
        fault_ = "cannot write " + name_ + ": No space left on device";
      else
        fs_.files[name_] = written_;
    }
    std::string fault() const override { return fault_; }

   private:
    MemoryFileSystem& fs_;
    std::string name_;
    std::string written_;
    std::string fault_;
  };
};

}  // namespace lotvista::testing
