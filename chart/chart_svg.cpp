/*
 * Turns finished plan figures into SVG text, as a whole chart or as one figure alone. Both go
 * through figures_of, which has one_plan draw a single plan with a colour for each share, or
 * side_by_side several plans at one share with a colour for each plan. These fill a Figures with
 * panels; drawing starts once the page height is known. The line functions change stored curves
 * into points, and the add_ functions append to a panel. Their order matters, as add_finite_line
 * also changes the series that was added before it.
 */
#include "chart/chart_svg.h"

#include <algorithm>
#include <cstdio>

#include "analysis/plan_analysis.h"
#include "drawing/axis.h"
#include "drawing/panel.h"
#include "chart/plan_title.h"
#include "chart/risk_table.h"
#include "drawing/svg.h"
#include "platform/utf8_text.h"

namespace lotvista::chart {

using namespace drawing;  // the drawing of charts, shared with lotvista-standard
namespace {

// Leaves room for the title, whose baseline draw_title puts at 32.
constexpr double kFirstPanelTop = 60;

// Indexed by a share's style, which is also its marker, so a style must lie in 0 to SHARE_COUNT -
// 1. A share drawn alone thereby keeps the colour of its style.
const char* const kShareColours[SHARE_COUNT] = {"#0072b2", "#e69f00", "#009e73", "#cc79a7", "#d55e00"};
// Each plan also with a marker of its own.
const auto& kPlanColours = PLAN_COLOURS;

std::string share_name(const Share& share) { return share_text(share) + "% major"; }

// With %g, 95 gives "95%" and 2.5 gives "2.5%", without trailing zeros. Values are rounded to six
// significant digits in the label; the plotted position is not affected.
std::string percent_label(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g%%", value);
  return text;
}

// A name no wider than the legend leaves room for: the end of a long one, in
// whole characters.
std::string fitted(const std::string& name, std::size_t width) {
  // Counts characters and not bytes, so a name with accented letters is not shortened too early.
  if (character_count(name) <= width) return name;
  // The dots count towards the width: a name of 30 characters fitted to 26 keeps its last 23. The
  // width must be at least 3, or the unsigned subtraction wraps round; the callers pass 22 and 26.
  return "..." + last_characters(name, width - 3);
}

// The file's name, then the plan in short form, broken before a " + " where it
// would run past the page.
std::vector<std::string> legend_lines(const PlanFigures& plan) {
  std::vector<std::string> lines = {fitted(plan.name, 26)};
  const std::string plan_text = plan_short_form(plan.data.plan);
  std::string line;
  for (std::size_t start = 0; start < plan_text.size();) {
    std::size_t plus = plan_text.find(" + ", start);
    const std::string piece =
        plan_text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    const std::string joined = line.empty() ? piece : line + " + " + piece;
    // Two pieces of 11 characters join to 25 with the " + " between them, so the first is pushed
    // with a trailing " +" and the second starts a new line. A joined line of 24 stays whole and
    // grows to 26 at most when " +" is added later. A single piece that is longer than this is not
    // broken.
    if (!line.empty() && joined.size() > 24) {
      lines.push_back(line + " +");
      line = piece;
    } else {
      line = joined;
    }
    // Steps over the three characters of " + "; when there is no further one, start moves to the
    // end and the loop stops.
    start = plus == std::string::npos ? plan_text.size() : plus + 3;
  }
  // The loop pushes a line when the next piece does not fit, so the last line is still waiting
  // here.
  lines.push_back(line);
  return lines;
}

std::vector<Point> oc_line(const ShareFigures& share) {
  std::vector<Point> line;
  for (const analysis::CurvePoint& p : share.curve) line.push_back({p.percentage, p.yield});
  return line;
}

// One function for two panels: asn chooses between the sample number and the yield. Points without
// a sample number are left out, since a zero in their place would pull the line to the axis.
std::vector<Point> finite_line(const ShareFigures& share, bool asn) {
  std::vector<Point> line;
  for (const analysis::CurvePoint& p : share.finite_curve)
    if (!asn || p.asn) line.push_back({p.percentage, asn ? *p.asn : p.yield});
  return line;
}

// Every count of a small isolated lot gets a dot; a larger one only its line.
constexpr std::size_t kMostDots = 60;

// With --finite the isolated lot's curve, solid, in front of the process's, dashed.
void add_finite_line(Panel& panel, const std::vector<Point>& line, const std::string& colour, int marker,
                     const std::string& attributes) {
  if (line.empty()) return;
  // Dashes the last series of the panel, which must be the process's line for the same share or
  // plan. So this has to be called straight after that line is pushed and before add_curtailed, or
  // the wrong line is dashed. With no isolated lot the early return leaves the process's line
  // solid.
  panel.series.back().dashed = true;
  panel.series.push_back({colour, marker, attributes + " data-lot=\"isolated\"", line,
                          line.size() <= kMostDots ? line : std::vector<Point>{}, false, true});
}

void add_finite(Panel& panel, const ShareFigures& share, const std::string& colour, int marker,
                const std::string& attributes, bool asn) {
  add_finite_line(panel, finite_line(share, asn), colour, marker, attributes);
}

// The isolated lot's AOQ or ATI.
std::vector<Point> finite_lot_line(const ShareFigures& share, double LotPoint::*value) {
  // The member pointer picks the AOQ or the ATI, so both panels read the same stored curve;
  // lot_line does the same for the process.
  std::vector<Point> line;
  for (const LotPoint& p : share.finite_lot_curve) line.push_back({p.percentage, p.*value});
  return line;
}

// Which line is which, when the isolated lot is drawn.
void add_finite_legend(Panel& panel, const PlanFigures& plan) {
  // The grey of these entries stands for no share or plan: they explain solid against dashed for
  // all colours at once. A finite plan must have its lot set, as the lot is read here without a
  // check.
  if (!plan.finite) return;
  panel.legend.push_back({"#333333", NO_MARKER, {"a lot of " + std::to_string(*plan.lot) + " units", "(type A)"}});
  panel.legend.push_back({"#333333", NO_MARKER, {"the process (type B)"}, true});
}

// With --curtail the curtailed ASN or ATI, dashed, beside the full inspection's.
void add_curtailed(Panel& panel, const ShareFigures& share, const std::string& colour, int marker,
                   const std::string& attributes, bool ati) {
  std::vector<Point> line;
  for (const CurtailedPoint& p : share.curtailed_curve) {
    // The curtailed ASN is there at every point, the curtailed ATI may be missing. If no point has
    // one, nothing is pushed and the panel stays without a dashed line.
    if (!ati) line.push_back({p.percentage, p.asn});
    else if (p.ati) line.push_back({p.percentage, *p.ati});
  }
  if (line.empty()) return;
  panel.series.push_back({colour, marker, attributes + " data-inspection=\"curtailed\"", line, {}, true, false});
}

// Has no default case, so a compiler can warn when a new rule is added to the enumeration; the
// empty string after the switch satisfies the return type.
const char* curtailed_words(analysis::Curtailment rule) {
  switch (rule) {
    case analysis::Curtailment::stage:
      return "curtailed by stage";
    case analysis::Curtailment::reject:
      return "curtailed on rejection";
    case analysis::Curtailment::full:
      return "curtailed both ways";
  }
  return "";
}

// Which line is which, with the rule's note under the panel.
void add_curtailed_legend(Panel& panel, const PlanFigures& plan, bool ati) {
  if (!plan.curtail) return;
  const analysis::Curtailment rule = *plan.curtail;
  panel.legend.push_back({"#333333", NO_MARKER, {"inspected in full"}});
  panel.legend.push_back({"#333333", NO_MARKER, {curtailed_words(rule)}, true});
  // Matters for the full rule alone: a share above 0 percent major means that some unit may be
  // major, and then early acceptance does not apply to that share's curve.
  const bool majors = std::any_of(plan.shares.begin(), plan.shares.end(),
                                  [](const ShareFigures& share) { return share.share.fraction > 0; });
  // The order of these tests counts. On the ATI panel the stage and reject rules share one note,
  // so they must be caught before the tests that describe how each rule stops on the ASN panel.
  if (ati && rule != analysis::Curtailment::full)
    panel.note = "Dashed: a rejected lot is screened whole anyway, so stopping early on rejection leaves the ATI as it is.";
  else if (rule == analysis::Curtailment::stage)
    panel.note = "Dashed: a further stage is not taken once no later stage can accept the lot.";
  else if (rule == analysis::Curtailment::reject)
    panel.note = "Dashed: inspection stops at a major, at the reject number, or once acceptance is impossible.";
  else if (majors)
    panel.note = "Dashed: stops once the decision is certain; where a unit may be major, only on rejection.";
  else
    panel.note = "Dashed: inspection stops as soon as the decision is certain, either way.";
}

// Points that carry no sample number are skipped, so the line can come out empty.
std::vector<Point> asn_line(const ShareFigures& share) {
  std::vector<Point> line;
  for (const analysis::CurvePoint& p : share.curve)
    if (p.asn) line.push_back({p.percentage, *p.asn});
  return line;
}

// The results file's rows, where the file has a column for the share; rows
// beyond the axis are not drawn.
std::vector<Point> row_markers(const PlanFigures& plan, const Share& share, double top) {
  std::vector<Point> markers;
  // A share that is not among the file's columns, such as one typed with --major 33, has a curve
  // but no markers. The callers then give its legend entry no marker either.
  if (!share.column) return markers;
  for (const ResultRow& row : plan.rows)
    if (row.percentage <= top) markers.push_back({row.percentage, row.yields[*share.column]});
  return markers;
}

// A panel without reference lines yet, from 0 to x_top and 0 to y_top.
Panel plain_panel(const char* id, const char* title, const char* y_label, double x_top, double y_top) {
  Panel panel;
  panel.id = id;
  panel.title = title;
  panel.y_label = y_label;
  panel.x_top = x_top;
  panel.y_top = y_top;
  return panel;
}

Panel oc_panel(double top, const analysis::Requirements& requirements) {
  Panel panel = plain_panel("oc", "Operating characteristic", "Expected first-pass yield (%)", top, 100.0);
  using Place = ReferenceLine::Place;
  // With the usual risks of 5 and 10 these lines lie at 95%, 50% and 10%. The first and last are
  // the heights at which the producer's and the consumer's quality are read from a curve.
  panel.references = {
      {100.0 - requirements.alpha, percent_label(100.0 - requirements.alpha), Place::outside_right},
      {50.0, "50%", Place::outside_right},
      {requirements.beta, percent_label(requirements.beta), Place::outside_right}};
  // The mark sits where the requirement's quality meets its acceptance limit: an AQL of 1 with
  // alpha 5 is marked at (1, 95). A curve passing at or above that point meets it, while for the
  // LTPD a curve must pass at or below its mark.
  if (requirements.aql) panel.marked.push_back({{*requirements.aql, 100.0 - requirements.alpha}});
  if (requirements.ltpd) panel.marked.push_back({{*requirements.ltpd, requirements.beta}});
  return panel;
}

// The requirement points in words, for a legend with room for them.
std::vector<LegendEntry> requirement_entries(const analysis::Requirements& requirements) {
  std::vector<LegendEntry> entries;
  if (requirements.aql)
    entries.push_back({"black", REQUIREMENT_MARKER,
                       {"AQL " + percent_label(*requirements.aql),
                        "accepted " + percent_label(100.0 - requirements.alpha) + " or more"}});
  if (requirements.ltpd)
    entries.push_back({"black", REQUIREMENT_MARKER,
                       {"LTPD " + percent_label(*requirements.ltpd),
                        "accepted " + percent_label(requirements.beta) + " or less"}});
  return entries;
}

Panel asn_panel(double top, double y_top) {
  return plain_panel("asn", "Average sample number", "Expected units inspected per lot", top, y_top);
}

// The AOQ or the ATI of the share's stream of lots.
std::vector<Point> lot_line(const ShareFigures& share, double LotPoint::*value) {
  std::vector<Point> line;
  for (const LotPoint& p : share.lot_curve) line.push_back({p.percentage, p.*value});
  return line;
}

// Two decimals, as the risk table's; small values keep two significant digits.
std::string significant(double value) {
  char text[32];
  // From 0.1 up the value has two decimals, so 0.5 reads "0.50%". Below that, two decimals would
  // wipe out most of the number, so 0.0123 reads "0.012%" instead of "0.01%".
  std::snprintf(text, sizeof text, value >= 0.1 ? "%.2f%%" : "%.2g%%", value);
  return text;
}

// Whether the largest AOQ in range is another point than the first peak, as shown.
bool passes_first_peak(const ShareFigures& share) {
  // Without a largest AOQ there is nothing to add to the legend; with one but no first peak it is
  // worth saying in any case.
  if (!share.aoq_max) return false;
  if (!share.aoql) return true;
  // Compares the printed texts, not the numbers: peaks of 1.234 and 1.231 both read "1.23%", and
  // if their positions print alike too, a second legend line would merely repeat the first.
  return significant(share.aoq_max->aoql) != significant(share.aoql->aoql) ||
         significant(share.aoq_max->percentage) != significant(share.aoql->percentage);
}

// At full efficiency the AOQL is the largest AOQ; below it, the first peak, after
// which the AOQ may rise again, so the largest in range is said too where it is
// another point.
std::vector<std::string> aoql_lines(const ShareFigures& share) {
  std::vector<std::string> lines;
  // Whether aoq_max is set decides the wording: with it the first peak is not called the AOQL,
  // because a larger AOQ may follow further along the axis.
  if (!share.aoql)
    lines.push_back(share.aoq_max ? "no first peak: the AOQ only rises" : "no AOQL: the AOQ only rises");
  else if (share.aoq_max)
    lines.push_back("first peak " + significant(share.aoql->aoql) + " at " + significant(share.aoql->percentage));
  else
    lines.push_back("AOQL " + significant(share.aoql->aoql) + " at " + significant(share.aoql->percentage));
  if (passes_first_peak(share))
    lines.push_back("largest " + significant(share.aoq_max->aoql) + " at " + significant(share.aoq_max->percentage));
  return lines;
}

// Below full efficiency: why the AOQ climbs again.
const char* const kMissedUnitsNote =
    "Below 100% efficiency the units the testing misses stay in screened lots too: the AOQ rises again "
    "towards p(1 - e).";

std::vector<std::string> aoq_legend_lines(std::string name, const ShareFigures& share) {
  std::vector<std::string> lines = {std::move(name)};
  for (std::string& line : aoql_lines(share)) lines.push_back(std::move(line));
  return lines;
}

// The AOQ panel's height: a little above the highest point of any curve drawn.
double aoq_top(const std::vector<const ShareFigures*>& shares) {
  double top = 0.0;
  for (const ShareFigures* share : shares) {
    for (const LotPoint& p : share->lot_curve) top = std::max(top, p.aoq);
    // The isolated lot's AOQ can rise above the process's, so both curves count, or the higher one
    // could leave the panel.
    for (const LotPoint& p : share->finite_lot_curve) top = std::max(top, p.aoq);
  }
  // The extra tenth keeps the highest point off the panel's upper edge. An AOQ that is zero
  // throughout would give an axis of no height, so 1 is used instead.
  return top > 0 ? nice_ceiling(top * 1.1) : 1.0;
}

Panel aoq_panel(double top, double y_top) {
  return plain_panel("aoq", "Average outgoing quality", "Outgoing nonconformance (%)", top, y_top);
}

Panel ati_panel(double top, int lot) {
  // The axis ends at least 5 percent above the lot: for 1000 units at 1050 before rounding up.
  // This leaves space for the reference line at N and the label above it.
  Panel panel = plain_panel("ati", "Average total inspection", "Expected units inspected per lot", top,
                            nice_ceiling(lot * 1.05));
  panel.references = {{static_cast<double>(lot), "N = " + std::to_string(lot) + ", the whole lot",
                       ReferenceLine::Place::above_left}};
  return panel;
}

// The ATI at the process average, as a point on the curve with a dashed line to
// the axis, and its value for the legend.
void add_ati_at_average(Panel& panel, const PlanFigures& plan, const ShareFigures& share, const std::string& colour,
                        const std::string& attributes, LegendEntry& entry) {
  // An average beyond the end of the axis gets neither a point nor a legend line, as the point
  // would fall outside the panel.
  if (!share.ati_at_average || !plan.average || *plan.average > panel.x_top) return;
  panel.peaks.push_back({{*plan.average, *share.ati_at_average}, colour, attributes});
  char text[64];
  std::snprintf(text, sizeof text, "ATI %.1f at %s", *share.ati_at_average, percent_label(*plan.average).c_str());
  // Changes the caller's entry, so the call must come before the entry is copied into the panel's
  // legend.
  entry.lines.push_back(text);
}

void add_peak(Panel& panel, const ShareFigures& share, const std::string& colour,
              const std::string& attributes) {
  // A curve that only rises has no peak, so it gets no mark here; aoql_lines says so in the
  // legend.
  if (share.aoql) panel.peaks.push_back({{share.aoql->percentage, share.aoql->aoql}, colour, attributes});
}

// The size starts at 16 and shrinks in proportion to the title's length. On a page 900 wide, 860 /
// (0.56 x 96) is just under 16, so titles from 96 characters on are made smaller, and one of 120
// gets about 12.8.
void draw_title(Svg& svg, const std::string& title) {
  // A long title gets a smaller font rather than leaving the page (a character is
  // about 0.56 of the font size wide).
  const double size = std::min(16.0, (PAGE_WIDTH - 40) / (0.56 * static_cast<double>(title.size())));
  svg.text(PAGE_WIDTH / 2, 32, title,
           "class=\"title\" text-anchor=\"middle\" font-size=\"" + number(size) + "\"");
}

// The title in lines of at most width characters, broken after a "; " where it
// can be, else between words.
std::vector<std::string> title_lines(const std::string& title, std::size_t width) {
  // First pass: whole clauses are gathered into lines for as long as they fit. The second pass
  // then breaks those that are too long by themselves.
  std::vector<std::string> clauses;
  std::string line;
  for (std::size_t start = 0; start < title.size();) {
    const std::size_t end = title.find("; ", start);
    // The semicolon stays with its clause and the space after it is dropped: "a; b" gives "a;" and
    // "b", which are joined again with a space if they fit on one line.
    const std::string clause = title.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    const std::string joined = line.empty() ? clause : line + " " + clause;
    if (!line.empty() && character_count(joined) > width) {
      clauses.push_back(line);
      line = clause;
    } else {
      line = joined;
    }
    start = end == std::string::npos ? title.size() : end + 2;
  }
  // Adds the line still being gathered; for an empty title this is one empty line, so the list of
  // clauses is not empty.
  clauses.push_back(line);
  std::vector<std::string> lines;
  for (const std::string& clause : clauses)
    for (std::string& piece : wrapped(clause, width)) lines.push_back(std::move(piece));
  return lines;
}

// What is drawn: the title, the OC panel with the rows of its table of risk
// points, and the panels after it (ASN, AOQ, ATI, those the plans have).
struct Figures {
  std::string title;
  Panel oc;
  // Each row points to a ShareFigures inside the plans that were passed in, so the plans must
  // outlive this object.
  std::vector<TableRow> table;
  std::optional<int> finite_lot;  // the isolated lot's units, whose rows the table shows too
  std::vector<Panel> more;
};

// Colours and markers follow the share here, not the plan. The OC panel is filled first, then the
// ASN panel if there is one, then AOQ and ATI when a lot is given.
Figures one_plan(const PlanFigures& plan, double top, const analysis::Requirements& requirements) {
  const SamplingPlan& p = plan.data.plan;
  // In full, a one-stage plan always inspects n1 units, so its ASN is a flat line and worth a
  // panel only beside a curtailed one.
  const bool with_asn = p.stages >= 2 || plan.curtail;
  Figures figures{plan_title(p), oc_panel(top, requirements), {}, plan.finite ? plan.lot : std::nullopt, {}};
  Panel& oc = figures.oc;
  std::vector<TableRow>& table = figures.table;
  for (const ShareFigures& share : plan.shares) {
    const Share& s = share.share;
    const std::string colour = kShareColours[s.style];
    const std::vector<Point> markers = row_markers(plan, s, top);
    oc.series.push_back({colour, s.style, "data-share=\"" + share_text(s) + "\"", oc_line(share), markers});
    add_finite(oc, share, colour, s.style, "data-share=\"" + share_text(s) + "\"", false);
    // The legend shows a marker just where the plot has some: a share without a column, or with
    // all its rows beyond the axis, is listed by its line alone.
    oc.legend.push_back({colour, markers.empty() ? NO_MARKER : s.style, {share_name(s)}});
    table.push_back({colour, s.style, share_name(s), &share});
  }
  add_finite_legend(oc, plan);
  for (const LegendEntry& entry : requirement_entries(requirements)) oc.legend.push_back(entry);

  if (with_asn) {
    // The largest number of units the plan can inspect bounds the ASN, so it sets the height of
    // the axis, again with 5 percent to spare.
    const int all = analysis::largest_sample(p);
    Panel asn = asn_panel(top, nice_ceiling(all * 1.05));
    // With one stage the total and n1 are the same, and two reference lines would lie on each
    // other; so there is one line here and two for longer plans. Of those two, the total is
    // labelled above and n1 below.
    if (p.stages == 1)
      asn.references = {{static_cast<double>(p.n1), "n = " + std::to_string(p.n1), ReferenceLine::Place::above_left}};
    else
      asn.references = {
          {static_cast<double>(all), (p.stages == 3 ? "n1 + n2 + n3 = " : "n1 + n2 = ") + std::to_string(all),
           ReferenceLine::Place::above_left},
          {static_cast<double>(p.n1), "n1 = " + std::to_string(p.n1), ReferenceLine::Place::below_left}};
    for (const ShareFigures& share : plan.shares) {
      const Share& s = share.share;
      asn.series.push_back(
          {kShareColours[s.style], s.style, "data-share=\"" + share_text(s) + "\"", asn_line(share), {}});
      // Follows the push of the full ASN directly, because it dashes the last series. The
      // curtailed line comes after it.
      add_finite(asn, share, kShareColours[s.style], s.style, "data-share=\"" + share_text(s) + "\"", true);
      add_curtailed(asn, share, kShareColours[s.style], s.style, "data-share=\"" + share_text(s) + "\"", false);
      asn.legend.push_back(
          {kShareColours[s.style], NO_MARKER, {share_name(s)}});  // the curves have no markers
    }
    add_finite_legend(asn, plan);
    add_curtailed_legend(asn, plan, false);
    figures.more.push_back(asn);
  }
  if (plan.lot) {
    // Both curves of every share are looked at before the panel is made, since its height is fixed
    // at that point.
    std::vector<const ShareFigures*> shown;
    for (const ShareFigures& share : plan.shares) shown.push_back(&share);
    Panel aoq = aoq_panel(top, aoq_top(shown));
    Panel ati = ati_panel(top, *plan.lot);
    for (const ShareFigures& share : plan.shares) {
      const Share& s = share.share;
      const std::string colour = kShareColours[s.style];
      const std::string attributes = "data-share=\"" + share_text(s) + "\"";
      aoq.series.push_back({colour, s.style, attributes, lot_line(share, &LotPoint::aoq), {}});
      add_finite_line(aoq, finite_lot_line(share, &LotPoint::aoq), colour, s.style, attributes);
      aoq.legend.push_back({colour, NO_MARKER, aoq_legend_lines(share_name(s), share)});
      // One share with a largest AOQ is enough for the note, which explains the second rise for
      // the whole panel.
      if (share.aoq_max) aoq.note = kMissedUnitsNote;
      add_peak(aoq, share, colour, attributes);
      ati.series.push_back({colour, s.style, attributes, lot_line(share, &LotPoint::ati), {}});
      add_finite_line(ati, finite_lot_line(share, &LotPoint::ati), colour, s.style, attributes);
      add_curtailed(ati, share, colour, s.style, attributes, true);
      // Built apart from the legend so that the ATI at the process average can be added as a
      // second line before it is stored.
      LegendEntry entry{colour, NO_MARKER, {share_name(s)}};
      add_ati_at_average(ati, plan, share, colour, attributes, entry);
      ati.legend.push_back(entry);
    }
    add_curtailed_legend(ati, plan, true);
    add_finite_legend(aoq, plan);
    add_finite_legend(ati, plan);
    figures.more.push_back(aoq);
    figures.more.push_back(ati);
  }
  return figures;
}

// Takes the share, the lot and the isolated lot's setting from the first plan and applies them to
// all. This holds because chart() works out every plan with the same request, and gives several
// files a single share when drawing.
Figures side_by_side(const std::vector<PlanFigures>& plans, double top, const analysis::Requirements& requirements) {
  const Share share = plans.front().shares.front().share;
  const std::optional<int> lot = plans.front().lot;
  Figures figures{std::to_string(plans.size()) + " plans side by side, " + share_text(share) +
                      "% of the nonconforming units major",
                  oc_panel(top, requirements), {}, plans.front().finite ? lot : std::nullopt, {}};
  Panel& oc = figures.oc;
  int largest = 0;
  std::vector<LegendEntry> legend;
  std::vector<TableRow>& table = figures.table;
  for (std::size_t k = 0; k < plans.size(); ++k) {
    const PlanFigures& plan = plans[k];
    const std::string colour = kPlanColours[k];
    // The position in the list decides colour, marker and the data-file number, which counts from
    // 1. The colours must therefore reach at least as far as the number of files a run accepts.
    const int marker = static_cast<int>(k);
    const std::string attributes =
        "data-file=\"" + std::to_string(k + 1) + "\" data-share=\"" + share_text(share) + "\"";
    const std::vector<Point> markers = row_markers(plan, share, top);
    oc.series.push_back({colour, marker, attributes, oc_line(plan.shares.front()), markers});
    add_finite(oc, plan.shares.front(), colour, marker, attributes, false);
    legend.push_back({colour, markers.empty() ? NO_MARKER : marker, legend_lines(plan)});
    table.push_back({colour, marker, fitted(plan.name, 22), &plan.shares.front()});
    // The ASN axis is common to all plans, so it has to fit the largest of them.
    largest = std::max(largest, analysis::largest_sample(plan.data.plan));
  }
  // Copied before the isolated lot's entries are added to the OC panel, so legend itself keeps
  // exactly one entry for each plan, in order, for use on the ASN panel.
  oc.legend = legend;
  add_finite_legend(oc, plans.front());

  Panel asn = asn_panel(top, nice_ceiling(largest * 1.05));
  for (std::size_t k = 0; k < plans.size(); ++k) {
    asn.series.push_back(
        {kPlanColours[k],
         static_cast<int>(k),
         "data-file=\"" + std::to_string(k + 1) + "\" data-share=\"" + share_text(share) + "\"",
         asn_line(plans[k].shares.front()),
         {}});
    add_finite(asn, plans[k].shares.front(), kPlanColours[k], static_cast<int>(k),
               "data-file=\"" + std::to_string(k + 1) + "\" data-share=\"" + share_text(share) + "\"", true);
    add_curtailed(asn, plans[k].shares.front(), kPlanColours[k], static_cast<int>(k),
                  "data-file=\"" + std::to_string(k + 1) + "\" data-share=\"" + share_text(share) + "\"", false);
  }
  // The plans' entries come first and the general ones are appended after them. The ATI legend
  // below relies on this when it takes entry k for plan k.
  asn.legend = legend;
  for (LegendEntry& entry : asn.legend) entry.marker = NO_MARKER;  // the curves have no markers
  add_finite_legend(asn, plans.front());
  add_curtailed_legend(asn, plans.front(), false);
  figures.more.push_back(asn);
  if (lot) {
    std::vector<const ShareFigures*> shown;
    for (const PlanFigures& plan : plans) shown.push_back(&plan.shares.front());
    Panel aoq = aoq_panel(top, aoq_top(shown));
    Panel ati = ati_panel(top, *lot);
    for (std::size_t k = 0; k < plans.size(); ++k) {
      // Within this loop the name figures means one plan's numbers and hides the page's Figures;
      // the finished panels are added to the page after the loop, where the name has its outer
      // meaning again.
      const ShareFigures& figures = plans[k].shares.front();
      const std::string attributes =
          "data-file=\"" + std::to_string(k + 1) + "\" data-share=\"" + share_text(share) + "\"";
      aoq.series.push_back({kPlanColours[k], static_cast<int>(k), attributes, lot_line(figures, &LotPoint::aoq), {}});
      add_finite_line(aoq, finite_lot_line(figures, &LotPoint::aoq), kPlanColours[k], static_cast<int>(k), attributes);
      aoq.legend.push_back({kPlanColours[k], NO_MARKER, aoq_legend_lines(fitted(plans[k].name, 26), figures)});
      if (figures.aoq_max) aoq.note = kMissedUnitsNote;
      add_peak(aoq, figures, kPlanColours[k], attributes);
      ati.series.push_back({kPlanColours[k], static_cast<int>(k), attributes, lot_line(figures, &LotPoint::ati), {}});
      add_finite_line(ati, finite_lot_line(figures, &LotPoint::ati), kPlanColours[k], static_cast<int>(k), attributes);
      add_curtailed(ati, figures, kPlanColours[k], static_cast<int>(k), attributes, true);
      // With a process average the legend gives the ATI there in place of the plan.
      LegendEntry entry = asn.legend[k];
      // Replaces the plan's short form with its name alone, to make room for the line with the ATI
      // that add_ati_at_average appends.
      if (figures.ati_at_average) entry.lines = {fitted(plans[k].name, 26)};
      add_ati_at_average(ati, plans[k], figures, kPlanColours[k], attributes, entry);
      ati.legend.push_back(entry);
    }
    add_curtailed_legend(ati, plans.front(), true);
    add_finite_legend(aoq, plans.front());
    add_finite_legend(ati, plans.front());
    // AOQ before ATI, as in one_plan; render_chart stacks the panels in the order they are added.
    figures.more.push_back(aoq);
    figures.more.push_back(ati);
  }
  return figures;
}

Figures figures_of(const std::vector<PlanFigures>& plans, double top, const analysis::Requirements& requirements) {
  return plans.size() == 1 ? one_plan(plans.front(), top, requirements) : side_by_side(plans, top, requirements);
}

}  // namespace

std::string render_chart(const std::vector<PlanFigures>& plans, double top,
                         const analysis::Requirements& requirements) {
  const Figures figures = figures_of(plans, top, requirements);
  // The table grows with the number of rows and with the isolated lot's figures, so its height
  // must be known before the page is created.
  const double table_height = risk_table_height(figures.table.size(), figures.finite_lot.has_value());
  // The page is the title's strip, one panel for the OC curves, one for each further panel, and
  // the table. A two-stage plan with a lot has three further panels, so four panel heights in all.
  Svg svg(PAGE_WIDTH,
          kFirstPanelTop + static_cast<double>(1 + figures.more.size()) * PANEL_HEIGHT + table_height);
  draw_title(svg, figures.title);
  draw_panel(svg, figures.oc, kFirstPanelTop);
  draw_risk_table(svg, figures.table, requirements, kFirstPanelTop + PANEL_HEIGHT, figures.finite_lot);
  // The table lies between the OC panel and the others, so these start below both.
  double y = kFirstPanelTop + PANEL_HEIGHT + table_height;
  for (const Panel& panel : figures.more) {
    draw_panel(svg, panel, y);
    y += PANEL_HEIGHT;
  }
  return svg.finish();
}

std::optional<std::string> render_figure(const std::vector<PlanFigures>& plans, double top,
                                         const analysis::Requirements& requirements, const std::string& figure,
                                         double width) {
  const Figures figures = figures_of(plans, top, requirements);
  const Panel* shown = figure == "oc" ? &figures.oc : nullptr;
  // Matches the name against the ids given to the panels, so the names accepted by --figure have
  // to be those ids. A panel the plan does not have leaves shown null, and the caller is told by
  // an empty result.
  for (const Panel& panel : figures.more)
    if (panel.id == figure) shown = &panel;
  if (!shown) return std::nullopt;
  const PanelGeometry geometry = geometry_for_width(width);
  // The chart's 13-unit font takes at most 7.8 units a character.
  const std::vector<std::string> title = title_lines(figures.title, static_cast<std::size_t>((width - 20) / 7.8));
  // Title lines are 18 apart with the first baseline at 22, so the panel starts 10 below the last
  // one: at 32 after one line, at 50 after two. The number of lines comes from the width: 320
  // leaves 300 / 7.8, or 38 characters a line, and 900 leaves 112.
  const double panel_top = 14 + 18 * static_cast<double>(title.size());
  Svg svg(width, panel_top + panel_height(*shown, geometry));
  for (std::size_t k = 0; k < title.size(); ++k)
    svg.text(width / 2, 22 + 18 * static_cast<double>(k), title[k], "class=\"title\" text-anchor=\"middle\"");
  draw_panel(svg, *shown, panel_top, geometry);
  return svg.finish();
}

}  // namespace lotvista::chart
