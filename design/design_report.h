// The designed plans as a table for people (aligned, labelled) or for programs
// (tab-separated with one header line).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/curtailed_inspection.h"
#include "analysis/rectifying_inspection.h"
#include "design/search/plan_search.h"
#include "platform/format.h"
#include "report/plan_text.h"
#include "report/table_layout.h"

namespace lotvista::design {

// With a lot size, each plan's AOQL, where it is reached and its ATI at the AQL too.
// The table for people shows the columns every reader needs, within 100
// characters; `wide` (and --tsv always) shows them all.
// With a rule of curtailment, each plan's curtailed ASN at the AQL beside its ASN.
std::string report_for_people(const DesignProblem& problem, const std::vector<FamilyResult>& results, bool wide,
                              std::optional<analysis::Curtailment> curtail = std::nullopt);
std::string report_tab_separated(const DesignProblem& problem, const std::vector<FamilyResult>& results,
                                 std::optional<analysis::Curtailment> curtail = std::nullopt);

// What the tables of both designs share.
std::string fixed(double value, int decimals);

// A family's line in a table: its plan and the cells under the heads, or, without
// a plan, why and a change of requirement that gives one (either may be empty).
struct ReportLine {
  int stages = 1;
  const SamplingPlan* plan = nullptr;
  std::vector<std::string> cells;
  std::string why, change;
  std::string note;  // with a plan: why it gets no batch file (the console would not keep it)
};
// A column of figures: its --tsv name (the table's heading says the same words)
// and whether the table for people shows it only when asked for all (--wide).
struct Column {
  std::string name;
  bool wide = false;
  int give_way = 0;  // where the table for people is too wide: as TableColumn's
};
// Aligned for people: the stages, the plan in words, the cells of the columns
// shown, right-aligned; and the line naming those left out to fit, if any.
std::string aligned_table(const std::vector<Column>& columns, const std::vector<ReportLine>& lines, bool wide);
// Tab-separated with one header line: stages, n1 to a3, every column's cells, note.
std::string tab_separated_table(const std::vector<Column>& columns, const std::vector<ReportLine>& lines);

// A plan in lots of N units.
struct LotFigures {
  std::optional<analysis::RectifyingInspection::Peak> aoql;
  double ati = 0;  // at the given quality
};
LotFigures lot_figures(const SamplingPlan& plan, int lot, double percentage, double major);
// The AOQL and where it is reached as two cells, "-" where the AOQ only rises.
std::vector<std::string> aoql_cells(const std::optional<analysis::RectifyingInspection::Peak>& aoql, int decimals,
                                    const std::string& unit);

}  // namespace lotvista::design
