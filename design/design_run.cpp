#include "design/design_run.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "design/batch_files.h"
#include "design/design_report.h"
#include "design/design_request.h"
#include "design/plan_search.h"
#include "design/requirement_change.h"
#include "platform/utf8_text.h"
#include "platform/whole_files.h"

namespace lotvista::design {
namespace {

const char* const kProgram = "lotvista-design";
const char* const kVersion = "lotvista-design 1.0.0";

std::string usage() {
  return "Usage: lotvista-design --aql PCT --ltpd PCT [OPTIONS]\n"
         "Finds the smallest one-, two- and three-stage trinomial sampling plans that\n"
         "lotvista accepts and that meet the producer's point (lots at the AQL accepted\n"
         "with at least 100 - alpha percent) and the consumer's point (lots at the LTPD\n"
         "accepted with at most beta percent).\n"
         "\n"
         "Requirements (percentages of incoming total nonconformance):\n"
         "  --aql PCT          acceptable quality level, above 0 (required)\n"
         "  --ltpd PCT         lot tolerance percent defective, above the AQL and below\n"
         "                     100 (required)\n"
         "  --alpha PCT        producer's risk, strictly between 0 and 100 (default 5)\n"
         "  --beta PCT         consumer's risk, strictly between 0 and 100 (default 10)\n"
         "\n"
         "Lots and inspection:\n"
         "  --major PCT        share of the nonconforming units that are major, 0 to 100\n"
         "                     (default 0)\n"
         "  --efficiency PCT   testing efficiency, 10 to 100 (default 100)\n"
         "\n"
         "Plans:\n"
         "  --stages LIST      the families to design, of 1, 2 and 3 (default 1,2,3)\n"
         "  --equal-stages     two stages: the second sample as large as the first\n"
         "\n"
         "Output:\n"
         "  -o BASE            also write BASE-1.in, BASE-2.in, BASE-3.in, batch files\n"
         "                     that lotvista runs as they are (BASE: at most 6 characters,\n"
         "                     no '.' or blank)\n"
         "  --tsv              the table tab-separated, with one header line\n"
         "  --help             show this help and exit\n"
         "  --version          show the version and exit\n"
         "\n"
         "Options with a value take it as the next argument or after '=' (--aql=1).\n"
         "\n"
         "Exit status: 0 done (a plan was found), 1 when no family has one or an\n"
         "output cannot be written, 2 when the command line is refused.\n";
}

const char* family_words(int stages) {
  if (stages == 1) return "one stage";
  if (stages == 2) return "two stages";
  return "three stages";
}

// On a terminal, at most a few times a second: the family and how far it is.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, bool shown) : err_(err), shown_(shown) {}
  Progress callback() {
    if (!shown_) return {};
    return [this](int stages, int first, int bound) {
      const auto now = std::chrono::steady_clock::now();
      if (now - last_ < std::chrono::milliseconds(200)) return;
      last_ = now;
      char text[128];
      std::snprintf(text, sizeof text, "\r%s: first sample of %d units, up to %d   ", family_words(stages), first,
                    bound);
      err_ << text << std::flush;
      written_ = true;
    };
  }
  void clear() {
    if (written_) err_ << "\r" << std::string(60, ' ') << "\r" << std::flush;
    written_ = false;
  }

 private:
  std::ostream& err_;
  bool shown_;
  bool written_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace

int run_design(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool progress) {
  DesignRequest request;
  try {
    request = parse_design_arguments(arguments);
  } catch (const UsageError& e) {
    return refuse(err, kProgram, e.what());
  }
  if (request.action == DesignRequest::Action::help) return show(out, err, kProgram, usage());
  if (request.action == DesignRequest::Action::version) return show(out, err, kProgram, std::string(kVersion) + "\n");
  ProgressLine line(err, progress);
  std::vector<FamilyResult> results;
  for (int stages : request.stages) {
    results.push_back(search_family(stages, request.problem, {}, line.callback()));
    if (!results.back().plan) results.back().change = change_text(requirement_changes(stages, request.problem));
    line.clear();
  }
  // Every family searched leaves its batch file as this run found it: written
  // when it has a plan, removed when an earlier run left one and this run has none.
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> stale;
  bool any = false;
  for (const FamilyResult& result : results) {
    any = any || result.plan.has_value();
    if (request.base.empty()) continue;
    const std::string name = request.base + "-" + std::to_string(result.stages);
    if (result.plan)
      files.push_back({name + ".in", batch_file_text(name, request.problem, result.plan->plan)});
    else
      stale.push_back(name + ".in");
  }
  if (!request.base.empty()) {
    std::string error;
    std::vector<std::string> removed;
    if (!write_whole_files(files, error, stale, &removed)) return fail(err, kProgram, error);
    for (const auto& file : files) err << kProgram << ": wrote " << printable(file.first) << "\n";
    for (const std::string& name : removed)
      err << kProgram << ": removed " << printable(name) << ", left by an earlier run: this run found no plan for it\n";
  }
  const std::string table =
      request.tab_separated ? report_tab_separated(results) : report_for_people(request.problem, results);
  if (!write_out(out, table)) return fail(err, kProgram, "cannot write the table to standard output");
  return any ? EXIT_DONE : EXIT_NOT_DONE;
}

}  // namespace lotvista::design
