// lotvista-design: the smallest one-, two- and three-stage trinomial plans that
// meet a producer's and a consumer's point, with batch files for lotvista.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "design/design_run.h"
#include "platform/file_names.h"
#include "platform/whole_files.h"

int main(int argc, char** argv) {
  const lotvista::Utf8Console console;  // names beyond ASCII show as they are on Windows too
  const std::vector<std::string> arguments = lotvista::utf8_arguments(argc, argv);
  lotvista::DiskOutputFiles files;
  std::ostream* progress = isatty(fileno(stderr)) != 0 ? &std::cerr : nullptr;
  return lotvista::design::run_design(arguments, std::cout, std::cerr, progress, files);
}
