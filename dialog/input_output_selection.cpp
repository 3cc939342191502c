/*
 * Asks the opening questions of a run and leaves the session with a source of answers and, if one
 * can be created, a results file. The mode and the batch name are read from standard input, but
 * the results name comes from whatever s.input_stream points to, which is the batch file once that
 * has opened. The batch step therefore runs before the results step, and also hands it the default
 * base name. A batch file that cannot be read or a results file that cannot be created does not
 * make the selection fail.
 */
#include "dialog/input_output_selection.h"

#include "dialog/batch_source.h"
#include "dialog/line_parse.h"
#include "platform/format.h"
#include "platform/utf8_text.h"

namespace lotvista {
namespace {

char fold_case(char c) {
  if (c == 'k') return 'K';
  if (c == 'b') return 'B';
  return c;
}

// 'K' or 'B', or '\0' when standard input ends first.
char ask_input_mode(Session& s) {
  s.say("\tWill Parameter Settings be Input via K = Keyboard ? ...or");
  s.say("\n\t                                     B = Batch File ?");
  s.say("\n\n\tPress the   K   or   B   key now --> ");
  char mode = '\0';  // no valid answer
  for (;;) {
    if (!read_console_line(s.standard_input, s.buffer)) return '\0';
    // An empty line leaves mode at the last refused answer, or at NUL, so the question is asked
    // again. Only the first character counts: "batch" selects B, while " K" is refused.
    parse_first_char(s.buffer, mode);
    mode = fold_case(mode);
    if (mode == 'K' || mode == 'B') return mode;
    s.say("\r\tPress either K  or  B  ...Try Again --> ");
  }
}

// Returns the batch base name, the results file's default name.
std::string open_batch_input(Session& s) {
  std::string base = DEFAULT_BASE_NAME;
  s.say(format("\n\n\tSpecify filename of Batch Input File [%s] : ", base.c_str()));
  read_console_line(s.standard_input, s.buffer);
  if (!line_is_empty(s.buffer)) parse_token(s.buffer, base, NAME_LINE_LIMIT);
  base = cut_base_name(base);
  const std::string name = base + ".in";
  s.say(format("\n\tThe Batch Input file is to be: %s\n", name.c_str()));
  std::unique_ptr<ByteSource> file = s.files.open_for_reading(name);
  if (file) {
    auto batch = std::make_unique<BatchSource>(std::move(file));
    if (batch->unreadable_form().empty()) {
      s.batch_file = std::move(batch);
      // The stream reads from the source the session now owns, so batch_file has to be set first.
      s.batch_stream = std::make_unique<TextStream>(*s.batch_file);
      s.input_stream = s.batch_stream.get();
      return base;
    }
    s.unread_batch_why = "is " + batch->unreadable_form() +
                         " text, which lotvista does not read: save it as plain text (UTF-8);";
  } else {
    s.unread_batch_why = "could not be opened, so";
  }
  // Read from neither: the run goes on at the keyboard, as it always has, and
  // ends saying so.
  s.unread_batch_file = name;
  s.say(format("\tCannot read Batch Input file: %s\n", name.c_str()));
  s.say("\t...using Keyboard Input from standard Infile, stdin.\n");
  // The name is kept even though its file was not read: with plan.in missing, the results file
  // still defaults to plan.csv.
  return base;
}

void create_results_file(Session& s, std::string base) {
  s.say(format("\n\n\tSpecify filename to save primary LotVista Output [%s] : ", base.c_str()));
  // In batch mode the first line of the batch file answers this. A line of blanks only is not
  // empty, but holds no token, so it keeps the default too.
  read_input_line(*s.input_stream, s.buffer, NAME_LINE_LIMIT);
  if (!line_is_empty(s.buffer)) parse_token(s.buffer, base, NAME_LINE_LIMIT);
  const std::string name = cut_base_name(base) + ".csv";
  s.say(format("\n\tThe LotVista primary Output file is to be: %s\n", name.c_str()));
  if (auto file = s.files.create_for_writing(name)) {
    s.results = ResultsFile(std::move(file));
    return;
  }
  s.say(format("\tCannot write to Output filename : %s\n", name.c_str()));
  // If this fails as well, s.results is left as it was and the dialog still goes on.
  if (auto file = s.files.create_for_writing("lotvista.csv")) {
    s.results = ResultsFile(std::move(file));
    s.say("\t...using default Outfile name : lotvista.csv\n");
  } else {
    s.say("\tCannot write to Output filename : lotvista.csv\n");
  }
}

}  // namespace

std::string cut_base_name(const std::string& name) {
  // Characters, not bytes: a name beyond ASCII is never cut inside a letter.
  const std::string first = first_characters(name, BASE_NAME_MAX);
  // Without a "." or blank the search gives npos and all of first is kept: "report2024" becomes
  // "report20", "my.plan" becomes "my", and ".in" leaves nothing, so the default is used.
  const std::string cut = first.substr(0, first.find_first_of(". "));
  return cut.empty() ? DEFAULT_BASE_NAME : cut;
}

bool select_input_and_output(Session& s) {
  const char mode = ask_input_mode(s);
  if (mode == '\0') return false;
  if (mode == 'B') s.say("\n\n\tBatch Input of Parameter Settings Selected...");
  if (mode == 'K') s.say("\n\n\tKeyboard Input of Parameter Settings Selected...");
  s.say("\n\n\tAt colon Prompts : ...simply press ENTER to get the [default].");
  const std::string base = mode == 'B' ? open_batch_input(s) : DEFAULT_BASE_NAME;
  create_results_file(s, base);
  return true;
}

}  // namespace lotvista
