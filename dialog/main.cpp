// LotVista: OC curves of one-, two- and three-stage trinomial acceptance sampling
// plans, for teaching. The whole dialog is on the console; the only arguments are
// --help and --version.
#include <csignal>
#include <iostream>

#include "dialog/run.h"
#include "platform/command_line.h"
#include "platform/file_names.h"
#include "platform/stdio_platform.h"

namespace {

const char* const kUsage =
    "Usage: lotvista\n"
    "Evaluates a one-, two- or three-stage trinomial acceptance sampling plan at\n"
    "incoming nonconformance percentages, in a dialog on the console, and writes the\n"
    "expected first-pass yields to a results file (NAME.csv) for a spreadsheet.\n"
    "The answers come from the keyboard (K) or from a batch input file (B, NAME.in,\n"
#ifdef _WIN32
    "one answer per line); see README.txt and docs\\lotvista.txt beside\n"
    "lotvista.exe.\n"
#else
    "one answer per line); see man lotvista.\n"
#endif
    "\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Exit status: 0 at the end of every dialog whose results file was written\n"
    "whole, 1 when it could not be (a full disk, say), when the batch input file\n"
    "named could not be read (the answers then came from standard input) or this\n"
    "help cannot be written, 2 when an argument is refused.\n";

}  // namespace

int main(int argc, char** argv) {
  const lotvista::Utf8Console utf8_console;  // names typed at the console are UTF-8
  if (argc > 1) {
    try {
      switch (lotvista::parse_command_line(lotvista::utf8_arguments(argc, argv), {})) {
        case lotvista::Request::help:
          return lotvista::show(std::cout, std::cerr, "lotvista", kUsage);
        case lotvista::Request::version:
          return lotvista::show(std::cout, std::cerr, "lotvista", "lotvista 1.0.0\n");
        case lotvista::Request::run:
          break;
      }
    } catch (const lotvista::UsageError& e) {
      return lotvista::refuse(std::cerr, "lotvista", e.what());
    }
  }
#ifdef SIGPIPE
  // Console output into a pipe that was closed (the run piped into head, say) must
  // not kill the run before the results file is complete: the writes just fail.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  lotvista::StdoutSink console;
  lotvista::StderrSink errors;
  lotvista::StdinSource standard_input(console);
  lotvista::StdioFileSystem files;
  return lotvista::run_lotvista({standard_input, console, files, &errors});
}
