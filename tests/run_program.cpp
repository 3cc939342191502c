/*
 * Runs the built program through the shell and gathers what it leaves behind. A scratch directory
 * holds a work folder, where inputs are laid out and the program runs, and beside it the
 * redirected streams, so these do not turn up among the collected files. Inputs must be placed
 * before the run, and the destructor removes the whole tree.
 */
#include "tests/run_program.h"
#include "tests/support/console_text.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace lotvista::testing {
namespace {

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string shell_quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

ScratchDirectory::ScratchDirectory() {
  std::string templ = (fs::temp_directory_path() / "lotvista-e2e-XXXXXX").string();
  // mkdtemp puts the real name into templ in place, so path_ is copied only afterwards.
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
  fs::create_directory(fs::path(path_) / "work");
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // Removing entries needs write and search rights on the directory, so they are restored first;
  // the error_code overloads keep the destructor from throwing.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void ScratchDirectory::write_file(const std::string& name, const std::string& bytes) const {
  std::ofstream(fs::path(path_) / "work" / name, std::ios::binary) << bytes;
}

void ScratchDirectory::make_directory(const std::string& name) const {
  fs::create_directories(fs::path(path_) / "work" / name);
}

void ScratchDirectory::make_symlink(const std::string& target, const std::string& name) const {
  fs::create_symlink(target, fs::path(path_) / "work" / name);
}

ProgramRun ScratchDirectory::run(const std::string& standard_input, const std::string& stdin_path) const {
  const fs::path dir(path_);
  std::string input = stdin_path;
  if (input.empty()) {
    input = (dir / "stdin").string();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the shell opens the file.
    std::ofstream(input, std::ios::binary) << standard_input;
  }
  const std::string command = "cd " + shell_quoted((dir / "work").string()) + " && " + shell_quoted(LOTVISTA_BINARY) +
                              " < " + shell_quoted(input) + " > " + shell_quoted((dir / "stdout").string()) + " 2> " + shell_quoted((dir / "stderr").string());
  const int status = std::system(command.c_str());
  ProgramRun run;
  // Death by a signal is folded into the shell's own convention: signal 2 gives 130.
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.console = console_text(read_all(dir / "stdout"));
  run.errors = console_text(read_all(dir / "stderr"));
  // Inputs still present are collected too; subfolders are not entered.
  for (const auto& entry : fs::directory_iterator(dir / "work")) {
    std::error_code unreadable;  // a link that leads nowhere is not a file of the run
    if (entry.is_regular_file(unreadable)) run.files[entry.path().filename().string()] = read_all(entry.path());
  }
  return run;
}

ProgramRun run_program(const std::string& standard_input, const std::map<std::string, std::string>& files) {
  ScratchDirectory dir;
  for (const auto& [name, bytes] : files) dir.write_file(name, bytes);
  return dir.run(standard_input);
}

}  // namespace lotvista::testing
