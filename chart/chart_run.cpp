/*
 * Carries out one run of lotvista-chart, from the parsed command line to a table on standard
 * output or an SVG file. run_chart answers help and version itself and hands the rest to chart(),
 * which gets the plans from plans_asked, turns them into figures, fixes one top of the percentage
 * axis for them all and then prints rows, risk points or curves, or draws. Trouble with files
 * travels up as a Refusal and an option that does not fit the plan as a UsageError; run_chart
 * turns both into a message and an exit status.
 */
#include "chart/chart_run.h"

#include <iostream>

#include "analysis/plan_analysis.h"
#include "chart/at_rows.h"
#include "chart/chart_request.h"
#include "chart/chart_svg.h"
#include "chart/curve_data.h"
#include "chart/plan_figures.h"
#include "chart/results_reader.h"
#include "chart/risk_table.h"
#include "drawing/panel.h"
#include "chart/row_check.h"
#include "chart/typed_plan.h"
#include "platform/utf8_text.h"

namespace lotvista::chart {
namespace {

// Starts the messages that chart() and plans_asked write to err, and is passed to the platform
// helpers for theirs.
const char* const kProgram = "lotvista-chart";
const char* const kVersion = "lotvista-chart 1.0.0";

// The adjacent literals join into one string, with descriptions lined up at column 17. Limits and
// defaults are typed here by hand, so a change to the parser, to the width that chart() falls back
// on or to the choices in shares_shown has to be repeated in this text.
std::string usage() {
  return "Usage: lotvista-chart RESULTS.csv [-o OUT.svg] [OPTIONS]\n"
         "       lotvista-chart A.csv B.csv ... -o OUT.svg [--major PCT] [OPTIONS]\n"
         "       lotvista-chart RESULTS.csv ... --tsv [OPTIONS]\n"
         "       lotvista-chart RESULTS.csv ... --at PCT,... [OPTIONS]\n"
         "       lotvista-chart --plan n1,a1,r1[,n2,a2,r2[,n3,a3]] [--efficiency PCT]\n"
         "                      -o OUT.svg | --tsv | --curves [OPTIONS]\n"
         "Draws the exact OC curves, the risk points and, for two- and three-stage plans,\n"
         "the average sample number of the plans in LotVista results files as one SVG\n"
         "file; the file's own rows are markers on the curves.\n"
         "\n"
         "Output:\n"
         "  -o OUT.svg     where to write the chart (default: RESULTS with .svg for .csv);\n"
         "                 required with more than one results file\n"
         "  --tsv          print the table of risk points, tab-separated, instead of a\n"
         "                 chart (also --points)\n"
         "  --at PCT,...   print instead, tab-separated, the acceptance and ASN (with\n"
         "                 --lot the AOQ and ATI, with --finite the lot's too) of every\n"
         "                 plan and share at these percentages nonconforming\n"
         "  --at-count D,...  with --lot N --finite: the same at D nonconforming units\n"
         "                 of the lot (0 to N)\n"
         "  --curves       print the curves instead of a chart, tab-separated, one row\n"
         "                 per point drawn: major_share, quality, acceptance, asn, with\n"
         "                 a lot aoq and ati (the columns of --at)\n"
         "\n"
         "A typed plan in place of results files:\n"
         "  --plan LIST    n1,a1,r1 (one stage), n1,a1,r1,n2,a2,r2 (two) or\n"
         "                 n1,a1,r1,n2,a2,r2,n3,a3 (three): the plan lotvista keeps\n"
         "                 from these answers, its limits and replacements applied and\n"
         "                 said on standard error\n"
         "  --efficiency PCT  the typed plan's testing efficiency, as lotvista takes it\n"
         "                 (default 100)\n"
         "\n"
         "What to show:\n"
         "  --major PCT    the share of the nonconforming units that is major, 0 to 100:\n"
         "                 draw that share alone (default: with one file the five\n"
         "                 shares of the results file, with several 0); the file's rows\n"
         "                 are markers for 0, 10, 25, 50 and 100; with --tsv, only\n"
         "                 that share's line (also --share)\n"
         "  --lot N        units per lot, 2 to 1000000000, at least the plan's largest\n"
         "                 number of units: add the average outgoing quality (AOQ,\n"
         "                 with its first peak, the AOQL) and the average total\n"
         "                 inspection (ATI) of lots of N units under rectifying\n"
         "                 inspection; with --tsv, the AOQL and where it is reached\n"
         "  --finite       with --lot: draw the isolated lot of N units, sampled\n"
         "                 without replacement (type A), beside the process (type B,\n"
         "                 dashed); with --tsv, its risk points too\n"
         "  --average PCT  with --lot: the process average, the incoming quality of\n"
         "                 normal production; mark the ATI there on the ATI panel (and\n"
         "                 list it with --tsv)\n"
         "  --curtail RULE curtailed inspection beside the full one: stage (a further\n"
         "                 stage is not taken once acceptance is impossible), reject\n"
         "                 (unit by unit: stop at a major, at the reject number, or once\n"
         "                 acceptance is impossible) or full (reject, and stop once\n"
         "                 acceptance is certain, where no unit can be major); draw the\n"
         "                 curtailed ASN (with --lot the ATI) dashed beside the full one;\n"
         "                 with --tsv, the ASN in full and curtailed at the producer's\n"
         "                 and consumer's qualities; with --at, the curtailed ASN (and\n"
         "                 ATI) after the full one, with --finite the lot's too (only\n"
         "                 with --at or --at-count)\n"
         "  --figure NAME  draw one figure alone, under the plan: oc, asn (plans of two\n"
         "                 or three stages, several files, or with --curtail), aoq or\n"
         "                 ati (with --lot); the table of risk points is left to --tsv\n"
         "  --width PX     with --figure: draw it PX wide, 320 to 2400 (default 900),\n"
         "                 the text at its usual size, the legend under the plot\n"
         "                 below 640\n"
         "  --max PCT      top of the percentage axis, above 0 and at most 100; rows\n"
         "                 beyond it are not drawn (default: where every curve shown\n"
         "                 has fallen to a yield of 2%, rounded up)\n"
         "\n"
         "Risk points and requirements (percentages, strictly between 0 and 100):\n"
         "  --alpha PCT    producer's risk: the producer's quality is where the yield\n"
         "                 falls to 100 - PCT (default 5)\n"
         "  --beta PCT     consumer's risk: the consumer's quality is where it falls to\n"
         "                 PCT (default 10)\n"
         "  --aql PCT      judge each plan: lots at the AQL accepted with at least\n"
         "                 100 - alpha percent\n"
         "  --ltpd PCT     judge each plan: lots at the LTPD accepted with at most beta\n"
         "                 percent\n"
         "\n"
         "  --help         show this help and exit\n"
         "  --version      show the version and exit\n"
         "\n"
         "Options with a value take it as the next argument or after '=' (-o=OUT.svg).\n"
         "After --, every argument is a results file, even one that starts with '-'.\n"
         "\n"
         "Exit status: 0 done, 1 when a results file cannot be read or is not one, or\n"
         "the chart or the table cannot be written, 2 when the command line is refused.\n";
}

// A type of its own beside UsageError, so that run_chart can tell a file that cannot be used from
// a command line that cannot be used and end with the matching status.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The name with .svg in place of a .csv extension, or with .svg added.
std::string default_output(const std::string& input) {
  const std::size_t start = file_name_start(input);
  // The last dot may belong to a directory: in "run.csv/data" it lies before the file name starts,
  // so it is no extension and the result is "run.csv/data.svg".
  const std::size_t dot = input.rfind('.');
  const bool stem = dot != std::string::npos && (start == 0 || dot > start);
  // Compares everything from the last dot on, so the extension must be exactly .csv or .CSV; that
  // is why cutting four characters is right. "a.csv" becomes "a.svg", while "a.txt" and "a.Csv"
  // keep their names and get .svg added.
  if (stem && (input.compare(dot, std::string::npos, ".csv") == 0 || input.compare(dot, std::string::npos, ".CSV") == 0))
    return input.substr(0, input.size() - 4) + ".svg";
  return input + ".svg";
}

// Either returns a whole ResultsData or throws a Refusal that begins with the file's name, so the
// message tells which of several files was at fault.
ResultsData load(ChartFiles& files, const std::string& name) {
  std::string why;
  // The stream belongs to this function and is released on return, also when reading throws.
  const std::unique_ptr<std::istream> in = files.open(name, why);
  if (!in) throw Refusal(name + ": " + why);
  try {
    return read_results(*in);  // reads no further than a results file can reach
  } catch (const ReadError& e) {
    // A line number above 0 is put after the name, as in "a.csv:12: ..."; otherwise the message
    // concerns the file as a whole and the number is left out.
    throw Refusal(name + (e.line() > 0 ? ":" + std::to_string(e.line()) : "") + ": " + e.what());
  }
}

// An explicit share wins over everything. Several files drawn together get the single share 0,
// since side_by_side in the drawing code takes just the first share of each plan; tables, rows and
// curves of several files still cover all the shares of the results file, as does a typed plan.
std::vector<Share> shares_shown(const ChartRequest& request) {
  if (request.share) return {share_of(*request.share)};
  if (request.files.size() > 1 && request.action == ChartRequest::Action::draw) return {share_of(0)};
  return file_shares();
}

// The plans to chart: the results files', or the typed plan as the console
// would keep it, saying so where that is not the plan typed.
std::vector<std::pair<std::string, ResultsData>> plans_asked(const ChartRequest& request, ChartFiles& files,
                                                             std::ostream& err) {
  std::vector<std::pair<std::string, ResultsData>> plans;
  if (request.plan) {
    // The plan may differ from what was typed, so the remarks in said go to err before anything is
    // charted; they do not stop the run.
    const TypedPlan typed = typed_plan(*request.plan, request.plan_counts, request.efficiency);
    for (const std::string& line : typed.said) err << kProgram << ": " << printable(line) << "\n";
    // The typed text serves as the plan's name, in the place where a results file has its file
    // name.
    plans.push_back({*request.plan, typed.data});
  }
  for (const std::string& name : request.files) {
    // Stored before the check, which then looks at the stored copy. A row that disagrees with the
    // plan gives a warning on err, and the plan is charted all the same.
    plans.push_back({name, load(files, name)});
    if (const auto off = first_row_off_the_plan(plans.back().second))
      err << kProgram << ": " << printable(disagreement_message(name, *off)) << "\n";
  }
  return plans;
}

// Does the steps common to every kind of output first, then branches on the action. Each printing
// branch returns, so whatever follows the last of them is for drawing alone.
int chart(const ChartRequest& request, ChartFiles& files, std::ostream& out, std::ostream& err) {
  std::vector<PlanFigures> plans;
  const std::vector<Share> shares = shares_shown(request);
  // The list of plans is a temporary that lives until the loop ends, while the figures are used
  // long after it, so they must hold their own copy of the data and not refer back to it.
  for (const auto& [name, data] : plans_asked(request, files, err)) {
    // A plan may take the whole lot (a 100 % inspection), not more.
    const int units = analysis::largest_sample(data.plan);
    // For a two-stage plan of 80 and 80 units, units is 160: a lot of 160 passes, one of 159 is
    // refused as "1 unit short" and one of 100 as "60 units short".
    if (request.lot && *request.lot < units) {
      const int short_by = units - *request.lot;
      throw UsageError("option --lot: a lot of " + std::to_string(*request.lot) + " units is " +
                       std::to_string(short_by) + (short_by == 1 ? " unit" : " units") + " short of the " +
                       std::to_string(units) + " units the plan of " + name + " may inspect");
    }
    plans.push_back(
        figure_plan(name, data, shares, request.requirements, request.lot, request.average, request.finite));
    // Works on the element just stored, so the curtailed figures are added to the plan they were
    // worked out for.
    if (request.curtail) add_curtailed(plans.back(), *request.curtail);
  }
  // Needs the figures of all plans, because they share one percentage axis, and so cannot move
  // into the loop above. The largest AOQ and the curves depend in turn on this top and have to
  // come after it.
  const double top = chart_top(plans, request.max);
  for (PlanFigures& plan : plans) add_largest_aoq(plan, top);
  if (request.action == ChartRequest::Action::at) {
    // The percentages and the counts of units become one list of qualities, the counts with the
    // help of the lot's size.
    if (!write_out(out, at_text(plans, at_qualities(request.at, request.at_count, request.lot))))
      return fail(err, kProgram, "cannot write the rows to standard output");
    return EXIT_DONE;
  }
  if (request.action == ChartRequest::Action::points) {
    if (!write_out(out, points_text(plans, request.requirements)))
      return fail(err, kProgram, "cannot write the table to standard output");
    return EXIT_DONE;
  }
  if (request.action == ChartRequest::Action::curves) {
    // Curves are worked out here and before drawing, not for the rows or the table of risk points,
    // which are written without them.
    for (PlanFigures& plan : plans) add_curves(plan, top);
    if (!write_out(out, curves_text(plans))) return fail(err, kProgram, "cannot write the curves to standard output");
    return EXIT_DONE;
  }
  // An empty output name is replaced by one made from the first results file, so this needs at
  // least one file whenever no output was given.
  const std::string output = request.output.empty() ? default_output(request.files.front()) : request.output;
  // Compares the output with every input before anything is written. Without this, "-o a.csv"
  // would replace the results with a chart of them.
  for (const std::string& name : request.files) {
    if (files.same_file(name, output))
      throw Refusal(output + ": is the results file " + name + " itself; choose another output name");
  }
  for (PlanFigures& plan : plans) add_curves(plan, top);
  std::string svg;
  if (request.figure.empty()) {
    svg = render_chart(plans, top, request.requirements);
  } else {
    // Without --width the figure is as wide as the page of the full chart.
    const int width = request.width.value_or(static_cast<int>(drawing::PAGE_WIDTH));
    const std::optional<std::string> figure = render_figure(plans, top, request.requirements, request.figure, width);
    if (!figure)
      throw UsageError("option --figure: the plan of " + request.files.front() +
                       " has one stage and so no ASN figure without --curtail; give oc, or aoq or ati with --lot");
    svg = *figure;
  }
  std::string error;
  // The SVG is complete in memory before the output is touched, so a refusal while drawing creates
  // no file.
  if (!files.write(output, svg, error)) throw Refusal(error);
  // The confirmation goes to err, which leaves standard output to the tables.
  err << kProgram << ": wrote " << printable(output) << "\n";
  return EXIT_DONE;
}

}  // namespace

// Parsing has a try block of its own because nothing else may run on a request that was not
// filled. Later errors are caught in the second block, where a Refusal and a UsageError end
// differently.
int run_chart(const std::vector<std::string>& arguments, ChartFiles& files, std::ostream& out, std::ostream& err) {
  ChartRequest request;
  try {
    request = parse_chart_arguments(arguments);
  } catch (const UsageError& e) {
    return refuse(err, kProgram, e.what());
  }
  if (request.action == ChartRequest::Action::help) return show(out, err, kProgram, usage());
  if (request.action == ChartRequest::Action::version) return show(out, err, kProgram, std::string(kVersion) + "\n");
  // Comes after help and version, so those are answered without it. It looks at the arguments as
  // typed, and the run goes on afterwards.
  warn(err, kProgram, proportion_warning(arguments, {"--aql", "--ltpd", "--average"}, {"--alpha", "--beta"}));
  try {
    return chart(request, files, out, err);
  } catch (const Refusal& e) {
    return fail(err, kProgram, e.what());
  } catch (const UsageError& e) {
    // A UsageError from chart() can quote a plan's name, which is a file name or typed text, hence
    // printable().
    return refuse(err, kProgram, printable(e.what()));
  }
}

}  // namespace lotvista::chart
