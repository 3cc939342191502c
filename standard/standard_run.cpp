/*
 * Carries one run from the arguments to the exit status. The parsed request gives the code letter,
 * the letter gives the plans' figures, and with --scheme those give the scheme tables. The texts
 * of the drawing and the batch files are made in memory, then handed over for writing in one call,
 * and the table is printed last. Notes and errors go to `err`, so `out` carries the table, or the
 * help or version text.
 */
#include "standard/standard_run.h"

#include <utility>

#include "platform/command_line.h"
#include "platform/utf8_text.h"
#include "standard/standard_batch_files.h"
#include "standard/standard_chart.h"
#include "standard/standard_plan_figures.h"
#include "standard/standard_report.h"
#include "standard/standard_scheme.h"

namespace lotvista::standard {
namespace {

// Handed to each helper that reports a message or shows a text, and put before the notes on
// written files.
const char* const kProgram = "lotvista-standard";
const char* const kVersion = "lotvista-standard 1.0.0";

// The defaults and limits in this text are typed by hand, so a change to StandardRequest's initial
// values (alpha 5, beta 10, efficiency 100) or to the option table must be repeated here.
std::string usage() {
  return "Usage: lotvista-standard --lot N --aql AQL [OPTIONS]\n"
         "Looks up the sample size code letter of a lot and the standard's single and\n"
         "double plans for an AQL at normal, tightened and reduced inspection, and shows\n"
         "what each does as a trinomial plan of lotvista: lots at the AQL accepted, and\n"
         "the producer's, indifference and consumer's qualities.\n"
         "\n"
         "The lot and the tables:\n"
         "  --lot N            units per lot, 2 to 1000000000 (required)\n"
         "  --aql AQL          one of the standard's AQLs, 0.010 to 1000 (required)\n"
         "  --level LEVEL      inspection level: S1, S2, S3, S4, I, II or III, in either\n"
         "                     case, the special levels also as S-1 ... S-4 (default II)\n"
         "  --severity LIST    of normal, tightened and reduced (default all three)\n"
         "  --sampling LIST    of single, double and multiple (default single,double)\n"
         "\n"
         "The plans as trinomial plans:\n"
         "  --alpha PCT        producer's risk: the producer's quality is where the yield\n"
         "                     falls to 100 - PCT, strictly between 0 and 100 (default 5)\n"
         "  --beta PCT         consumer's risk: the consumer's quality is where it falls\n"
         "                     to PCT, strictly between 0 and 100 (default 10)\n"
         "  --major PCT        share of the nonconforming units that are major, 0 to 100\n"
         "                     (default 0); one major unit rejects the lot at every stage\n"
         "  --efficiency PCT   testing efficiency, 10 to 100 (default 100)\n"
         "\n"
         "The switching scheme:\n"
         "  --scheme           in place of the plans' table, what the standard's switching\n"
         "                     rules do to a stream of lots of N units, for each sampling:\n"
         "                     lots accepted, units sampled, shares at each severity, AOQ\n"
         "                     and ATI, and lots until inspection stops (see the man page)\n"
         "  --no-reduced       normal and tightened inspection only\n"
         "  --percentages LIST incoming percentages, 0 to 100 (default those of the normal\n"
         "                     plan's batch file)\n"
         "\n"
         "Output:\n"
         "  -o BASE            also write BASE-ns.in, BASE-nd.in, ... (n, t, r for the\n"
         "                     severity, s, d for the sampling), batch files that lotvista\n"
         "                     runs as they are (BASE: at most 5 characters, no '.' or blank;\n"
         "                     DIR/BASE in an existing folder)\n"
         "  --chart OUT.svg    also draw the plans' OC and ASN curves (with --scheme the\n"
         "                     scheme's OC beside the plans' and the lots at each\n"
         "                     severity) into OUT.svg\n"
         "  --width PX         with --chart: draw it PX wide, 320 to 2400 (default 900),\n"
         "                     the text at its usual size, the legend under the plot\n"
         "                     below 640\n"
         "  --finite           beside each plan's figures, those for one isolated lot of\n"
         "                     --lot N units, sampled without replacement (type A)\n"
         "  --curtail RULE     add the ASN at the AQL in full and curtailed: stage (a\n"
         "                     further stage is not taken once acceptance is\n"
         "                     impossible), reject (unit by unit on rejection) or full\n"
         "                     (both ways, where no unit can be major)\n"
         "  --tsv              the table tab-separated, with one header line and every\n"
         "                     column\n"
         "  --wide             every column in the table, not only those that fit 100\n"
         "                     characters (lotvista's plan, the producer's quality, ...)\n"
         "  --help             show this help and exit\n"
         "  --version          show the version and exit\n"
         "\n"
         "Options with a value take it as the next argument or after '=' (--aql=1.0).\n"
         "\n"
         "Exit status: 0 done, 1 when an output cannot be written, 2 when the command\n"
         "line is refused.\n";
}

}  // namespace

// The streams and the file writer come from the caller, so the function opens nothing itself. It
// returns early at the first failure, and what was written before that stays written.
int run_standard(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, OutputFiles& output) {
  // Declared outside the try block because the rest of the function reads it.
  StandardRequest request;
  try {
    request = parse_standard_arguments(arguments);
  } catch (const UsageError& e) {
    // A refused command line ends the run before any table is looked up or any file written; the
    // exception's text becomes the message.
    return refuse(err, kProgram, e.what());
  }
  // Help and version must leave before the lookups: their request may still hold lot 0 and an
  // empty AQL, which the parser lets pass only for them.
  if (request.action == StandardRequest::Action::help) return show(out, err, kProgram, usage());
  if (request.action == StandardRequest::Action::version)
    return show(out, err, kProgram, std::string(kVersion) + "\n");
  // The AQL is one of the standard's columns, 0.010 to 1000: below 1 is common.
  warn(err, kProgram, proportion_warning(arguments, {}, {"--alpha", "--beta"}));
  // The letter depends on the lot and the level alone; the AQL comes in with the request in the
  // next step.
  const std::string letter = tables::code_letter(request.lot, request.level);
  // From here on the vector must neither change nor go away: the scheme tables keep pointers to
  // its elements, and the drawing and the printed tables read them through those pointers.
  const std::vector<PlanFigures> plans = figure_plans(request, letter);
  // Without --scheme the list is empty and nothing below reads it. The empty vector is spelled out
  // because both arms of the conditional need one type.
  const std::vector<SchemeTable> schemes =
      request.scheme ? scheme_tables(request, plans) : std::vector<SchemeTable>{};
  // Pairs of file name and complete text. Collecting them first means that a failure while making
  // a later text leaves no earlier file written.
  std::vector<std::pair<std::string, std::string>> files;
  if (!request.chart.empty())
    files.push_back({request.chart, request.scheme ? scheme_chart(request, letter, schemes)
                                                   : plans_chart(request, letter, plans)});
  // This does not depend on --scheme: with both options the batch files are still those of the
  // single plans, beside the scheme's table.
  if (!request.base.empty()) {
    // One file for each plan that passes the test below, so a run may write fewer files than there
    // are plans, or none.
    for (const PlanFigures& plan : plans) {
      // No plan for the console program to run, or none it would keep (the table says why).
      if (plan.full_inspection || !plan.plan || !plan.console_change.empty()) continue;
      // The file goes into the folder of -o; the results file it names, into the
      // folder lotvista runs in.
      const std::string path = batch_base_name(request.base, plan);
      // With -o out/lot the normal single plan gives the path out/lot-ns: the file is
      // out/lot-ns.in, while the text inside is given the bare lot-ns.
      files.push_back({path + ".in", batch_file_text(base_without_folder(path), request, letter, plan)});
    }
  }
  // Without --chart and -o, or when every plan was passed over, the writer is not called at all.
  if (!files.empty()) {
    std::string error;
    // A failure ends the run before the table is printed, so standard output stays empty and the
    // status tells a calling script that something went wrong.
    if (!output.write(files, error)) return fail(err, kProgram, error);
    // The notes go to the error stream, which keeps a redirected --tsv table free of them.
    for (const auto& file : files) err << kProgram << ": wrote " << printable(file.first) << "\n";
  }
  // The scheme's table takes the place of the plans' table; the two are not printed together.
  // --wide is passed only to the forms for people, so it has no effect with --tsv.
  std::string table;
  if (request.scheme) {
    table = request.tab_separated ? scheme_tab_separated(request, schemes)
                                  : scheme_for_people(request, letter, schemes, request.wide);
  } else {
    table = request.tab_separated ? report_tab_separated(request, letter, plans)
                                  : report_for_people(request, letter, plans, request.wide);
  }
  // By now the files of -o and --chart exist, and they remain when this write fails; only the
  // status and the message report the loss of the table.
  if (!write_out(out, table)) return fail(err, kProgram, "cannot write the table to standard output");
  return EXIT_DONE;
}

}  // namespace lotvista::standard
