/*
 * Turns command-line arguments into settings and reports what went wrong. The parser walks the
 * arguments once and hands each value to its option's apply callback or to the operand callback,
 * so the meaning of an option lives with the caller. The value checks share one strict number
 * reader and throw UsageError with a message that quotes the offending text. Separate checks cover
 * output names, and the functions at the end write one-line messages or a program's output and
 * give the exit status to return.
 */
#include "platform/command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/utf8_text.h"

namespace lotvista {
namespace {

// A number as people write it: no trailing zeros, no exponent for these ranges.
std::string bound_text(double value) {
  // to_string writes six decimals, so a point is present and the zeros of a whole number survive:
  // 100 becomes "100.000000", then "100.", then "100"; 0.1 becomes "0.1".
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

// Options take effect in the order given, before later arguments are looked at. A help or version
// request therefore returns at once and hides errors after it, while an error before it is thrown
// first.
Request parse_command_line(const std::vector<std::string>& arguments, const std::vector<Option>& options,
                           const std::function<void(const std::string&)>& operand) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {  // the end of the options: every argument after it is an operand
      for (++i; i < arguments.size(); ++i) {
        if (!operand) throw UsageError("unexpected argument '" + arguments[i] + "'");
        operand(arguments[i]);
      }
      break;
    }
    if (argument == "--help" || argument == "-h") return Request::help;
    if (argument == "--version") return Request::version;
    for (const char* flag : {"--help=", "--version="})
      if (argument.rfind(flag, 0) == 0)
        throw UsageError("option " + argument.substr(0, argument.find('=')) + " takes no value");
    // An empty argument and a lone "-" count as operands; the size test comes first so that
    // argument[0] is read only when it exists.
    if (argument.size() < 2 || argument[0] != '-') {
      if (!operand) throw UsageError("unexpected argument '" + argument + "'");
      operand(argument);
      continue;
    }
    // Only the first '=' separates name from value, so the value may itself contain '='.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const Option* option = nullptr;
    // The loop runs on after a match: if two options share a name, the later one in the list is
    // used.
    for (const Option& candidate : options)
      if (candidate.name == name) option = &candidate;
    if (option == nullptr)
      throw UsageError("unknown option " + name +
                       (operand && name.rfind("--", 0) != 0 ? " (a file whose name begins with '-' goes after --)"
                                                            : ""));
    if (!option->takes_value) {
      if (equals != std::string::npos) throw UsageError("option " + name + " takes no value");
      option->apply("");
    } else if (equals != std::string::npos) {
      option->apply(argument.substr(equals + 1));
    } else {
      if (i + 1 == arguments.size()) throw UsageError("option " + name + " needs a value");
      // The next argument is taken as the value whatever it looks like, even with a leading '-',
      // which lets negative numbers reach the option's own range check.
      option->apply(arguments[++i]);
    }
  }
  return Request::run;
}

std::optional<double> number_of(const std::string& text) {
  // The character filter keeps out what strtod would otherwise accept: leading blanks, "inf",
  // "nan" and hexadecimal.
  if (text.empty() || text.find_first_not_of("0123456789.+-eE") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  // strtod sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // Text left over means refusal: "1e" stops at the 'e', and a lone "+" converts nothing. "1e999"
  // is refused as out of range.
  if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The hint is given only when the corrected text is itself a number: "5%" suggests 5 and "2,5"
// suggests 2.5, but "a,b" gets an empty hint.
std::string number_hint(const std::string& text) {
  if (text.size() > 1 && text.back() == '%' && number_of(text.substr(0, text.size() - 1)))
    return ": write " + text.substr(0, text.size() - 1) + ", since the value is a percentage already";
  std::string pointed = text;
  for (char& c : pointed)
    if (c == ',') c = '.';
  if (pointed != text && number_of(pointed)) return ": write " + pointed + ", with a decimal point";
  return "";
}

// Looks for proportions typed where percentages are meant and returns one warning, for the first
// suspect in command-line order, or an empty string. It reads the raw arguments again because it
// needs the text as typed.
std::string proportion_warning(const std::vector<std::string>& arguments, const std::vector<std::string>& qualities,
                               const std::vector<std::string>& risks) {
  struct Given {
    std::string option, text;
    double value;
    bool risk;
  };
  std::vector<Given> given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const bool risk = std::find(risks.begin(), risks.end(), name) != risks.end();
    if (!risk && std::find(qualities.begin(), qualities.end(), name) == qualities.end()) continue;
    // Advancing i consumes a separate value as the parser does, so that it is not examined as an
    // option name.
    const std::string text =
        equals != std::string::npos ? argument.substr(equals + 1) : i + 1 < arguments.size() ? arguments[++i] : "";
    if (const std::optional<double> value = number_of(text)) given.push_back({name, text, *value, risk});
  }
  bool qualities_given = false, every_quality_below_1 = true;
  for (const Given& g : given)
    if (!g.risk) {
      qualities_given = true;
      every_quality_below_1 = every_quality_below_1 && g.value < 1;
    }
  for (const Given& g : given) {
    // A risk below 1 is suspect by itself, but a quality only if all given qualities are below 1:
    // 0.65 with 4 passes, while 0.01 with 0.05 warns that 0.01 is 0.01 %, not 1 %.
    if (!(g.risk ? g.value < 1 : qualities_given && every_quality_below_1)) continue;
    char as_percentage[32];
    std::snprintf(as_percentage, sizeof as_percentage, "%.6g", g.value * 100);
    return "values are percentages: " + g.option + " " + g.text + " is " + g.text + " %, not " + as_percentage +
           " %";
  }
  return "";
}

double percentage_option(const std::string& option, const std::string& text, double low, double high, Range range) {
  const std::optional<double> value = number_of(text);
  if (!value) throw UsageError("option " + option + " needs a number, not '" + text + "'" + number_hint(text));
  const double v = *value;
  // The last case excludes the low end and includes the high one: with bounds 0 and 100 it takes
  // 100 and refuses 0, where the open range refuses both.
  const bool inside = range == Range::open     ? v > low && v < high
                      : range == Range::closed ? v >= low && v <= high
                                               : v > low && v <= high;
  if (!inside) {
    const std::string words = range == Range::open     ? "strictly between " + bound_text(low) + " and " + bound_text(high)
                              : range == Range::closed ? "from " + bound_text(low) + " to " + bound_text(high)
                                                       : "above " + bound_text(low) + " and at most " + bound_text(high);
    throw UsageError("option " + option + ": " + text + " is not a percentage " + words);
  }
  return v;
}

std::optional<double> whole_number_of(const std::string& text) {
  const std::optional<double> n = number_of(text);
  // The text is tested as well as the value, so "1e3" and "5." are refused although they are
  // whole. A sign passes; callers check the range.
  if (!n || *n != std::floor(*n) || text.find_first_of(".eE") != std::string::npos) return std::nullopt;
  return n;
}

long long lot_size_option(const std::string& option, const std::string& text, long long low, long long high,
                          const std::string& high_text) {
  const std::optional<double> n = whole_number_of(text);
  if (!n) throw UsageError("option " + option + " needs a whole number of units, not '" + text + "'");
  // The range is compared as double before the cast, since converting a double too large for long
  // long is undefined.
  if (*n < static_cast<double>(low) || *n > static_cast<double>(high))
    throw UsageError("option " + option + ": " + text + " is not a lot size from " + std::to_string(low) + " to " +
                     high_text + " units");
  return static_cast<long long>(*n);
}

Option width_option(std::optional<int>& width) {
  // The callback holds a reference to the caller's variable, which must outlive the option. It
  // stays unset if the option is not given.
  return {"--width", true, [&width](const std::string& value) {
            const std::optional<double> n = whole_number_of(value);
            if (!n || *n < MIN_FIGURE_WIDTH || *n > MAX_FIGURE_WIDTH)
              throw UsageError("option --width: '" + value + "' is not a width from " +
                               std::to_string(MIN_FIGURE_WIDTH) + " to " + std::to_string(MAX_FIGURE_WIDTH));
            width = static_cast<int>(*n);
          }};
}

void check_output_name(const std::string& name) {
#ifdef _WIN32
  // A drive's colon may stand at the start; in the names of the folders and the
  // file none of these, which Windows refuses or reads otherwise (on NTFS "a:b"
  // names a stream of the file a).
  const std::size_t from = name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])) ? 2 : 0;
  for (std::size_t k = from; k < name.size(); ++k) {
    // Unsigned, because a negative char from a UTF-8 sequence would fall below 0x20 and be refused
    // as a control character.
    const unsigned char c = static_cast<unsigned char>(name[k]);
    if (c < 0x20 || std::string("<>:\"|?*").find(static_cast<char>(c)) != std::string::npos)
      throw UsageError("option -o: '" + name + "' holds '" + printable(std::string(1, static_cast<char>(c))) +
                       "', which Windows does not take in a file name");
  }
#else
  (void)name;
#endif
}

std::size_t file_name_start(const std::string& path) {
#ifdef _WIN32
  // A colon also ends the folder part here, so "C:lot" gives 2, the start of "lot".
  const std::size_t slash = path.find_last_of("/\\:");
#else
  const std::size_t slash = path.rfind('/');
#endif
  // A path ending in a separator gives its own length, which substr accepts and turns into an
  // empty name.
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string base_without_folder(const std::string& base) { return base.substr(file_name_start(base)); }

void check_batch_base(const std::string& base, const std::string& suffix) {
  if (base.empty()) throw UsageError("option -o needs a base name, not an empty one");
  check_output_name(base);
  const std::string name = base_without_folder(base);
  if (name.empty())
    throw UsageError("option -o: '" + base + "' names a folder, not a base name in it ('" + base + "lot')");
  // Only the name after the folder is tested, so a folder may contain dots or blanks.
  if (name.find_first_of(". \t\n\v\f\r") != std::string::npos)
    throw UsageError("option -o: '" + name + "' holds a '.' or a blank, where lotvista cuts a file name");
  // The suffix must have at most 8 characters, as the subtraction is unsigned. A suffix of two,
  // such as "-3", leaves 6 for the name.
  const std::size_t room = 8 - character_count(suffix);
  if (character_count(name) > room)
    throw UsageError("option -o: '" + name + "' is longer than " + std::to_string(room) +
                     " characters; lotvista keeps 8 of '" + name + suffix + "'");
}

int refuse(std::ostream& err, const std::string& program, const std::string& message) {
  err << program << ": " << printable(message) << "; see --help\n" << std::flush;
  return EXIT_REFUSED;
}

int fail(std::ostream& err, const std::string& program, const std::string& message) {
  err << program << ": " << printable(message) << "\n" << std::flush;
  return EXIT_NOT_DONE;
}

// An empty message prints nothing, so the result of proportion_warning can be passed without a
// test.
void warn(std::ostream& err, const std::string& program, const std::string& message) {
  if (!message.empty()) err << program << ": " << printable(message) << "\n" << std::flush;
}

// The flush comes before the stream's state is read, because a buffered write may fail only when
// it is flushed.
bool write_out(std::ostream& out, const std::string& text) { return static_cast<bool>(out << text << std::flush); }

int show(std::ostream& out, std::ostream& err, const std::string& program, const std::string& text) {
  if (write_out(out, text)) return EXIT_DONE;
  return fail(err, program, "cannot write to standard output");
}

}  // namespace lotvista
