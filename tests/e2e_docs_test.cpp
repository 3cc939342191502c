// The commands the README and the man pages show, run as a reader would run
// them: every one ends as documented. The README's run from a copy of the top
// folder whose out/release holds the programs under test; the man pages' with
// the programs on PATH, beside the example results files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/companion_runs.h"

namespace lotvista {
namespace {

using namespace testing;

const std::string kSource = LOTVISTA_SOURCE_DIR;
const std::string kPrograms = fs::path(LOTVISTA_BINARY).parent_path().string();

// The README's indented blocks that run one of the programs.
std::vector<std::string> readme_commands() {
  std::vector<std::string> blocks;
  std::string block;
  const std::string text = read_file(kSource + "/README.md") + "\n";
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.rfind("    ", 0) == 0) {
      block += line.substr(4) + "\n";
      continue;
    }
    if (!line.empty() || start >= text.size()) {
      if (block.rfind("out/release/lotvista", 0) == 0 ||
          block.find(" out/release/lotvista") != std::string::npos ||
          block.find("../out/release/lotvista") != std::string::npos)
        blocks.push_back(block);
      block.clear();
    }
  }
  return blocks;
}

// The man pages' .nf ... .fi blocks, with roff's escapes read back.
std::vector<std::string> man_page_commands(const std::string& page) {
  std::vector<std::string> blocks;
  const std::string text = read_file(kSource + "/man/" + page);
  for (std::size_t at = text.find("\n.nf\n"); at != std::string::npos; at = text.find("\n.nf\n", at + 1)) {
    const std::size_t end = text.find("\n.fi\n", at);
    std::string block = text.substr(at + 5, end - at - 5) + "\n";
    for (std::size_t k = 0; (k = block.find('\\', k)) != std::string::npos; ++k) {
      if (block.compare(k, 2, "\\-") == 0)
        block.replace(k, 2, "-");
      else if (block.compare(k, 2, "\\e") == 0)
        block.replace(k, 2, "\\");
    }
    blocks.push_back(block);
  }
  return blocks;
}

struct Outcome {
  int status;
  std::string out;
};

Outcome run_block(const std::string& folder, const std::string& block, const std::string& path) {
  const std::string script = folder + "/../block.sh";
  std::ofstream(script) << "set -e -o pipefail\n" << block;
  const std::string command =
      "cd '" + folder + "' && PATH='" + path + "' bash '" + script + "' >'" + folder + "/../block.out' 2>&1";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(folder + "/../block.out")};
}

// A block ends with status 0, or 1 where it asks lotvista-design for a plan that
// does not exist, as the text around it says.
void expect_documented_end(const Outcome& outcome, const std::string& block) {
  if (outcome.status == 1 && block.find("lotvista-design") != std::string::npos) {
    EXPECT_NE(outcome.out.find("no plan:"), std::string::npos) << block << outcome.out;
    return;
  }
  EXPECT_EQ(outcome.status, 0) << block << outcome.out;
}

TEST(Docs, EveryReadmeCommandRuns) {
  ScratchDirectory dir;
  const std::string top = dir.path() + "/work";
  fs::create_directories(top + "/examples");
  fs::create_directories(top + "/out");
  for (const char* example : {"plan80.in", "one125.in"})
    fs::copy_file(kSource + "/examples/" + example, top + "/examples/" + example);
  fs::create_directory_symlink(kPrograms, top + "/out/release");
  const std::vector<std::string> blocks = readme_commands();
  ASSERT_GE(blocks.size(), 6u);
  for (const std::string& block : blocks)
    expect_documented_end(run_block(top, block, std::getenv("PATH")), block);
  for (const char* made : {"examples/plan80.csv", "examples/plan80.svg", "oc.svg", "compare.svg",
                           "lots/lot-3.in", "lots/compare.svg", "keyed.csv", "lesson/standard.svg"})
    EXPECT_TRUE(fs::exists(top + "/" + made)) << made;
}

TEST(Docs, EveryManPageExampleRuns) {
  ScratchDirectory dir;
  const std::string work = dir.path() + "/work";
  for (const char* example : {"plan80.in", "one125.in"})
    fs::copy_file(kSource + "/examples/" + example, work + "/" + example);
  const std::string path = kPrograms + ":" + std::getenv("PATH");
  ASSERT_EQ(run_block(work, "printf 'B\\none125\\n\\n' | lotvista >/dev/null\n", path).status, 0);
  std::size_t count = 0;
  for (const char* page : {"lotvista.1", "lotvista-design.1", "lotvista-chart.1", "lotvista-standard.1"}) {
    for (const std::string& block : man_page_commands(page)) {
      expect_documented_end(run_block(work, block, path), block);
      ++count;
    }
  }
  EXPECT_GE(count, 4u);
  for (const char* made :
       {"plan80.csv", "keyed.csv", "lot-2.csv", "compare.svg", "oc.svg", "close.svg", "j-nd.csv"})
    EXPECT_TRUE(fs::exists(work + "/" + made)) << made;
}

}  // namespace
}  // namespace lotvista
