// The command-line front end that every program of the family shares: one option
// loop, one kind of refusal with one wording for each fault, and one exit
// convention.
//
// An option with a value takes it as the next argument or after "=" (--aql=1,
// -o=chart.svg); a flag takes none. "--help" (or "-h") and "--version" end the
// walk wherever they stand. Anything else that starts with "-" and is not in the
// table is refused, as is an operand where the program takes none. "--" ends the
// options: every argument after it is an operand, "-plan80.csv" and "--help" too.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lotvista {

// The exit statuses of every program of the family.
constexpr int EXIT_DONE = 0;       // the job was done
constexpr int EXIT_NOT_DONE = 1;   // it could not be: no plan, an input that cannot be read, an output that cannot be written
constexpr int EXIT_REFUSED = 2;    // the command line was refused, before any work

// A command line that cannot be followed; the message says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Option {
  std::string name;  // "--aql", "-o"
  bool takes_value;
  std::function<void(const std::string& value)> apply;  // a flag gets ""
};

enum class Request { run, help, version };

// Walks the arguments through the table; operands go to `operand`, or are
// refused when it is empty. Throws UsageError.
Request parse_command_line(const std::vector<std::string>& arguments, const std::vector<Option>& options,
                           const std::function<void(const std::string&)>& operand = {});

// The whole text as a finite decimal number; nothing for anything else.
std::optional<double> number_of(const std::string& text);

enum class Range {
  open,       // strictly between low and high
  closed,     // from low to high
  upper_only  // above low, at most high
};

// The option's value as a percentage in the range; throws UsageError naming the
// option, the text and the range otherwise, and for a number written with a
// percent sign or a decimal comma, what to type instead.
double percentage_option(const std::string& option, const std::string& text, double low, double high, Range range);

// For a number written as on paper, what to type instead (": write 1, ..." for
// "1%", ": write 1.0, ..." for "1,0"); empty for anything else.
std::string number_hint(const std::string& text);

// The warning, without the program's name, for percentages that look like
// proportions: a risk option (--alpha) below 1, or quality options (--aql,
// --ltpd) that are all below 1, as a user of proportions would write them:
// "values are percentages: --aql 0.01 is 0.01 %, not 1 %", naming the first such
// option of the arguments. Empty when there is nothing to warn of. The arguments
// are those that parse_command_line took.
std::string proportion_warning(const std::vector<std::string>& arguments, const std::vector<std::string>& qualities,
                               const std::vector<std::string>& risks);

// The whole text as a whole number written without a point or an exponent
// ("2000", not "2000.0" or "2e3"); nothing for anything else.
std::optional<double> whole_number_of(const std::string& text);

// The option's value as a lot size: a whole number of units, written without a
// point or an exponent, from low to high. Throws UsageError naming the option and
// the text otherwise.
long long lot_size_option(const std::string& option, const std::string& text, long long low, long long high,
                          const std::string& high_text);

// The widths a figure or drawing can be drawn at, in units of its text.
constexpr int MIN_FIGURE_WIDTH = 320;
constexpr int MAX_FIGURE_WIDTH = 2400;

// --width PX, as every program that draws takes it: a whole number from
// MIN_FIGURE_WIDTH to MAX_FIGURE_WIDTH into `width`; refused (UsageError) otherwise.
Option width_option(std::optional<int>& width);

// The -o base name of batch files named BASE + suffix ("-1", "-ns"): the console
// program keeps 8 characters of a name and cuts it at a '.' or a blank, so the
// whole name must fit. Throws UsageError otherwise.
// BASE may stand in a folder (dir/BASE): the limit is the name's, which the
// batch files give as their results file's name.
void check_batch_base(const std::string& base, const std::string& suffix);
// Where a file's own name starts in a path: after the last '/' (on Windows also
// '\' or a drive's ':'); 0 without a folder.
std::size_t file_name_start(const std::string& path);
// The name of BASE without its folder.
std::string base_without_folder(const std::string& base);

// An output named on the command line: on Windows, refused (UsageError) when a
// name in it holds a character Windows does not take (< > : " | ? * or a control
// character; a drive's colon at the start is the drive's).
void check_output_name(const std::string& name);

// "PROGRAM: MESSAGE; see --help" on err; returns EXIT_REFUSED.
int refuse(std::ostream& err, const std::string& program, const std::string& message);

// "PROGRAM: MESSAGE" on err; returns EXIT_NOT_DONE.
int fail(std::ostream& err, const std::string& program, const std::string& message);

// "PROGRAM: MESSAGE" on err, where there is a message; the run goes on.
void warn(std::ostream& err, const std::string& program, const std::string& message);

// Writes text to out and flushes it; false when it did not get there (a full
// disk, a closed pipe).
bool write_out(std::ostream& out, const std::string& text);

// The help or the version on out: EXIT_DONE, or EXIT_NOT_DONE with a message on
// err when it cannot be written.
int show(std::ostream& out, std::ostream& err, const std::string& program, const std::string& text);

}  // namespace lotvista
