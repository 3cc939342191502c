/*
 * Lays out the results of a design as text, in two layouts that share one intermediate form.
 * family_lines turns each family's result into a ReportLine of cells already formatted, and
 * aligned_table or tab_separated_table sets those under the heads. stream_figures decides both the
 * extra heads and the extra cells, which keeps the two in step. A ReportLine only points to its
 * plan, so the results must outlive the lines.
 */
#include "design/design_report.h"

#include "platform/format.h"
#include "report/plan_text.h"

#include <algorithm>
#include <cstdio>

namespace lotvista::design {
namespace {

const char* family_name(int stages) {
  if (stages == 1) return "one stage";
  if (stages == 2) return "two stages";
  return "three stages";
}

// The plan's counts as tab-separated cells, "-" for those its family lacks.
std::string plan_counts(const SamplingPlan& p) {
  // Each count brings its own tab in front, and all eight are written whatever the family, so the
  // columns after them stay in place: a one-stage plan ends in five cells of "-".
  const auto count = [&](bool present, int value) { return "\t" + (present ? std::to_string(value) : "-"); };
  return count(true, p.n1) + count(true, p.a1) + count(true, p.r1) + count(p.stages >= 2, p.n2) +
         count(p.stages >= 2, p.a2) + count(p.stages >= 2, p.r2) + count(p.stages == 3, p.n3) +
         count(p.stages == 3, p.a3);
}

}  // namespace

// Writes a set number of decimals, so 12.5 with two gives 12.50; text beyond 63 characters is cut
// off.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

LotFigures lot_figures(const SamplingPlan& plan, int lot, double aql, double major) {
  analysis::RectifyingInspection lots(plan, lot);
  // The share of major units goes in as a fraction, 35 as 0.35, while the quality stays a
  // percentage.
  return {lots.aoql(major / 100), lots.ati(aql, major / 100)};
}

std::vector<std::string> aoql_cells(const std::optional<analysis::RectifyingInspection::Peak>& aoql, int decimals,
                                    const std::string& unit) {
  // Two cells even without a peak, to match the two heads.
  if (!aoql) return {"-", "-"};
  return {fixed(aoql->aoql, decimals) + unit, fixed(aoql->percentage, 2) + unit};
}

std::string aligned_table(const std::vector<Column>& columns, const std::vector<ReportLine>& lines) {
  // Four is the width of the head "plan"; a longer plan text widens the column.
  std::size_t plan_width = 4;
  for (const ReportLine& line : lines)
    if (line.plan) plan_width = std::max(plan_width, plan_text(*line.plan).size());
  std::string out = padded("family", 13, false) + "  " + padded("plan", plan_width, false);
  for (const Column& column : columns) out += "  " + padded(column.head, column.width, true);
  out += "\n";
  for (const ReportLine& line : lines) {
    out += padded(family_name(line.stages), 13, false) + "  ";
    if (!line.plan) {
      out += "no plan: " + line.why + "\n";
      // The 15 blanks are the family column's 13 and the gap of 2, so the change stands under the
      // reason.
      if (!line.change.empty()) out += std::string(15, ' ') + line.change + "\n";
      continue;
    }
    out += padded(plan_text(*line.plan), plan_width, false);
    // A line with a plan must have at least as many cells as there are columns; extra cells would
    // be left out.
    for (std::size_t k = 0; k < columns.size(); ++k) out += "  " + padded(line.cells[k], columns[k].width, true);
    out += "\n";
  }
  return out;
}

std::string tab_separated_table(const std::vector<std::string>& names, const std::vector<ReportLine>& lines) {
  std::string out = "stages\tn1\ta1\tr1\tn2\ta2\tr2\tn3\ta3";
  for (const std::string& name : names) out += "\t" + name;
  out += "\tnote\n";
  for (const ReportLine& line : lines) {
    out += std::to_string(line.stages);
    if (!line.plan) {
      // Eight counts and the named cells: with five names that makes 13 dashes, so that the note
      // lands in its own column.
      for (std::size_t k = 0; k < 8 + names.size(); ++k) out += "\t-";
      out += "\tno plan: " + line.why + (line.change.empty() ? "" : "; " + line.change) + "\n";
      continue;
    }
    out += plan_counts(*line.plan);
    for (const std::string& cell : line.cells) out += "\t" + cell;
    // The note stays empty but keeps its tab, so each row has as many fields as the header.
    out += "\t\n";
  }
  return out;
}

namespace {

// Whether the table shows figures of a stream of lots: with a lot size, unless
// the plans are for one isolated lot.
bool stream_figures(const DesignProblem& problem) { return problem.lot && !problem.finite; }

// What the header says of the lots.
std::string lots_text(const DesignProblem& problem) {
  if (!problem.lot) return "";
  const std::string units = std::to_string(*problem.lot) + " units";
  return problem.finite ? ",\none isolated lot of " + units + " sampled without replacement" : ", lots of " + units;
}

// A family's line: with a plan its acceptance and ASN at both points and its most
// units, with a lot also its AOQL, where, and its ATI at the AQL.
ReportLine family_line(const DesignProblem& problem, const FamilyResult& r, bool people) {
  ReportLine line{r.stages, nullptr, {}, r.why, r.change};
  if (!r.plan) return line;
  const DesignedPlan& d = *r.plan;
  const std::string percent = people ? "%" : "";
  // Points into the caller's result, not at a copy.
  line.plan = &d.plan;
  // Acceptance is held as a fraction, so 0.95 becomes 95.00. These five cells follow the order of
  // the heads in both reports.
  line.cells = {fixed(d.acceptance_at_aql * 100, 2) + percent, fixed(d.acceptance_at_ltpd * 100, 2) + percent,
                fixed(d.asn_at_aql, 2), fixed(d.asn_at_ltpd, 2), std::to_string(d.largest_sample)};
  if (stream_figures(problem)) {
    const LotFigures lots = lot_figures(d.plan, *problem.lot, problem.aql, problem.major);
    // The AOQL has two decimals for people and four for programs; where it is reached has two in
    // both.
    for (const std::string& cell : aoql_cells(lots.aoql, people ? 2 : 4, percent)) line.cells.push_back(cell);
    line.cells.push_back(fixed(lots.ati, 2));
  }
  return line;
}

std::vector<ReportLine> family_lines(const DesignProblem& problem, const std::vector<FamilyResult>& results,
                                     bool people) {
  std::vector<ReportLine> lines;
  for (const FamilyResult& r : results) lines.push_back(family_line(problem, r, people));
  return lines;
}

}  // namespace

std::string report_for_people(const DesignProblem& problem, const std::vector<FamilyResult>& results) {
  const std::string head =
      "Smallest plans with lots at the AQL of " + shortest_text(problem.aql) + "% accepted with at least " +
      shortest_text(100 - problem.alpha) + "% and at the LTPD of " + shortest_text(problem.ltpd) +
      "% with at most " + shortest_text(problem.beta) + "%;\n" + shortest_text(problem.major) +
      "% of the nonconforming units major, testing efficiency " + shortest_text(problem.efficiency) + "%" +
      (problem.equal_stages ? ", equal stages for two" : "") +
      lots_text(problem) + ".\n\n";
  std::vector<Column> columns = {
      {"accepted at AQL", 15}, {"at LTPD", 8}, {"ASN at AQL", 10}, {"at LTPD", 8}, {"most units", 10}};
  if (stream_figures(problem)) columns.insert(columns.end(), {{"AOQL", 7}, {"at", 6}, {"ATI at AQL", 10}});
  return head + aligned_table(columns, family_lines(problem, results, true));
}

std::string report_tab_separated(const DesignProblem& problem, const std::vector<FamilyResult>& results) {
  std::vector<std::string> names = {"accepted_at_aql", "accepted_at_ltpd", "asn_at_aql", "asn_at_ltpd",
                                    "largest_sample"};
  if (stream_figures(problem)) names.insert(names.end(), {"aoql", "aoql_quality", "ati_at_aql"});
  return tab_separated_table(names, family_lines(problem, results, false));
}

}  // namespace lotvista::design
