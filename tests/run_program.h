// Runs the built lotvista binary as a user would: in a fresh directory of its own,
// with scripted standard input, and collects its console output and every file it
// leaves behind.
#pragma once

#include <map>
#include <string>

namespace lotvista::testing {

struct ProgramRun {
  int exit_status = -1;
  std::string console;
  std::string errors;                        // standard error
  std::map<std::string, std::string> files;  // regular files in the directory afterwards
};

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  void write_file(const std::string& name, const std::string& bytes) const;
  void make_directory(const std::string& name) const;
  void make_symlink(const std::string& target, const std::string& name) const;

  // stdin_path empty: standard input is the given bytes.
  ProgramRun run(const std::string& standard_input, const std::string& stdin_path = "") const;

 private:
  std::string path_;
};

// One run in a new scratch directory holding the given files.
ProgramRun run_program(const std::string& standard_input, const std::map<std::string, std::string>& files = {});

}  // namespace lotvista::testing
