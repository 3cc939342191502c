/*
 * Carries one run from its arguments to an exit status. run_design parses, answers help and
 * version itself, and otherwise hands over to smallest_asn or least_total_inspection. Both follow
 * the same steps: search the families in parallel, close the progress display, build the batch
 * file texts, then let finish write the files and the table. The search threads share one
 * ProgressLine, guarded by its mutex, while each stores its result in a slot of its own. The table
 * goes to `out`; errors and notes about files go to `err`.
 */
#include "design/design_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

#include "design/batch_files.h"
#include "design/design_report.h"
#include "design/design_request.h"
#include "design/inspection_report.h"
#include "design/search/least_inspection.h"
#include "design/search/plan_search.h"
#include "design/requirement_change.h"
#include "engine/plan_rules.h"
#include "platform/parallel.h"
#include "platform/utf8_text.h"

namespace lotvista::design {
namespace {

const char* const kProgram = "lotvista-design";
const char* const kVersion = "lotvista-design 1.0.0";

// The limits quoted here are plain text and enforce nothing, so they must be changed together with
// the parser: the 10 to 100 of --efficiency, for example, is checked in parse_design_arguments.
std::string usage() {
  return "Usage: lotvista-design --aql PCT --ltpd PCT [OPTIONS]\n"
         "       lotvista-design --least-inspection --lot N --average PCT --ltpd PCT [OPTIONS]\n"
         "       lotvista-design --aoql PCT --lot N --average PCT [OPTIONS]\n"
         "Finds the smallest one-, two- and three-stage trinomial sampling plans that\n"
         "lotvista accepts and that meet the producer's point (lots at the AQL accepted\n"
         "with at least 100 - alpha percent) and the consumer's point (lots at the LTPD\n"
         "accepted with at most beta percent); or, for lots of N units under rectifying\n"
         "inspection, the plans of least average total inspection (ATI) at the process\n"
         "average under the consumer's point or an AOQL.\n"
         "\n"
         "Requirements (percentages of incoming total nonconformance):\n"
         "  --aql PCT          acceptable quality level, above 0 (required for the\n"
         "                     smallest plans)\n"
         "  --ltpd PCT         lot tolerance percent defective, above the AQL (or the\n"
         "                     average) and below 100\n"
         "  --alpha PCT        producer's risk, strictly between 0 and 100 (default 5)\n"
         "  --beta PCT         consumer's risk, strictly between 0 and 100 (default 10)\n"
         "\n"
         "Lots and inspection:\n"
         "  --major PCT        share of the nonconforming units that are major, 0 to 100\n"
         "                     (default 0)\n"
         "  --efficiency PCT   testing efficiency, 10 to 100 (default 100)\n"
         "  --lot N            units per lot, 2 to 1000000000: no plan takes more; the table\n"
         "                     adds each plan's AOQL, where it is reached, and its ATI\n"
         "                     at the AQL\n"
         "  --finite           the smallest plans for one isolated lot of --lot N units,\n"
         "                     sampled without replacement (type A): acceptance and ASN\n"
         "                     are the lot's, not the steady process's\n"
         "\n"
         "Least total inspection (needs --lot and --average):\n"
         "  --average PCT      the process average, the incoming quality expected in\n"
         "                     normal production, below the LTPD or the AOQL\n"
         "  --least-inspection the smallest ATI at the average among the plans that meet\n"
         "                     the consumer's point (no producer's point)\n"
         "  --aoql PCT         the smallest ATI at the average among the plans whose AOQ\n"
         "                     is nowhere above PCT, in place of the consumer's point\n"
         "                     (at 100% efficiency)\n"
         "\n"
         "Plans:\n"
         "  --stages LIST      the families to design, of 1, 2 and 3 (default 1,2,3)\n"
         "  --equal-stages     two stages: the second sample as large as the first\n"
         "                     (smallest plans only)\n"
         "\n"
         "Output:\n"
         "  -o BASE            also write BASE-1.in, BASE-2.in, BASE-3.in, batch files\n"
         "                     that lotvista runs as they are (BASE: at most 6 characters,\n"
         "                     no '.' or blank; DIR/BASE in an existing folder)\n"
         "  --curtail RULE     beside each plan's ASN at the AQL its curtailed ASN: stage\n"
         "                     (a further stage is not taken once acceptance is\n"
         "                     impossible), reject (unit by unit on rejection) or full\n"
         "                     (both ways, where no unit can be major); the plans stay the\n"
         "                     smallest by the full ASN\n"
         "  --tsv              the table tab-separated, with one header line and every\n"
         "                     column\n"
         "  --wide             every column in the table, not only those that fit 100\n"
         "                     characters (ASN at the LTPD, largest sample, ...)\n"
         "  --jobs N           search up to N families at once, each on a thread of its\n"
         "                     own (default: the machine's cores); the plans are the same\n"
         "  --help             show this help and exit\n"
         "  --version          show the version and exit\n"
         "\n"
         "Options with a value take it as the next argument or after '=' (--aql=1).\n"
         "\n"
         "Exit status: 0 done (a plan was found), 1 when no family has one or an\n"
         "output cannot be written, 2 when the command line is refused.\n";
}

// Any number other than 1 or 2 reads as three stages; stage_list lets only 1 to 3 through.
const char* family_words(int stages) {
  if (stages == 1) return "one stage";
  if (stages == 2) return "two stages";
  return "three stages";
}

// How far each family's search is. On a terminal (`live`), at most a few times a
// second: the family, its first sample and the best plan's figure so far, on one
// line that is cleared at the end. Elsewhere, one line at the end for each
// family that took more than a second, with how far it went.
class ProgressLine {
 public:
  // Only the pointer and the reference are kept, so both streams must outlive this object. A null
  // `live` selects the summary at the end.
  ProgressLine(std::ostream* live, std::ostream& err) : live_(live), err_(err) {}
  // `what` follows the family's words: what the search is for; `figure` names
  // the best plan's figure ("ASN", "ATI").
  Progress callback(const char* what, const char* figure) {
    // The callback holds `this` and the two bare pointers, so this object and both strings must
    // outlast the search; the callers here pass literals.
    return [this, what, figure](const SearchProgress& at) {
      const WorkLock hold(mutex_);
      Family& family = families_[at.stages];
      // Noted before the early return below, because finish needs it exactly when there is no live
      // line. The maximum is kept since the search for a change reports to the same family and may
      // start again from small samples.
      family.largest_first = std::max(family.largest_first, at.first_sample);
      if (live_ == nullptr) return;
      const auto now = std::chrono::steady_clock::now();
      // The time of the last display is shared by all families, so the line changes at most five
      // times a second in total, and a report that comes sooner is not shown.
      if (now - shown_ < std::chrono::milliseconds(200)) return;
      shown_ = now;
      // Stays empty until the search has a plan, which leaves the figure out of the line.
      char best[48] = "";
      if (at.best) std::snprintf(best, sizeof best, ", best %s %.2f", figure, *at.best);
      char text[160];
      // The carriage return writes over the previous text, and the three trailing blanks cover the
      // tail of one that was up to three characters longer.
      std::snprintf(text, sizeof text, "\r%s%s: first sample of %d units, up to %d%s   ", family_words(at.stages),
                    what, at.first_sample, at.last_first_sample, best);
      *live_ << text << std::flush;
      written_ = true;
    };
  }
  // Around each family's search (and its search for a change).
  void start(int stages) {
    // Has to come before end for the same family, which measures from the time stored here.
    const WorkLock hold(mutex_);
    families_[stages].started = std::chrono::steady_clock::now();
  }
  void end(int stages) {
    const WorkLock hold(mutex_);
    Family& family = families_[stages];
    family.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - family.started).count();
  }
  // Clears the live line, or writes the line of each slow family.
  void finish() {
    const WorkLock hold(mutex_);
    if (live_ != nullptr) {
      // Blanks 100 columns, so a longer progress text would leave its tail on the screen. Nothing
      // is cleared when no report was ever shown.
      if (written_) *live_ << "\r" << std::string(100, ' ') << "\r" << std::flush;
      written_ = false;
      return;
    }
    // Families that were not searched keep 0 seconds and are passed over with the quick ones.
    for (int stages = 1; stages <= 3; ++stages) {
      const Family& family = families_[stages];
      if (family.seconds <= 1.0) continue;
      char text[160];
      std::snprintf(text, sizeof text, "%s: %s took %.1f s, searching first samples up to %d units\n", kProgram,
                    family_words(stages), family.seconds, family.largest_first);
      err_ << text;
    }
  }

 private:
  struct Family {
    std::chrono::steady_clock::time_point started{};
    double seconds = 0;
    int largest_first = 0;  // the largest first sample searched
  };
  std::ostream* live_;
  std::ostream& err_;
  // Indexed directly by the number of stages, 1 to 3; element 0 has no family.
  Family families_[4];
  bool written_ = false;
  std::chrono::steady_clock::time_point shown_{};
  // Held by each method that touches the families, the display time or the live stream, since
  // callbacks arrive from several search threads.
  WorkMutex mutex_;
};

// Every family searched leaves its batch file as this run found it: written
// when it has a plan, removed when an earlier run left one and this run has none.
// `texts` holds each family's file, or nothing when it has no plan.
int write_batch_files(const std::string& base, const std::vector<std::pair<int, std::optional<std::string>>>& texts,
                      OutputFiles& output, std::ostream& err) {
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> stale;
  // Only families of this run appear in `texts`. With --stages 2 and the base LOT, LOT-2.in is
  // written or listed as stale, while LOT-1.in and LOT-3.in are left alone.
  for (const auto& [stages, text] : texts) {
    const std::string name = base + "-" + std::to_string(stages) + ".in";
    if (text)
      files.push_back({name, *text});
    else
      stale.push_back(name);
  }
  std::string error;
  std::vector<std::string> removed;
  // The new files and the stale names go in one call. On failure the function returns before any
  // note is printed.
  if (!output.write(files, error, stale, &removed)) return fail(err, kProgram, error);
  for (const auto& file : files) err << kProgram << ": wrote " << printable(file.first) << "\n";
  // Reports the names handed back in `removed`, not the whole stale list, since a stale name may
  // have had no file behind it.
  for (const std::string& name : removed)
    err << kProgram << ": removed " << printable(name) << ", left by an earlier run: this run found no plan for it\n";
  return EXIT_DONE;
}

using BatchTexts = std::vector<std::pair<int, std::optional<std::string>>>;

// Each family's batch file text, or nothing where it has no plan or the console
// would not keep its plan (the table says why).
template <class Result, class Text, class Plan>
BatchTexts batch_texts(const DesignRequest& request, const std::vector<Result>& results, double efficiency,
                       const Text& text, const Plan& plan_of) {
  // Serves both designs, whose result types differ: `text` writes the file for a plan and
  // `plan_of` reaches the sampling plan inside it.
  BatchTexts texts;
  for (const Result& result : results) {
    // The results file's name, without the folder of -o.
    const std::string name = base_without_folder(request.base) + "-" + std::to_string(result.stages);
    // The order matters: the plan is dereferenced only once it is known to exist.
    const bool kept = result.plan && console_keeps(plan_of(*result.plan), efficiency);
    // A family without a text still gets an entry, because that empty entry is what makes
    // write_batch_files list its old file for removal.
    texts.push_back({result.stages, kept ? std::optional<std::string>(text(name, *result.plan)) : std::nullopt});
  }
  return texts;
}

// The batch files asked for, then the table; done when a family has a plan.
template <class Result>
int finish(const DesignRequest& request, const std::vector<Result>& results, const BatchTexts& texts,
           const std::string& table, OutputFiles& files, std::ostream& out, std::ostream& err) {
  // The files come before the table, so when they cannot be written the run ends without printing
  // one.
  if (!request.base.empty() && write_batch_files(request.base, texts, files, err) != EXIT_DONE) return EXIT_NOT_DONE;
  // A failure here does not undo the batch files, which have been written by now.
  if (!write_out(out, table)) return fail(err, kProgram, "cannot write the table to standard output");
  // One family with a plan is enough for success. A plan that the console would not keep counts as
  // well, though it has no batch file.
  const bool any = std::any_of(results.begin(), results.end(), [](const Result& r) { return r.plan.has_value(); });
  return any ? EXIT_DONE : EXIT_NOT_DONE;
}

int smallest_asn(const DesignRequest& request, OutputFiles& files, std::ostream& out, std::ostream& err,
                 ProgressLine& line) {
  // Sized before the threads start, so each writes only its own element and no lock is needed. The
  // table keeps the order of request.stages whichever search ends first.
  std::vector<FamilyResult> results(request.stages.size());
  for_each_in_parallel(results.size(), request.jobs, [&](std::size_t k) {
    const int stages = request.stages[k];
    line.start(stages);
    results[k] = search_family(stages, request.problem, {}, line.callback("", "ASN"));
    // A family without a plan is searched a second time for a change of requirement that would
    // give one. This runs between start and end, so its time counts towards the family's.
    if (!results[k].plan)
      results[k].change =
          change_text(requirement_changes(stages, request.problem, {}, line.callback(", nearest change", "ASN")));
    line.end(stages);
  });
  // Called once the searches have returned and before anything else is written, so the notes and
  // the table do not land on the live line.
  line.finish();
  // Built even without -o; finish looks at them only when a base was given.
  const BatchTexts texts = batch_texts(
      request, results, request.problem.efficiency,
      [&](const std::string& name, const DesignedPlan& plan) { return batch_file_text(name, request.problem, plan); },
      [](const DesignedPlan& plan) { return plan.plan; });
  return finish(request, results, texts,
                request.tab_separated ? report_tab_separated(request.problem, results, request.curtail)
                                      : report_for_people(request.problem, results, request.wide, request.curtail),
                files, out, err);
}

int least_total_inspection(const DesignRequest& request, OutputFiles& files, std::ostream& out, std::ostream& err,
                           ProgressLine& line) {
  // One slot per family, as in smallest_asn.
  std::vector<InspectionResult> results(request.stages.size());
  for_each_in_parallel(results.size(), request.jobs, [&](std::size_t k) {
    const int stages = request.stages[k];
    line.start(stages);
    results[k] = least_inspection(stages, request.inspection, {}, line.callback("", "ATI"));
    // The search for a change also needs a lot of at least two units per stage: with a lot of 5 it
    // can run for two stages (4) but not for three (6), and the change then stays as the search
    // left it.
    if (!results[k].plan && request.inspection.lot >= 2 * stages)
      results[k].change = inspection_change(stages, request.inspection, line.callback(", nearest change", "ATI"));
    line.end(stages);
  });
  line.finish();
  const BatchTexts texts = batch_texts(
      request, results, request.inspection.efficiency,
      [&](const std::string& name, const InspectedPlan& plan) {
        // The whole inspected plan is passed, not just its counts, because the remarks quote its
        // ATI and AOQL.
        return inspection_batch_file_text(name, request.inspection, plan);
      },
      [](const InspectedPlan& plan) { return plan.scored.plan; });
  return finish(request, results, texts,
                request.tab_separated ? inspection_report_tab_separated(request.inspection, results)
                                      : inspection_report_for_people(request.inspection, results, request.wide),
                files, out, err);
}

}  // namespace

int run_design(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               std::ostream* progress, OutputFiles& files) {
  DesignRequest request;
  // Only the parsing is covered: a UsageError becomes a refusal here, while an exception from a
  // search or a report would leave run_design.
  try {
    request = parse_design_arguments(arguments);
  } catch (const UsageError& e) {
    return refuse(err, kProgram, e.what());
  }
  if (request.action == DesignRequest::Action::help) return show(out, err, kProgram, usage());
  if (request.action == DesignRequest::Action::version) return show(out, err, kProgram, std::string(kVersion) + "\n");
  // Comes after help and version, which therefore print no warning, and before the searches, so it
  // appears ahead of a long wait.
  warn(err, kProgram, proportion_warning(arguments, {"--aql", "--ltpd", "--average", "--aoql"}, {"--alpha", "--beta"}));
  // Zero can only mean that --jobs was not given. It is replaced here because both designs pass
  // the number straight on to for_each_in_parallel.
  if (request.jobs == 0) request.jobs = machine_cores();
  // Lives until the chosen design returns, as the callbacks it hands out point back to it.
  ProgressLine line(progress, err);
  if (request.goal == DesignRequest::Goal::least_inspection) return least_total_inspection(request, files, out, err, line);
  return smallest_asn(request, files, out, err, line);
}

}  // namespace lotvista::design
