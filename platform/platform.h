// What the run needs from the world: standard input as bytes, the console, and a
// file system that opens the batch input file and creates the results file. The
// program uses the stdio implementation in stdio_platform.h; tests and the fuzzer
// use memory_platform.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/text_stream.h"

namespace lotvista {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void write(std::string_view text) = 0;
  virtual void flush() = 0;
};

// A file being written. A failed write does not stop the run; the file takes
// its name only when it is complete, so what stood there before stays as it was
// until then, and after close() fault() says why it could not be completed.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;
  // After close(): empty when the file was written whole, else the reason.
  virtual std::string fault() const = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Null when the file cannot be opened, or cannot be read (a directory, say).
  virtual std::unique_ptr<ByteSource> open_for_reading(const std::string& name) = 0;
  // Starts the file; an existing one stays as it was until the new one is
  // closed complete. Null when it cannot be created.
  virtual std::unique_ptr<OutputFile> create_for_writing(const std::string& name) = 0;
};

struct Platform {
  ByteSource& standard_input;
  TextSink& console;
  FileSystem& files;
  TextSink* errors = nullptr;  // standard error: where a results file that could not be written is reported
};

}  // namespace lotvista
