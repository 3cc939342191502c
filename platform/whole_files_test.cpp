// Output files written whole: temporary files beside the target, permissions and
// links kept, devices written directly, several files all or nothing.
#include "platform/whole_files.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace lotvista {
namespace {

namespace fs = std::filesystem;

class WholeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = (fs::temp_directory_path() / ("lotvista-files-" + std::to_string(random()))).string();
    ASSERT_TRUE(fs::create_directory(dir_));
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string at(const std::string& name) const { return dir_ + "/" + name; }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(at(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(at(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }

  std::string dir_;
};

TEST_F(WholeFiles, NewAndExistingFilesAndNothingElseLeft) {
  put("old.txt", "earlier");
  std::string error;
  ASSERT_TRUE(write_whole_files({{at("new.txt"), "new"}, {at("old.txt"), "replaced"}}, error)) << error;
  EXPECT_EQ(read("new.txt"), "new");
  EXPECT_EQ(read("old.txt"), "replaced");
  EXPECT_EQ(entries(), (std::set<std::string>{"new.txt", "old.txt"}));
}

// Permissions, links and devices as POSIX systems have them.
#ifndef _WIN32
TEST_F(WholeFiles, AnExistingFileKeepsItsPermissions) {
  put("old.txt", "earlier");
  fs::permissions(at("old.txt"), fs::perms::owner_read | fs::perms::owner_write);
  std::string error;
  ASSERT_TRUE(write_whole_files({{at("old.txt"), "replaced"}}, error)) << error;
  EXPECT_EQ(read("old.txt"), "replaced");
  EXPECT_EQ(fs::status(at("old.txt")).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(WholeFiles, ASymbolicLinkIsWrittenThroughAndStays) {
  put("real.txt", "earlier");
  fs::create_symlink("real.txt", at("link.txt"));
  fs::create_symlink("missing.txt", at("dangling.txt"));
  std::string error;
  ASSERT_TRUE(write_whole_files({{at("link.txt"), "through"}, {at("dangling.txt"), "made"}}, error)) << error;
  EXPECT_TRUE(fs::is_symlink(at("link.txt")));
  EXPECT_EQ(read("real.txt"), "through");
  EXPECT_TRUE(fs::is_symlink(at("dangling.txt")));
  EXPECT_EQ(read("missing.txt"), "made");
  EXPECT_EQ(entries(), (std::set<std::string>{"real.txt", "link.txt", "dangling.txt", "missing.txt"}));
}

TEST_F(WholeFiles, ADeviceIsWrittenDirectlyAndAFullOneSaysSo) {
  std::string error;
  ASSERT_TRUE(write_whole_files({{"/dev/null", "gone"}}, error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_FALSE(write_whole_files({{"/dev/full", std::string(100000, 'x')}}, error));
  EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}
#endif

TEST_F(WholeFiles, ATargetThatCannotBeWrittenStopsEveryFileBeforeAnyIsReplaced) {
  put("a.txt", "earlier a");
  fs::create_directory(at("b.txt"));
  std::string error;
  EXPECT_FALSE(write_whole_files({{at("a.txt"), "new a"}, {at("b.txt"), "new b"}}, error));
  EXPECT_EQ(error, "cannot write " + at("b.txt") + ": it is a directory");
  EXPECT_FALSE(write_whole_files({{at("a.txt"), "new a"}, {at("none/c.txt"), "new c"}}, error));
  EXPECT_EQ(error.rfind("cannot write " + at("none/c.txt") + ": ", 0), 0u) << error;
  EXPECT_EQ(read("a.txt"), "earlier a");
  EXPECT_EQ(entries(), (std::set<std::string>{"a.txt", "b.txt"}));
}

// A target that became a directory after its file was written is still found
// before anything is replaced; a rename that fails all the same (the disk
// refuses it) puts back every file already replaced or removed.
TEST_F(WholeFiles, AFailedCommitLeavesEveryTargetAsItWas) {
  for (int failing = -1; failing < 4; ++failing) {
    fs::remove_all(dir_), fs::create_directory(dir_);
    put("a.txt", "earlier a");
    put("b.txt", "earlier b");
    put("stale.txt", "earlier stale");
    StagedFile fresh, a, b;
    std::string error;
    ASSERT_TRUE(fresh.open(at("fresh.txt"), error) && a.open(at("a.txt"), error) &&
                b.open(at("b.txt"), error));
    fresh.write("fresh"), a.write("new a"), b.write("new b");
    ASSERT_TRUE(fresh.finish(error) && a.finish(error) && b.finish(error));
    if (failing < 0) {
      fs::remove(at("b.txt"));
      fs::create_directory(at("b.txt"));
    }
    fail_rename_for_testing(failing);  // the renames: fresh, a, b, then stale aside
    EXPECT_FALSE(commit_files({&fresh, &a, &b}, {at("stale.txt")}, error)) << failing;
    fail_rename_for_testing(-1);
    EXPECT_EQ(error.rfind(failing == 3 ? "cannot remove " + at("stale.txt") : "cannot write ", 0), 0u)
        << error;
    EXPECT_EQ(read("a.txt"), "earlier a") << failing;
    if (failing >= 0) {
      EXPECT_EQ(read("b.txt"), "earlier b") << failing;
    }
    EXPECT_EQ(read("stale.txt"), "earlier stale") << failing;
    EXPECT_EQ(entries(), (std::set<std::string>{"a.txt", "b.txt", "stale.txt"})) << failing;
  }
}

#ifndef _WIN32
// A signal while files are being written: the temporary files go, the targets
// stay as they were, and the process ends with the signal.
TEST_F(WholeFiles, ASignalRemovesTheTemporaryFilesAndEndsTheProcess) {
  for (int signal_number : {SIGINT, SIGTERM}) {
    put("a.txt", "earlier a");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StagedFile a, b;
      std::string error;
      if (!a.open(at("a.txt"), error) || !b.open(at("b.txt"), error)) _exit(99);
      a.write("new a"), b.write("new b");
      raise(signal_number);
      _exit(98);  // not reached: the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(read("a.txt"), "earlier a");
    EXPECT_EQ(entries(), std::set<std::string>{"a.txt"});
  }
}

// A signal just after a temporary file is made waits until the file is recorded,
// so the handler removes it too; one in the middle of a commit waits until every
// file has taken its place, so no run ends with some files old and some new.
TEST_F(WholeFiles, ASignalWaitsWhileATemporaryIsRecordedAndWhileFilesTakeTheirPlaces) {
  for (const SignalPlace place : {SignalPlace::after_creating, SignalPlace::during_commit}) {
    put("a.txt", "earlier a");
    put("b.txt", "earlier b");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      raise_signal_for_testing(place, SIGTERM);
      std::string error;
      write_whole_files({{at("a.txt"), "new a"}, {at("b.txt"), "new b"}}, error);
      _exit(98);  // not reached: the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(entries(), (std::set<std::string>{"a.txt", "b.txt"})) << "no temporary file is left";
    if (place == SignalPlace::after_creating) {
      EXPECT_EQ(read("a.txt") + ", " + read("b.txt"), "earlier a, earlier b");
    } else {
      EXPECT_EQ(read("a.txt") + ", " + read("b.txt"), "new a, new b");
    }
  }
}
#endif

TEST_F(WholeFiles, RemovalsGoInTheSameStep) {
  put("stale.txt", "earlier");
  std::string error;
  std::vector<std::string> removed;
  ASSERT_TRUE(write_whole_files({{at("a.txt"), "a"}}, error, {at("stale.txt"), at("absent.txt")}, &removed));
  EXPECT_EQ(removed, std::vector<std::string>{at("stale.txt")});
  EXPECT_EQ(entries(), (std::set<std::string>{"a.txt"}));
}

}  // namespace
}  // namespace lotvista
