/*
 * Runs the chart program on results files held in memory, through its own ChartFiles. Names are
 * looked up in the caller's map, reads go straight to the caller's bytes, and a written chart
 * lands in the ChartRun being returned.
 */
#include "web/page_chart.h"

#include <istream>
#include <sstream>
#include <streambuf>

#include "chart/chart_files.h"
#include "chart/chart_run.h"

namespace lotvista::web {
namespace {

// A results file read where it stands in memory, not copied.
class ViewStream : public std::istream {
 public:
  // The base is built before buffer_, so it starts with a null buffer; rdbuf then attaches the
  // real one and clears the error state the null one set.
  explicit ViewStream(std::string_view bytes) : std::istream(nullptr), buffer_(bytes) { rdbuf(&buffer_); }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(std::string_view bytes) {
      char* start = const_cast<char*>(bytes.data());  // only ever read
      // The get area is the whole file, so the default underflow reports its end; seeking is not
      // overridden and fails.
      setg(start, start, start + bytes.size());
    }
  };
  Buffer buffer_;
};

class PageChartFiles : public chart::ChartFiles {
 public:
  PageChartFiles(const std::map<std::string, std::string_view>& files, ChartRun& run) : files_(files), run_(run) {}

  std::unique_ptr<std::istream> open(const std::string& name, std::string& why) override {
    const auto it = files_.find(name);
    if (it == files_.end()) {
      why = "cannot open: No such file";
      return nullptr;
    }
    return std::make_unique<ViewStream>(it->second);
  }
  // Compares names as plain text, and only a name among the held files counts.
  bool same_file(const std::string& name, const std::string& output) override {
    return name == output && files_.count(output) != 0;
  }
  bool write(const std::string& output, const std::string& text, std::string&) override {
    run_.output = output;
    run_.chart = text;
    return true;
  }

 private:
  const std::map<std::string, std::string_view>& files_;
  ChartRun& run_;
};

}  // namespace

ChartRun run_chart_on(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string_view>& files) {
  // Declared before page_files, which keeps a reference to it and fills output and chart during
  // the run.
  ChartRun run;
  PageChartFiles page_files(files, run);
  std::ostringstream out, err;
  run.status = chart::run_chart(arguments, page_files, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace lotvista::web
