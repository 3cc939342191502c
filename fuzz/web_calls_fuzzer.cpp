// The page's interface as the page calls it: the first byte picks the call (its
// value mod 4: the console run, lotvista-chart, lotvista-design, lotvista-standard)
// and how the rest is read. Mostly the rest is made into the request the page
// would write, so that the programs behind the calls are reached:
//   console   the rest split at NUL bytes: the results name, the nine answers,
//             then the percentages (missing answers empty);
//   chart     before the first 0xFF byte the arguments (split at NUL bytes),
//             after it a results file, given under every argument that does not
//             start with '-' and as "f.csv";
//   design    the arguments; a search that could take long gets "--jobs 1
//             --lot 20" after them (and "--stages 1" if that is not enough), and
//             is left out if that does not make it short: one family on one
//             thread in a lot of at most 20 units, least inspection with one
//             stage (without a plan, the change of a requirement that gives one
//             searches larger lots: least inspection at an average of 10% against
//             an LTPD of 10.5% in a lot of 20 takes 30 s with two stages);
//   standard  the arguments.
// When the first byte is 0xE0 or more, the rest is the request's bytes as they
// are (frames.h), whole or not.
//
// Invariants: every call returns a whole reply (a list of names and values) with
// a status of 0, 1 or 2 and is never the module's "internal error"; a console run's
// results file is named and ends with the end line.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "design/design_request.h"
#include "fuzz/fuzz_support.h"
#include "platform/command_line.h"
#include "web/frames.h"
#include "web/lotvista_web.h"
#include "web/page_console.h"

using lotvista::fuzzing::arguments_of;
using lotvista::fuzzing::broken;

namespace {

enum Call { console = 0, chart = 1, design = 2, standard = 3 };

constexpr int kSmallLot = 20;

// Whether the design's search ends soon: refused before any search, or one
// family bounded by a small lot on one thread (least inspection: one stage).
bool short_design(const std::vector<std::string>& arguments) {
  using lotvista::design::DesignRequest;
  DesignRequest request;
  try {
    request = lotvista::design::parse_design_arguments(arguments);
  } catch (const lotvista::UsageError&) {
    return true;
  }
  if (request.action != DesignRequest::Action::design) return true;
  const bool least_inspection = request.goal == DesignRequest::Goal::least_inspection;
  const int lot = least_inspection ? request.inspection.lot : request.problem.lot.value_or(kSmallLot + 1);
  return request.jobs == 1 && lot <= kSmallLot && request.stages.size() == 1 &&
         (!least_inspection || request.stages.front() == 1);
}

std::vector<std::string> console_request(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> items = arguments_of(data, size);
  if (items.size() < 1 + lotvista::web::FIELD_COUNT) items.resize(1 + lotvista::web::FIELD_COUNT);
  return items;
}

std::vector<std::string> chart_request(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* split = static_cast<const std::uint8_t*>(std::memchr(data, 0xFF, size));
  const std::size_t head = split == nullptr ? size : static_cast<std::size_t>(split - data);
  const std::vector<std::string> arguments = arguments_of(data, head);
  const std::string file = split == nullptr ? "" : std::string(reinterpret_cast<const char*>(split + 1), size - head - 1);
  std::vector<std::string> items = {std::to_string(arguments.size())};
  items.insert(items.end(), arguments.begin(), arguments.end());
  std::map<std::string, std::string> files = {{"f.csv", file}};
  for (const std::string& argument : arguments)
    if (argument.empty() || argument[0] != '-') files[argument] = file;
  for (const auto& [name, bytes] : files) {
    items.push_back(name);
    items.push_back(bytes);
  }
  return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Call call = static_cast<Call>(data[0] % 4);
  std::string request;
  if (data[0] >= 0xE0) {
    request.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    std::vector<std::string> items;
    if (call == console) items = console_request(data + 1, size - 1);
    if (call == chart) items = chart_request(data + 1, size - 1);
    if (call == design || call == standard) items = arguments_of(data + 1, size - 1);
    if (call == design && !short_design(items)) {
      for (const char* bound : {"--jobs", "1", "--lot", "20"}) items.emplace_back(bound);
      if (!short_design(items)) {
        for (const char* bound : {"--stages", "1"}) items.emplace_back(bound);
        if (!short_design(items)) return 0;
      }
    }
    request = lotvista::web::encode_frames(items);
  }
  if (call == design && data[0] >= 0xE0) {
    const auto items = lotvista::web::decode_frames(request);
    if (items && !short_design({items->begin(), items->end()})) return 0;
  }
  unsigned char* room = lv_request(request.size());
  if (room == nullptr) broken("no room for a request");
  if (!request.empty()) std::memcpy(room, request.data(), request.size());
  const std::size_t length = call == console ? lv_console() : call == chart ? lv_chart() : call == design ? lv_design()
                                                                                                         : lv_standard();
  const auto items = lotvista::web::decode_frames(
      std::string_view(reinterpret_cast<const char*>(lv_reply()), length));
  if (!items || items->size() % 2 != 0) broken("the reply is not a list of names and values");
  std::map<std::string, std::string> reply;
  for (std::size_t k = 0; k < items->size(); k += 2) reply[std::string((*items)[k])] = std::string((*items)[k + 1]);
  const std::string status = reply["status"];
  if (status != "0" && status != "1" && status != "2") broken("a status other than 0, 1 or 2");
  // The module's own reply to an exception no part of the programs caught (a
  // program's message may quote an argument that holds the words).
  if (reply["err"].rfind("internal error: ", 0) == 0) broken("a reply that says \"internal error\"");
  if (call == console && reply.count("file") != 0) {
    const std::string& file = reply["file"];
    const std::string end = " -1, ...End of Input Signal...,,,,";
    if (reply["file_name"].empty() || file.size() < end.size() ||
        file.compare(file.size() - end.size(), end.size(), end) != 0)
      broken("a console run without a whole results file");
  }
  return 0;
}
