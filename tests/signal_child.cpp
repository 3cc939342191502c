// For tests/signal_hold_test.sh: writes a.txt and b.txt in the current folder
// whole, raising SIGINT at the place named (1: just after a temporary file is
// made, 2: in the commit after the first file took its place). The signal ends
// the program; status 98 means it did not.
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/whole_files.h"

int main(int argc, char** argv) {
  if (argc != 2) return 99;
  const int place = std::atoi(argv[1]);
  lotvista::raise_signal_for_testing(static_cast<lotvista::SignalPlace>(place), SIGINT);
  std::string error;
  lotvista::write_whole_files({{"a.txt", "new a"}, {"b.txt", "new b"}}, error);
  return 98;
}
