#include "design/design_report.h"

#include <algorithm>
#include <cstdio>

#include "engine/plan_rules.h"
#include "platform/format.h"
#include "report/plan_text.h"

namespace lotvista::design {
namespace {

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

std::vector<std::string> aoql_cells(const std::optional<analysis::RectifyingInspection::Peak>& aoql,
                                    int decimals, const std::string& unit) {
  if (!aoql) return {"-", "-"};
  return {fixed(aoql->aoql, decimals) + unit, fixed(aoql->percentage, 2) + unit};
}

std::string aligned_table(const std::vector<Column>& columns, const std::vector<ReportLine>& lines,
                          bool wide) {
  std::vector<TableColumn> shown = {{"stages", true}, {"plan", true}};
  std::vector<std::size_t> kept;
  for (std::size_t k = 0; k < columns.size(); ++k)
    if (wide || !columns[k].wide) {
      shown.push_back({columns[k].name, false, wide ? 0 : columns[k].give_way});
      kept.push_back(k);
    }
  std::vector<TableRow> rows;
  for (const ReportLine& line : lines) {
    const std::string stages = std::to_string(line.stages);
    if (!line.plan) {
      rows.push_back({{stages}, "no plan: " + line.why});
      if (!line.change.empty()) rows.push_back({{""}, line.change});
      continue;
    }
    TableRow row{{stages, plan_text(*line.plan)}, ""};
    for (const std::size_t k : kept) row.cells.push_back(line.cells[k]);
    rows.push_back(row);
    if (!line.note.empty()) rows.push_back({{""}, "no batch file: " + line.note});
  }
  std::vector<std::string> left_out;
  const std::string table = lotvista::aligned_table(shown, rows, &left_out);
  return table + left_out_line(left_out);
}

std::string tab_separated_table(const std::vector<Column>& columns, const std::vector<ReportLine>& lines) {
  std::string out = "stages\tn1\ta1\tr1\tn2\ta2\tr2\tn3\ta3";
  for (const Column& column : columns) out += "\t" + column.name;
  out += "\tnote\n";
  for (const ReportLine& line : lines) {
    out += std::to_string(line.stages);
    if (!line.plan) {
      for (std::size_t k = 0; k < 8 + columns.size(); ++k) out += "\t-";
      out += "\tno plan: " + line.why + (line.change.empty() ? "" : "; " + line.change) + "\n";
      continue;
    }
    out += plan_counts(*line.plan);
    for (const std::string& cell : line.cells) out += "\t" + cell;
    out += "\t" + (line.note.empty() ? "" : "no batch file: " + line.note) + "\n";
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
  return problem.finite ? ", one isolated lot of " + units + " sampled without replacement"
                        : ", lots of " + units;
}

// A family's line: with a plan its acceptance and ASN at both points and its most
// units, with a lot also its AOQL, where, and its ATI at the AQL.
ReportLine family_line(const DesignProblem& problem, const FamilyResult& r, bool people,
                       std::optional<analysis::Curtailment> curtail) {
  ReportLine line{r.stages, nullptr, {}, r.why, r.change, ""};
  if (!r.plan) return line;
  const DesignedPlan& d = *r.plan;
  const std::string percent = people ? "%" : "";
  line.plan = &d.plan;
  line.note = console_change(d.plan, problem.efficiency);
  line.cells = {fixed(d.acceptance_at_aql * 100, 2) + percent, fixed(d.acceptance_at_ltpd * 100, 2) + percent,
                fixed(d.asn_at_aql, 2), fixed(d.asn_at_ltpd, 2), std::to_string(d.largest_sample)};
  if (curtail) {
    const std::optional<double> asn =
        analysis::CurtailedInspection(analysis::staged_plan(d.plan), *curtail).asn(problem.aql, problem.major / 100);
    line.cells.insert(line.cells.begin() + 3, asn ? fixed(*asn, 2) : "-");
  }
  if (stream_figures(problem)) {
    const LotFigures lots = lot_figures(d.plan, *problem.lot, problem.aql, problem.major);
    for (const std::string& cell : aoql_cells(lots.aoql, people ? 2 : 4, percent)) line.cells.push_back(cell);
    line.cells.push_back(fixed(lots.ati, 2));
  }
  return line;
}

std::vector<ReportLine> family_lines(const DesignProblem& problem, const std::vector<FamilyResult>& results,
                                     bool people, std::optional<analysis::Curtailment> curtail) {
  std::vector<ReportLine> lines;
  for (const FamilyResult& r : results) lines.push_back(family_line(problem, r, people, curtail));
  return lines;
}

}  // namespace

namespace {

// The columns in the order of their cells. Without a lot the table shows the
// acceptance at both points and the ASN at the AQL; in lots of N the ATI and
// the AOQL take the place of the acceptance at the LTPD.
std::vector<Column> family_columns(const DesignProblem& problem, std::optional<analysis::Curtailment> curtail) {
  const bool lots = stream_figures(problem);
  // Where a large plan makes the table too wide, the acceptances give way first,
  // then the columns from the right; the ASN at the AQL stays.
  std::vector<Column> columns = {{"accepted_at_aql", curtail.has_value(), 2},
                                 {"accepted_at_ltpd", lots || curtail.has_value(), 3},
                                 {"asn_at_aql", false},
                                 {"asn_at_ltpd", true},
                                 {"largest_sample", true}};
  // The curtailed ASN at the AQL follows the ASN there; the acceptances, which
  // every plan shown meets, make room for it (--wide shows them).
  if (curtail) columns.insert(columns.begin() + 3, {"curtailed_asn", false, 1});
  if (lots)
    columns.insert(columns.end(), {{"aoql", false, 1}, {"aoql_quality", true}, {"ati_at_aql", false, 1}});
  return columns;
}

}  // namespace

std::string report_for_people(const DesignProblem& problem, const std::vector<FamilyResult>& results, bool wide,
                              std::optional<analysis::Curtailment> curtail) {
  const std::string head =
      "Smallest plans with lots at the AQL of " + shortest_text(problem.aql) + "% accepted with at least " +
      shortest_text(100 - problem.alpha) + "% and at the LTPD of " + shortest_text(problem.ltpd) +
      "% with at most " + shortest_text(problem.beta) + "%; " + shortest_text(problem.major) +
      "% of the nonconforming units major, testing efficiency " + shortest_text(problem.efficiency) + "%" +
      (problem.equal_stages ? ", equal stages for two" : "") + lots_text(problem) + ".";
  const std::string curtailed =
      curtail ? wrapped_text("Curtailed ASN: the ASN at the AQL when " +
                                 std::string(analysis::curtailment_summary(*curtail)) +
                                 "; the plans are the smallest by the full ASN.",
                             0)
              : "";
  return wrapped_text(head, 0) + curtailed + "\n" +
         aligned_table(family_columns(problem, curtail), family_lines(problem, results, true, curtail), wide);
}

std::string report_tab_separated(const DesignProblem& problem, const std::vector<FamilyResult>& results,
                                 std::optional<analysis::Curtailment> curtail) {
  return tab_separated_table(family_columns(problem, curtail), family_lines(problem, results, false, curtail));
}

}  // namespace lotvista::design
