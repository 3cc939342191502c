#include "web/lotvista_web.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "chart/results_reader.h"
#include "web/frames.h"
#include "web/page_chart.h"
#include "web/page_companions.h"
#include "web/page_console.h"

#ifdef __wasm__
// export_name has the linker export the function under exactly this name; a native build needs no
// such mark, so there the macro is empty.
#define LV_EXPORT(name) __attribute__((export_name(#name)))
// The page's function that shows how far a search is.
extern "C" __attribute__((import_module("lotvista"), import_name("progress"))) void lv_progress(const char* text,
                                                                                                  size_t size);
#else
#define LV_EXPORT(name)
#endif

namespace {

using lotvista::web::decode_frames;
using lotvista::web::encode_reply;

std::string request_bytes;
std::string reply_bytes;
// The size of a request that found no room in the module's memory, 0 when the
// last one did.
std::size_t refused_request = 0;

size_t reply(const std::map<std::string, std::string>& fields) {
  // The assignment can move the buffer, so a pointer that lv_reply gave before this call may no
  // longer hold.
  reply_bytes = encode_reply(fields);
  return reply_bytes.size();
}

size_t refuse(const std::string& why) { return reply({{"status", "2"}, {"err", why}}); }

std::string number_text(double value) {
  char text[40];
  // Seventeen significant digits are enough to read the same double back; 0.1 becomes
  // 0.10000000000000001.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The results file's data rows as the file shows them: a line per row, the
// percentage and the five yields separated by tabs.
std::string table_rows(const std::string& file) {
  std::string rows;
  for (const lotvista::chart::ResultRow& row : lotvista::chart::read_results(file).rows) {
    char line[120];
    std::snprintf(line, sizeof line, "%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\n", row.percentage, row.yields[0],
                  row.yields[1], row.yields[2], row.yields[3], row.yields[4]);
    rows += line;
  }
  return rows;
}

size_t console_call() {
  const auto items = decode_frames(request_bytes);
  if (!items || items->size() < 1 + lotvista::web::FIELD_COUNT) return refuse("a request of the page that is not whole");
  lotvista::web::PlanFields fields;
  for (int k = 0; k < lotvista::web::FIELD_COUNT; ++k) fields[k] = (*items)[1 + k];
  const std::vector<std::string> percentages(items->begin() + 1 + lotvista::web::FIELD_COUNT, items->end());
  const lotvista::web::ConsoleRun run = lotvista::web::run_console(std::string(items->front()), fields, percentages);
  const lotvista::SamplingPlan& p = run.entry.plan;
  std::map<std::string, std::string> fields_out = {
      {"stages", std::to_string(p.stages)}, {"n1", std::to_string(p.n1)}, {"a1", std::to_string(p.a1)},
      {"r1", std::to_string(p.r1)},         {"n2", std::to_string(p.n2)}, {"a2", std::to_string(p.a2)},
      {"r2", std::to_string(p.r2)},         {"n3", std::to_string(p.n3)}, {"a3", std::to_string(p.a3)},
      {"efficiency", number_text(p.efficiency)}, {"console", run.console}, {"file_name", run.file_name},
      {"file", run.file_bytes},             {"status", std::to_string(run.status)}};
  std::string asked;
  for (int k = 0; k < lotvista::web::FIELD_COUNT; ++k) {
    asked += run.entry.asked[k] ? '1' : '0';
    fields_out["said." + std::to_string(k)] = run.entry.said[k];
  }
  fields_out["asked"] = asked;
  fields_out["rows"] = table_rows(run.file_bytes);
  return reply(fields_out);
}

size_t chart_call() {
  const auto items = decode_frames(request_bytes);
  if (!items || items->empty()) return refuse("a request of the page that is not whole");
  const std::string_view count_text = items->front();
  std::size_t count = 0;
  for (const char c : count_text) {
    if (c < '0' || c > '9' || count > items->size()) return refuse("a request of the page that is not whole");
    count = count * 10 + static_cast<std::size_t>(c - '0');
  }
  if (count_text.empty() || 1 + count > items->size() || (items->size() - 1 - count) % 2 != 0)
    return refuse("a request of the page that is not whole");
  const std::vector<std::string> arguments(items->begin() + 1, items->begin() + 1 + static_cast<long>(count));
  std::map<std::string, std::string_view> files;
  for (std::size_t k = 1 + count; k < items->size(); k += 2) files[std::string((*items)[k])] = (*items)[k + 1];
  const lotvista::web::ChartRun run = lotvista::web::run_chart_on(arguments, files);
  return reply({{"status", std::to_string(run.status)}, {"out", run.out}, {"err", run.err}, {"output", run.output},
                {"chart", run.chart}});
}

std::map<std::string, std::string> companion_reply(const lotvista::web::CompanionRun& run) {
  std::map<std::string, std::string> fields = {
      {"status", std::to_string(run.status)}, {"out", run.out}, {"err", run.err}};
  std::string names;
  for (const auto& [name, bytes] : run.files) {
    names += name + "\n";
    // The prefix keeps a batch file called out or err from replacing the field of that name.
    fields["file:" + name] = bytes;
  }
  fields["files"] = names;
  return fields;
}

size_t design_call() {
  const auto items = decode_frames(request_bytes);
  if (!items) return refuse("a request of the page that is not whole");
  std::function<void(const std::string&)> progress;
#ifdef __wasm__
  progress = [](const std::string& text) { lv_progress(text.data(), text.size()); };
#endif
  return reply(companion_reply(lotvista::web::run_design_on({items->begin(), items->end()}, progress)));
}

size_t standard_call() {
  const auto items = decode_frames(request_bytes);
  if (!items) return refuse("a request of the page that is not whole");
  return reply(companion_reply(lotvista::web::run_standard_on({items->begin(), items->end()})));
}

// A request the module's memory cannot hold, or whose work outgrows it, is not
// done: the reply says so, and everything the call held is given back, so the
// next call finds the memory as before.
size_t too_large(const char* what, std::size_t size) {
  std::string().swap(reply_bytes);
  const bool small = size < 1000000;
  const std::string why =
      small ? std::string("this needs more memory than the page has; the programs take it\n")
            : std::string("this ") + what + " is too large for the page: " + std::to_string((size + 500000) / 1000000) +
                  " MB; the programs take it\n";
  return reply({{"status", "1"}, {"err", why}});
}

// An exception that no part of the libraries catches ends the call with a reply
// that says so, never with the module in a broken state. what: the request's
// part that takes the room ("file" for the chart's results files).
template <typename Call>
size_t guarded(Call call, const char* what) {
  if (refused_request != 0) return too_large(what, refused_request);
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return too_large(what, request_bytes.size());
  } catch (const std::exception& e) {
    return reply({{"status", "1"}, {"err", std::string("internal error: ") + e.what() + "\n"}});
  }
}

}  // namespace

extern "C" {

// Null when the module's memory has no room for the request; the call that
// follows then replies that it is too large.
LV_EXPORT(lv_request) unsigned char* lv_request(size_t size) {
  // The last request and reply are done with: their room is given back first.
  std::string().swap(request_bytes);
  std::string().swap(reply_bytes);
  refused_request = 0;
  try {
    request_bytes.assign(size, '\0');
  } catch (const std::bad_alloc&) {
    refused_request = size == 0 ? 1 : size;
    return nullptr;
  }
  return reinterpret_cast<unsigned char*>(request_bytes.data());
}

LV_EXPORT(lv_reply) const unsigned char* lv_reply(void) {
  return reinterpret_cast<const unsigned char*>(reply_bytes.data());
}

LV_EXPORT(lv_console) size_t lv_console(void) { return guarded(console_call, "request"); }

LV_EXPORT(lv_chart) size_t lv_chart(void) { return guarded(chart_call, "file"); }

LV_EXPORT(lv_design) size_t lv_design(void) { return guarded(design_call, "request"); }

LV_EXPORT(lv_standard) size_t lv_standard(void) { return guarded(standard_call, "request"); }
}
