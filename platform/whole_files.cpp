#include "platform/whole_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "platform/file_names.h"

namespace lotvista {
namespace {

namespace fs = std::filesystem;
using NativeChar = fs::path::value_type;

// Temporary files that exist now, kept where a signal handler can reach them
// without allocating: fixed slots, each marked used only once its name is whole.
// The mark is an atomic store after the name (release), read before the name
// (acquire): on Windows the handler of Ctrl-C runs on a thread of its own.
constexpr int SLOTS = 64;
constexpr std::size_t SLOT_LENGTH = 4096;
NativeChar g_slot_names[SLOTS][SLOT_LENGTH];
std::atomic<int> g_slot_used[SLOTS];
// Each temporary file's descriptor while it is open: Windows removes no open
// file, so there the handler closes it first. Whoever takes it closes it, once.
std::atomic<int> g_slot_descriptor[SLOTS];
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may read the slots");

// Where a test raises a signal (raise_signal_for_testing), and which; 0: none.
std::atomic<int> g_test_signal_place{0};
std::atomic<int> g_test_signal{0};

void raise_for_testing(SignalPlace place) {
  if (g_test_signal_place.load() != static_cast<int>(place)) return;
  g_test_signal_place = 0;
  std::raise(g_test_signal.load());
}

int remember_temporary(const fs::path& path, int descriptor) {
  const fs::path::string_type& name = path.native();
  if (name.size() >= SLOT_LENGTH) return -1;
  for (int k = 0; k < SLOTS; ++k) {
    if (g_slot_used[k].load(std::memory_order_acquire)) continue;
    std::copy(name.begin(), name.end(), g_slot_names[k]);
    g_slot_names[k][name.size()] = 0;
    g_slot_descriptor[k].store(descriptor, std::memory_order_release);
    g_slot_used[k].store(1, std::memory_order_release);
    return k;
  }
  return -1;  // more at once than a run of these programs makes: left uncovered
}

void forget_temporary(int slot) {
  if (slot >= 0) g_slot_used[slot].store(0, std::memory_order_release);
}

// The descriptor to close now, or -1 when the signal handler has closed it.
int claim_descriptor(int slot, int descriptor) {
  if (slot < 0 || descriptor < 0) return descriptor;
  return g_slot_descriptor[slot].exchange(-1, std::memory_order_acq_rel);
}

#ifdef _WIN32
// Windows has no signal mask: while files are held, a signal only says it came,
// and is acted on when the hold ends.
std::atomic<int> g_holding{0};
std::atomic<int> g_held_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may read the hold");
#endif

extern "C" void remove_temporaries_and_end(int signal) {
#ifdef _WIN32
  if (g_holding.load(std::memory_order_acquire) != 0) {
    g_held_signal.store(signal, std::memory_order_release);
    std::signal(signal, remove_temporaries_and_end);  // Windows resets a handler when it runs
    return;
  }
#endif
  for (int k = 0; k < SLOTS; ++k) {
    if (!g_slot_used[k].load(std::memory_order_acquire)) continue;
#ifdef _WIN32
    const int descriptor = g_slot_descriptor[k].exchange(-1, std::memory_order_acq_rel);
    if (descriptor >= 0) _close(descriptor);
    _wunlink(g_slot_names[k]);
#else
    unlink(g_slot_names[k]);
#endif
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);  // delivered with its usual status once the handler returns
}

void install_cleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : {SIGINT, SIGTERM}) {
#ifdef _WIN32
    std::signal(signal, remove_temporaries_and_end);
#else
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;  // keep SIG_IGN
    struct sigaction action {};
    action.sa_handler = remove_temporaries_and_end;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
#endif
  }
}

// SIGINT and SIGTERM wait while a temporary file is created and recorded (so
// that the handler knows every one that exists), and while the files take their
// places (so that an interruption never leaves some old and some new); a signal
// that came meanwhile acts when the hold ends.
class SignalsHeld {
 public:
  SignalsHeld() {
#ifndef _WIN32
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    sigprocmask(SIG_BLOCK, &held, &before_);
#else
    g_holding.fetch_add(1, std::memory_order_acq_rel);
#endif
  }
  ~SignalsHeld() {
#ifndef _WIN32
    sigprocmask(SIG_SETMASK, &before_, nullptr);
#else
    if (g_holding.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      const int signal = g_held_signal.exchange(0, std::memory_order_acq_rel);
      if (signal != 0) remove_temporaries_and_end(signal);
    }
#endif
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
#ifndef _WIN32
  sigset_t before_;
#endif
};

std::string random_suffix() {
  static std::random_device device;
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (int k = 0; k < 4; ++k) {
    unsigned value = device();
    for (int d = 0; d < 4; ++d, value >>= 4) text += digits[value & 0xF];
  }
  return text;  // 64 random bits
}

// A name beside path that does not exist yet.
fs::path sibling(const fs::path& path, const char* kind) {
  fs::path name = path;
  name += fs::path("." + random_suffix() + kind);
  return name;
}

// Follows a chain of symbolic links to the name that is finally written.
fs::path through_links(fs::path path) {
  std::error_code code;
  for (int hop = 0; hop < 40 && fs::is_symlink(path, code); ++hop) {
    const fs::path target = fs::read_symlink(path, code);
    if (code) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

std::string reason(int error_number) { return error_number == 0 ? "write failed" : std::strerror(error_number); }

int open_native(const fs::path& path, int flags, int mode) {
#ifdef _WIN32
  return _wopen(path.c_str(), flags | _O_BINARY, mode);
#else
  return ::open(path.c_str(), flags | O_CLOEXEC, mode);
#endif
}

}  // namespace

struct StagedFile::State {
  std::string name;          // as the caller gave it
  fs::path target;           // what is replaced, symbolic links followed
  fs::path temporary;        // empty when written directly
  int slot = -1;
  int descriptor = -1;
  int failure = 0;           // errno of the first failed write, flush or close
  bool failed = false;
  bool finished = false;
};

StagedFile::StagedFile() : state_(std::make_unique<State>()) {}

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() {
  State& s = *state_;
  if (const int descriptor = claim_descriptor(s.slot, s.descriptor); descriptor >= 0) {
#ifdef _WIN32
    _close(descriptor);
#else
    ::close(descriptor);
#endif
  }
  s.descriptor = -1;
  if (!s.temporary.empty()) {
    std::error_code ignored;
    fs::remove(s.temporary, ignored);
    forget_temporary(s.slot);
    s.temporary.clear();
  }
}

const std::string& StagedFile::name() const { return state_->name; }

bool StagedFile::open(const std::string& name, std::string& error) {
  State& s = *state_;
  s.name = name;
  const fs::path given = file_path(name);
  std::error_code code;
  const fs::file_status status = fs::status(given, code);
  if (fs::is_directory(status)) {
    error = "cannot write " + name + ": it is a directory";
    return false;
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A terminal, a device, a FIFO: written as it is, never replaced.
    s.descriptor = open_native(given, O_WRONLY, 0);
    if (s.descriptor < 0) {
      error = "cannot write " + name + ": " + reason(errno);
      return false;
    }
    return true;
  }
  s.target = through_links(given);
  install_cleanup();
  {
    const SignalsHeld held;  // no signal between making the file and recording it
    for (int attempt = 0; attempt < 100 && s.descriptor < 0; ++attempt) {
      s.temporary = sibling(s.target, ".tmp");
      s.descriptor = open_native(s.temporary, O_WRONLY | O_CREAT | O_EXCL, 0666);
      if (s.descriptor < 0 && errno != EEXIST) break;
    }
    if (s.descriptor < 0) {
      error = "cannot write " + name + ": " + reason(errno);
      s.temporary.clear();
      return false;
    }
    raise_for_testing(SignalPlace::after_creating);
    s.slot = remember_temporary(s.temporary, s.descriptor);
  }
#ifndef _WIN32
  // An existing file keeps its permissions (and, where this process may, its owner).
  struct stat existing {};
  if (::stat(s.target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    if (fchmod(s.descriptor, existing.st_mode & 07777) != 0) {
      error = "cannot keep the permissions of " + name + ": " + reason(errno);
      discard();
      return false;
    }
    if (fchown(s.descriptor, existing.st_uid, existing.st_gid) != 0) {
      // Not the owner: the file becomes this user's, as any rewrite would make it.
    }
  }
#endif
  return true;
}

void StagedFile::write(std::string_view bytes) {
  State& s = *state_;
  if (s.failed || s.descriptor < 0) return;
  while (!bytes.empty()) {
#ifdef _WIN32
    const int written = _write(s.descriptor, bytes.data(), static_cast<unsigned>(bytes.size()));
#else
    const ssize_t written = ::write(s.descriptor, bytes.data(), bytes.size());
#endif
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      s.failed = true;
      s.failure = written < 0 ? errno : ENOSPC;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool StagedFile::finish(std::string& error) {
  State& s = *state_;
  if (s.descriptor < 0 && !s.finished) {
    error = "cannot write " + s.name + ": it is not open";
    return false;
  }
  if (s.descriptor >= 0) {
#ifdef _WIN32
    if (!s.failed && !s.temporary.empty() && _commit(s.descriptor) != 0) s.failed = true, s.failure = errno;
    const int descriptor = claim_descriptor(s.slot, s.descriptor);
    if (descriptor < 0 || _close(descriptor) != 0) {
      if (!s.failed) s.failed = true, s.failure = descriptor < 0 ? EINTR : errno;
    }
#else
    if (!s.failed && !s.temporary.empty() && fsync(s.descriptor) != 0 && errno != EINVAL)
      s.failed = true, s.failure = errno;
    const int descriptor = claim_descriptor(s.slot, s.descriptor);
    if (descriptor < 0 || ::close(descriptor) != 0) {
      if (!s.failed) s.failed = true, s.failure = descriptor < 0 ? EINTR : errno;
    }
#endif
    s.descriptor = -1;
    s.finished = true;
  }
  if (s.failed) {
    error = "cannot write " + s.name + ": " + reason(s.failure);
    return false;
  }
  return true;
}

namespace {

int g_failing_rename = -1;

// fs::rename, or the failure a test asked for.
void rename_file(const fs::path& from, const fs::path& to, std::error_code& code) {
  if (g_failing_rename >= 0 && g_failing_rename-- == 0) {
    code = std::make_error_code(std::errc::io_error);
    return;
  }
  fs::rename(from, to, code);
}

// One step of a commit and how to take it back.
struct Replacement {
  fs::path target;
  fs::path backup;  // the earlier file, kept until all is done; empty when there was none
  bool linked = false;  // the backup is a second link: the target still holds the earlier file
  bool placed = false;  // the new file holds the target's name
};

void undo(std::vector<Replacement>& done) {
  std::error_code ignored;
  for (auto it = done.rbegin(); it != done.rend(); ++it) {
    if (!it->backup.empty() && it->linked && !it->placed) {
      fs::remove(it->backup, ignored);
    } else if (!it->backup.empty()) {
      fs::rename(it->backup, it->target, ignored);
    } else if (it->placed) {
      fs::remove(it->target, ignored);
    }
  }
}

// Keeps the file at target under a new name beside it: a second link where the
// file system allows one, so that the target never goes missing, else a rename.
bool keep_aside(Replacement& step, std::error_code& code) {
  step.backup = sibling(step.target, ".old");
  fs::create_hard_link(step.target, step.backup, code);
  step.linked = !code;
  if (step.linked) return true;
  code.clear();
  fs::rename(step.target, step.backup, code);
  if (code) step.backup.clear();
  return !code;
}

}  // namespace

bool commit_files(const std::vector<StagedFile*>& files, const std::vector<std::string>& removals, std::string& error,
                  std::vector<std::string>* removed) {
  if (StagedFile::commit_all(files, removals, error, removed)) return true;
  for (StagedFile* file : files) file->discard();  // a failed commit leaves no temporary file
  return false;
}

bool StagedFile::commit_all(const std::vector<StagedFile*>& files, const std::vector<std::string>& removals,
                            std::string& error, std::vector<std::string>* removed) {
  std::error_code code;
  for (StagedFile* file : files) {
    if (!file->state_->finished || file->state_->failed) {
      error = "cannot write " + file->name() + ": it is not complete";
      return false;
    }
  }
  // Every target is checked before the first takes its new place.
  for (StagedFile* file : files) {
    const StagedFile::State& s = *file->state_;
    if (s.temporary.empty()) continue;
    const fs::file_status status = fs::status(s.target, code);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      error = "cannot write " + s.name + ": it is " + (fs::is_directory(status) ? "a directory" : "no longer a file");
      return false;
    }
  }
  std::vector<std::string> to_remove;
  for (const std::string& name : removals) {
    const fs::file_status status = fs::symlink_status(file_path(name), code);
    if (!fs::exists(status)) continue;
    if (fs::is_directory(status)) {
      error = "cannot remove " + name + ": it is a directory";
      return false;
    }
    to_remove.push_back(name);
  }
  const SignalsHeld held;
  std::vector<Replacement> done;
  const auto fail = [&](const std::string& what, const std::string& name) {
    error = what + " " + name + ": " + code.message();
    undo(done);
    return false;
  };
  for (StagedFile* file : files) {
    StagedFile::State& s = *file->state_;
    if (s.temporary.empty()) continue;  // written directly
    Replacement step{s.target, {}, false, false};
    if (fs::exists(fs::symlink_status(s.target, code)) && !keep_aside(step, code))
      return fail("cannot replace", s.name);
    done.push_back(step);
    rename_file(s.temporary, s.target, code);
    if (code) return fail("cannot write", s.name);
    done.back().placed = true;
    forget_temporary(s.slot);
    s.temporary.clear();
    raise_for_testing(SignalPlace::during_commit);
  }
  for (const std::string& name : to_remove) {
    Replacement step{file_path(name), {}, false, false};
    step.backup = sibling(step.target, ".old");
    rename_file(step.target, step.backup, code);
    if (code) {
      step.backup.clear();
      return fail("cannot remove", name);
    }
    done.push_back(step);
  }
  std::error_code ignored;
  for (const Replacement& step : done)
    if (!step.backup.empty()) fs::remove(step.backup, ignored);
  if (removed) *removed = to_remove;
  return true;
}

void fail_rename_for_testing(int nth) { g_failing_rename = nth; }

void raise_signal_for_testing(SignalPlace place, int signal) {
  g_test_signal = signal;
  g_test_signal_place = static_cast<int>(place);
}

bool write_whole_files(const std::vector<std::pair<std::string, std::string>>& files, std::string& error,
                       const std::vector<std::string>& removals, std::vector<std::string>* removed) {
  std::vector<std::unique_ptr<StagedFile>> staged;
  std::vector<StagedFile*> pointers;
  for (const auto& [name, text] : files) {
    staged.push_back(std::make_unique<StagedFile>());
    if (!staged.back()->open(name, error)) return false;
    staged.back()->write(text);
    if (!staged.back()->finish(error)) return false;
    pointers.push_back(staged.back().get());
  }
  return commit_files(pointers, removals, error, removed);
}

}  // namespace lotvista
