/*
 * Turns the value of --plan into a sampling plan by treating its numbers as answers typed at the
 * console. typed_counts splits and checks the text, and typed_plan hands the counts to
 * take_answers and compares the plan that results with what was typed. If they differ, the result
 * still carries the plan the console would run, with an explanation in said; if they agree, said
 * stays empty.
 */
#include "chart/typed_plan.h"

#include <algorithm>

#include "engine/plan_rules.h"
#include "engine/unit_probabilities.h"
#include "platform/command_line.h"
#include "platform/format.h"
#include "report/plan_text.h"

namespace lotvista::chart {

// The clamp to plus or minus 1e9 comes before the cast because converting a double too large for
// long long is undefined; nearest_count then narrows the rest.
std::vector<Count> typed_counts(const std::string& value) {
  std::vector<Count> counts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    const std::string field =
        value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::optional<double> n = whole_number_of(field);
    if (!n)
      throw UsageError(
          "option --plan needs whole numbers separated by commas (n1,a1,r1 and n2,a2,r2 and n3,a3 "
          "for more stages), not '" +
          field + "'");
    // As the console reads it: beyond 16 bits, the nearest 16-bit count.
    counts.push_back(nearest_count(static_cast<long long>(std::max(-1e9, std::min(*n, 1e9)))));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // A third stage adds two numbers, not three, as it has no reject number of its own: 3 + 3 + 2 =
  // 8.
  if (counts.size() != 3 && counts.size() != 6 && counts.size() != 8)
    throw UsageError("option --plan needs 3, 6 or 8 numbers (n1,a1,r1[,n2,a2,r2[,n3,a3]]), not " +
                     std::to_string(counts.size()));
  return counts;
}

namespace {

// The console's messages as lines, without the blank lines between them.
void add_lines(const std::string& message, std::vector<std::string>& lines) {
  // Empty pieces are skipped, so "a", two newlines and "b" give two lines. A last line without a
  // newline ends at the message's size, and the next start lies beyond it, which ends the loop.
  std::size_t start = 0;
  while (start <= message.size()) {
    std::size_t end = message.find('\n', start);
    if (end == std::string::npos) end = message.size();
    if (end > start) lines.push_back(message.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

TypedPlan typed_plan(const std::string& value, const std::vector<Count>& counts,
                     std::optional<double> efficiency) {
  const double percent = efficiency.value_or(100);
  const TakenPlan taken = take_answers(counts, percent);
  TypedPlan typed{{taken.plan, {}}, {}};
  const bool typed_efficiency_kept =
      percent >= 10 && percent <= 100 && taken.plan.efficiency == efficiency_fraction(percent);
  // All three tests are needed: the plan may match while some numbers were left unread, or the
  // counts may match while the efficiency was changed.
  if (plan_answers(taken.plan) == counts && taken.counts_read == counts.size() && typed_efficiency_kept)
    return typed;
  typed.said.push_back("--plan " + value + (efficiency ? " --efficiency " + shortest_text(*efficiency) : "") +
                       ": the console would run " + plan_text(taken.plan) + ", testing efficiency " +
                       shortest_text(taken.plan.efficiency * 100) + "%, and says:");
  for (const std::string& message : taken.messages) add_lines(message, typed.said);
  // If eight numbers were typed and six were read, the line says "6 of the 8".
  if (taken.counts_read < counts.size())
    typed.said.push_back("(the console asks for " + std::to_string(taken.counts_read) + " of the " +
                         std::to_string(counts.size()) +
                         " numbers; it would read the others as the next answers)");
  return typed;
}

}  // namespace lotvista::chart
