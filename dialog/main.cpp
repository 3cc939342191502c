// LotVista: OC curves of one-, two- and three-stage trinomial acceptance sampling
// plans, for teaching. Takes no arguments; the whole dialog is on the console.
#include "dialog/run.h"
#include "dialog/stdio_platform.h"

int main() {
  lotvista::StdoutSink console;
  lotvista::StdinSource standard_input(console);
  lotvista::StdioFileSystem files;
  lotvista::run_lotvista({standard_input, console, files});
  return 0;
}
