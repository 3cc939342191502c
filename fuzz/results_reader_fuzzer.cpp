// The results-file reader on arbitrary bytes.
//
// Invariants: it either refuses the bytes with a ReadError naming a line within
// the input (0 for the whole file), or returns a plan the dialog could have
// written, with at least one row, every percentage and yield from 0 to 100, and
// row lines in order; and the plan it returns evaluates to an acceptance from 0
// to 1 at its first row.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/plan_analysis.h"
#include "chart/results_reader.h"
#include "fuzz/fuzz_support.h"

using lotvista::fuzzing::broken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lotvista;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  chart::ResultsData results;
  try {
    results = chart::read_results(bytes);
  } catch (const chart::ReadError& e) {
    const long lines = 1 + static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n'));
    if (e.line() < 0 || e.line() > lines + 1) broken("refusal names a line beyond the input");
    return 0;
  }
  const SamplingPlan& p = results.plan;
  if (p.stages < 1 || p.stages > 3) broken("number of stages");
  if (p.n1 < 2 || p.n1 > MAX_SAMPLE_SIZE || p.a1 < -1 || p.a1 > MAX_ACCEPT_NUMBER || p.r1 <= p.a1)
    broken("first stage");
  if (p.stages >= 2 && (p.n2 < 1 || p.n2 > MAX_SAMPLE_SIZE || p.a2 > MAX_ACCEPT_NUMBER || p.r2 <= p.a2))
    broken("second stage");
  if (p.stages == 3 && (p.n3 < 1 || p.n3 > MAX_SAMPLE_SIZE || p.a3 < 0 || p.a3 > MAX_ACCEPT_NUMBER))
    broken("third stage");
  if (!(p.efficiency >= 0.1 && p.efficiency <= 1.0)) broken("efficiency");
  if (results.rows.empty()) broken("no rows");
  int line = 0;
  for (const chart::ResultRow& row : results.rows) {
    if (!(row.percentage >= 0 && row.percentage <= 100)) broken("percentage");
    for (double yield : row.yields)
      if (!(yield >= 0 && yield <= 100)) broken("yield");
    if (row.line <= line) broken("rows out of order");
    line = row.line;
  }
  const double acceptance = analysis::PlanAnalysis(p).acceptance(results.rows.front().percentage, 0.0);
  if (!(acceptance >= 0 && acceptance <= 1)) broken("acceptance");
  return 0;
}
