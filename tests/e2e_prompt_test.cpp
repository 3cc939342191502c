// A prompt stands on the screen before the program waits for its answer, also
// when standard output is a pipe (fully buffered): the test reads the program's
// output through a pipe and answers each prompt only once it has arrived.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/run_program.h"
#include "tests/support/console_text.h"

namespace lotvista {
namespace {

// The program with its standard input and output on pipes, in a scratch folder.
class Conversation {
 public:
  explicit Conversation(const std::string& directory) {
    int to_child[2];
    int from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      close(to_child[1]);
      close(from_child[0]);
      if (chdir(directory.c_str()) != 0) _exit(127);
      execl(LOTVISTA_BINARY, LOTVISTA_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    input_ = to_child[1];
    output_ = from_child[0];
  }
  ~Conversation() {
    close(input_);
    close(output_);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

  // Reads until the output so far ends with the text, while the program waits
  // for input. False when it does not arrive within a generous time.
  bool wait_for(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ends_with(text)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd ready{output_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
      char chunk[4096];
      const ssize_t got = read(output_, chunk, sizeof chunk);
      if (got <= 0) return false;
      seen_.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
  }

  void answer(const std::string& line) {
    const std::string bytes = line + "\n";
    ASSERT_EQ(write(input_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  const std::string& seen() const { return seen_; }

 private:
  bool ends_with(const std::string& text) const {
    const std::string seen = testing::console_text(seen_);
    return seen.size() >= text.size() && seen.compare(seen.size() - text.size(), text.size(), text) == 0;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string seen_;
};

TEST(Prompts, EachStandsBeforeTheReadThatAnswersIt) {
  signal(SIGPIPE, SIG_IGN);
  testing::ScratchDirectory dir;
  Conversation run(dir.path() + "/work");
  const struct {
    const char* prompt;
    const char* answer;
  } dialog[] = {
      {"Press the   K   or   B   key now --> ", "K"},
      {"primary LotVista Output [lotvista] : ", ""},
      {"\nEnter First Stage Sample Size: ", "40"},
      {"\nEnter First Stage MINOR Nonconformance Accept Number: ", "1"},
      {"\nEnter First Stage MINOR Nonconformance Reject Number: ", ""},
      {"\nSpecify Testing Efficiency (Percentage): ", "90"},
      {"\n\nPress a KEY to start calculations...", ""},
      {"\n\nEnter TOTAL (Major+Minor) Nonconformance Percentage: ", "2"},
      {"\n  Press ENTER...", ""},
  };
  for (const auto& step : dialog) {
    ASSERT_TRUE(run.wait_for(step.prompt)) << "no prompt \"" << step.prompt << "\" while the program waits; got:\n"
                                           << run.seen();
    run.answer(step.answer);
  }
}

}  // namespace
}  // namespace lotvista
