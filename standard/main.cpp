// lotvista-standard: the standard's code letter and plans for a lot and an AQL,
// each evaluated as a trinomial plan, with batch files for lotvista.
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "platform/whole_files.h"
#include "standard/standard_run.h"

int main(int argc, char** argv) {
  const lotvista::Utf8Console console;  // names beyond ASCII show as they are on Windows too
  const std::vector<std::string> arguments = lotvista::utf8_arguments(argc, argv);
  lotvista::DiskOutputFiles files;
  return lotvista::standard::run_standard(arguments, std::cout, std::cerr, files);
}
