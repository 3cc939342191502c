// lotvista-chart: draws the OC curves and, for two- and three-stage plans, the
// average sample number of a LotVista results file as one SVG file.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "chart/chart_svg.h"
#include "chart/results_reader.h"

namespace {

namespace fs = std::filesystem;

const char* const kVersion = "lotvista-chart 1.0.0";

void usage(std::ostream& out) {
  out << "Usage: lotvista-chart RESULTS.csv [-o OUT.svg]\n"
         "Draws the OC curves of a LotVista results file and, for two- and three-stage\n"
         "plans, the average sample number, as one SVG file.\n"
         "\n"
         "  -o OUT.svg   where to write the chart (default: RESULTS with .svg for .csv)\n"
         "  --help       show this help and exit\n"
         "  --version    show the version and exit\n";
}

int fail(const std::string& message) {
  std::cerr << "lotvista-chart: " << message << "\n";
  return 1;
}

std::string default_output(const std::string& input) {
  const std::string extension = fs::path(input).extension().string();
  if (extension == ".csv" || extension == ".CSV") return input.substr(0, input.size() - 4) + ".svg";
  return input + ".svg";
}

// Written beside the target and renamed over it, so a failed write never leaves a
// partial chart behind.
bool write_atomically(const std::string& target, const std::string& contents, std::string& error) {
  std::random_device random;
  const std::string temporary = target + ".tmp" + std::to_string(random() % 1000000);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + target + ": " + std::strerror(errno);
      return false;
    }
    out << contents;
    out.flush();
    if (!out) {
      error = "cannot write " + target;
      out.close();
      fs::remove(temporary);
      return false;
    }
  }
  std::error_code code;
  fs::rename(temporary, target, code);
  if (code) {
    error = "cannot write " + target + ": " + code.message();
    fs::remove(temporary, code);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string input;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      usage(std::cout);
      return 0;
    }
    if (argument == "--version") {
      std::cout << kVersion << "\n";
      return 0;
    }
    if (argument == "-o") {
      if (i + 1 == argc) return fail("option -o needs a file name; see --help");
      output = argv[++i];
      if (output.empty()) return fail("option -o needs a file name, not an empty one; see --help");
    } else if (argument.size() > 1 && argument[0] == '-') {
      return fail("unknown option " + argument + "; see --help");
    } else if (input.empty()) {
      input = argument;
    } else {
      return fail("more than one results file given; see --help");
    }
  }
  if (input.empty()) {
    usage(std::cerr);
    return 1;
  }
  if (output.empty()) output = default_output(input);

  std::error_code code;
  if (fs::is_directory(input, code)) return fail(input + ": is a directory");
  std::ifstream in(input, std::ios::binary);
  if (!in) return fail(input + ": cannot open: " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return fail(input + ": cannot read");

  lotvista::chart::ResultsData data;
  try {
    data = lotvista::chart::read_results(bytes.str());
  } catch (const lotvista::chart::ReadError& e) {
    return fail(input + (e.line() > 0 ? ":" + std::to_string(e.line()) : "") + ": " + e.what());
  }
  if (fs::exists(output, code) && fs::equivalent(input, output, code))
    return fail(output + ": is the results file itself; choose another output name");

  std::string error;
  if (!write_atomically(output, lotvista::chart::render_chart(data), error)) return fail(error);
  return 0;
}
