// The page's interface on arbitrary requests: the first byte picks the call (even:
// the console run, odd: lotvista-chart), the rest is the request as the page
// would write it.
//
// Invariants: every call returns a whole reply (a list of names and values) with
// a status of 0, 1 or 2; a console run's results file is named and ends with the
// end line.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "fuzz/fuzz_support.h"
#include "web/frames.h"
#include "web/lotvista_web.h"

using lotvista::fuzzing::broken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool console = data[0] % 2 == 0;
  std::memcpy(lv_request(size - 1), data + 1, size - 1);
  const std::size_t length = console ? lv_console() : lv_chart();
  const auto items =
      lotvista::web::decode_frames(std::string(reinterpret_cast<const char*>(lv_reply()), length));
  if (!items || items->size() % 2 != 0) broken("the reply is not a list of names and values");
  std::map<std::string, std::string> reply;
  for (std::size_t k = 0; k < items->size(); k += 2) reply[(*items)[k]] = (*items)[k + 1];
  const std::string status = reply["status"];
  if (status != "0" && status != "1" && status != "2") broken("a status other than 0, 1 or 2");
  if (console && reply.count("file") != 0) {
    const std::string& file = reply["file"];
    const std::string end = " -1, ...End of Input Signal...,,,,";
    if (reply["file_name"].empty() || file.size() < end.size() || file.compare(file.size() - end.size(), end.size(), end) != 0)
      broken("a console run without a whole results file");
  }
  return 0;
}
