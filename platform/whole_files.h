// Writing output files so that nothing is lost and nothing is left half written.
//
// A regular file, or a name that does not exist yet, is written to a temporary
// file beside it, created exclusively under an unpredictable name, and only a
// complete temporary file replaces it; an existing file's permissions carry over,
// and a symbolic link is written through (the file it points to is replaced, the
// link stays). A target that exists and is not a regular file (a terminal, a
// device, a FIFO, /dev/stdout) is written directly and never replaced.
//
// Several files of one run are replaced together: every one is complete before
// the first takes its target's place, and when a later one cannot, those already
// in place are put back as they were. On SIGINT or SIGTERM the temporary files
// are removed before the program ends with the signal. Every write, flush and
// close is checked; a failure names the file as the caller gave it and says why.
// Names are UTF-8 (file_names.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/output_files.h"

namespace lotvista {

// One output being written.
class StagedFile {
 public:
  StagedFile();
  ~StagedFile();  // an output never committed leaves its target as it was
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // False, with the reason in error, when the target cannot be written (a
  // directory, a folder that does not exist, no permission).
  bool open(const std::string& name, std::string& error);
  // Appends; a failure is kept and reported by finish().
  void write(std::string_view bytes);
  // Flushes and closes; false, with the reason, when any write failed.
  bool finish(std::string& error);

  // Removes the temporary file: the target stays as it was.
  void discard();

  const std::string& name() const;

  struct State;

 private:
  friend bool commit_files(const std::vector<StagedFile*>&, const std::vector<std::string>&, std::string&,
                           std::vector<std::string>*);
  static bool commit_all(const std::vector<StagedFile*>& files, const std::vector<std::string>& removals,
                         std::string& error, std::vector<std::string>* removed);
  std::unique_ptr<State> state_;
};

// Puts every finished file in its target's place and removes the files named in
// removals (those that exist), all or nothing. removed, when given, receives the
// removals that existed.
bool commit_files(const std::vector<StagedFile*>& files, const std::vector<std::string>& removals,
                  std::string& error, std::vector<std::string>* removed = nullptr);

// For tests: the next commit's rename number `nth` (0 the first) fails as if the
// disk had refused it, once.
void fail_rename_for_testing(int nth);

// For tests: the process raises the signal once, at the place named: just after
// a temporary file is created (before it is recorded for the signal handler), or
// in a commit just after the first file took its place.
enum class SignalPlace { after_creating = 1, during_commit = 2 };
void raise_signal_for_testing(SignalPlace place, int signal);

// (name, contents) pairs written whole, all or nothing, as above; the files in
// removals are removed in the same step.
bool write_whole_files(const std::vector<std::pair<std::string, std::string>>& files, std::string& error,
                       const std::vector<std::string>& removals = {}, std::vector<std::string>* removed = nullptr);

// The programs' output files on disk, by write_whole_files.
class DiskOutputFiles : public OutputFiles {
 public:
  bool write(const NamedFiles& files, std::string& error, const std::vector<std::string>& removals = {},
             std::vector<std::string>* removed = nullptr) override {
    return write_whole_files(files, error, removals, removed);
  }
};

}  // namespace lotvista
