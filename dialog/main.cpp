// LotVista: OC curves of one-, two- and three-stage trinomial acceptance sampling
// plans, for teaching. Takes no arguments; the whole dialog is on the console.
#include <csignal>

#include "dialog/run.h"
#include "platform/file_names.h"
#include "platform/stdio_platform.h"

int main() {
#ifdef SIGPIPE
  // Console output into a pipe that was closed (the run piped into head, say) must
  // not kill the run before the results file is complete: the writes just fail.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const lotvista::Utf8Console utf8_console;  // names typed at the console are UTF-8
  lotvista::StdoutSink console;
  lotvista::StdinSource standard_input(console);
  lotvista::StdioFileSystem files;
  lotvista::run_lotvista({standard_input, console, files});
  return 0;
}
