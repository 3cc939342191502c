/*
 * Leads one dialog from the banner to the exit status, with a single Session handed to each phase.
 * The choice of input and output comes first, then the plan, its summary, the step loop and the
 * end line. An unread batch file or a results file fault does not cut this short: both are
 * gathered at the end into one text, and whether that text is empty decides the status.
 */
#include "dialog/run.h"

#include "platform/utf8_text.h"

#include "dialog/input_output_selection.h"
#include "dialog/plan_entry.h"
#include "dialog/session.h"
#include "dialog/step_loop.h"
#include "report/plan_summary.h"

namespace lotvista {
namespace {

void write_banner(Session& s) {
  s.say("\n\n*** One, Two, or Three Stage TRINOMIAL Acceptance ***");
  s.say("\n    Sampling in which the Observance of a Single");
  s.say("\n    Major Nonconformance implies Lot Rejection.\n");
  s.say("\n             LotVista.EXE...Version 9402\n");
  s.say("\n         A Quality Assurance Training Tool:");
  s.say("\n  Operating characteristics of trinomial acceptance sampling plans");
  s.say("\n\n      for courses in statistical quality control.\n\n");
}

}  // namespace

int run_lotvista(const Platform& platform) {
  Session session(platform);
  write_banner(session);
  if (!select_input_and_output(session)) {
    session.say("\n");  // standard input ended before K or B
    session.console.flush();
    return 0;
  }
  const SamplingPlan plan = enter_sampling_plan(session);
  write_plan_summary(plan, session.console, session.results);
  // Read from standard input even when the answers come from a batch file; the character itself is
  // dropped.
  read_console_char(session.standard_input);
  run_step_loop(session, plan);
  session.results.write_end_line();
  session.results.close();
  session.console.flush();
  std::string said;
  if (!session.unread_batch_file.empty())
    said += "lotvista: the batch input file " + printable(session.unread_batch_file) + " " +
            session.unread_batch_why + " the plan and every other answer came from standard input, not from it\n";
  // Asked for only after close() and the console flush, so the dialog's last text is out before
  // any error text.
  const std::string fault = session.results.fault();
  if (!fault.empty())
    said += "lotvista: the results file was not written: " + printable(fault) +
            "; a file of that name from before is as it was\n";
  if (said.empty()) return 0;
  // Without an error stream the text is lost, but the status is still 1.
  if (platform.errors != nullptr) {
    platform.errors->write(said);
    platform.errors->flush();
  }
  return 1;
}

}  // namespace lotvista
