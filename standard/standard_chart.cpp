#include "standard/standard_chart.h"

#include <algorithm>

#include "analysis/risk_points.h"
#include "analysis/staged_analysis.h"
#include "drawing/axis.h"
#include "drawing/panel.h"
#include "drawing/svg.h"
#include "platform/format.h"
#include "standard/standard_report.h"

namespace lotvista::standard {
namespace {

using namespace drawing;

constexpr double kFirstPanelTop = 60;
constexpr double kTitleLineHeight = 20;
constexpr int kIntervals = 240;       // points of each curve, evenly spaced
constexpr double kCurveEndYield = 2;  // the axis ends where every curve has fallen to this yield

// Where every plan's yield has fallen to kCurveEndYield, up to a round tick.
double axis_top(const StandardRequest& request, const std::vector<const analysis::StagedPlan*>& plans) {
  double top = 0;
  for (const analysis::StagedPlan* plan : plans) {
    analysis::StagedAnalysis analysis(*plan);
    const auto end = analysis::quality_at_yield(
        [&](double percentage) { return analysis.yield(percentage, request.major / 100); }, kCurveEndYield);
    top = std::max(top, end.value_or(99.0));
  }
  return std::min(nice_ceiling(top), 100.0);
}

template <typename Value>
std::vector<Point> curve(double top, const Value& value) {
  std::vector<Point> line;
  for (int k = 0; k <= kIntervals; ++k) {
    const double x = top * k / kIntervals;
    line.push_back({x, value(x)});
  }
  return line;
}

Panel panel(const std::string& id, const std::string& title, const std::string& y_label, double top,
            double y_top) {
  Panel p;
  p.id = id, p.title = title, p.y_label = y_label, p.x_top = top, p.y_top = y_top;
  return p;
}

// Where the drawing's parts stand: the chart's own 900-unit page, each panel
// PANEL_HEIGHT high, or with --width a page of that width, each panel as high as
// it needs at that width.
struct Page {
  double width = PAGE_WIDTH;
  PanelGeometry geometry;
  bool at_width = false;
};

Page page_of(const StandardRequest& request) {
  if (!request.width) return {};
  const double width = *request.width;
  return {width, geometry_for_width(width), true};
}

double height_of(const Page& page, const Panel& panel) {
  return page.at_width ? panel_height(panel, page.geometry) : PANEL_HEIGHT;
}

// A panel's title, or its short form where the title, centred over the plot,
// would run past a page narrower than the chart's (the bold 15-unit font takes
// at most 9.2 units a character).
std::string fitting(const Page& page, const std::string& title, const std::string& short_title) {
  const double centre = (page.geometry.plot_left + page.geometry.plot_right) / 2;
  const double half = 4.6 * static_cast<double>(title.size());
  return page.at_width && (centre - half < 4 || centre + half > page.width - 4) ? short_title : title;
}

// How many characters a line of the legend takes: on the chart's own page 28;
// at another width as many of the 11-unit font (at most 6.6 units each) as fit
// between the legend's text and the page's edge.
std::size_t legend_characters(const Page& page) {
  if (!page.at_width) return 28;
  return static_cast<std::size_t>((page.width - page.geometry.legend_left - 50) / 6.6);
}

// The title's lines: on the chart's own page one line, its font made smaller
// where it would run past the page; at another width lines of the 16-unit
// font, broken between words.
struct Title {
  std::vector<std::string> lines;
  double size = 16;
};

Title title_of(const Page& page, const std::string& title) {
  constexpr double kCharacterWidth = 0.56;  // of the font's size, at most
  if (!page.at_width)
    return {{title},
            std::min(16.0, (PAGE_WIDTH - 40) / (kCharacterWidth * static_cast<double>(title.size())))};
  return {wrapped(title, static_cast<std::size_t>((page.width - 40) / (kCharacterWidth * 16))), 16};
}

// Where the first panel begins under the title.
double first_panel_top(const Title& title) {
  return kFirstPanelTop + kTitleLineHeight * static_cast<double>(title.lines.size() - 1);
}

void draw_title(Svg& svg, const Page& page, const Title& title) {
  for (std::size_t k = 0; k < title.lines.size(); ++k)
    svg.text(page.width / 2, 32 + kTitleLineHeight * static_cast<double>(k), title.lines[k],
             "class=\"title\" text-anchor=\"middle\" font-size=\"" + number(title.size) + "\"");
}

// The title and the panels one under another, on the page.
std::string drawing(const Page& page, const std::string& title_text, const std::vector<Panel>& panels) {
  const Title title = title_of(page, title_text);
  double height = first_panel_top(title);
  for (const Panel& p : panels) height += height_of(page, p);
  // A scheme with no sampling to draw keeps the room of one sampling's two panels.
  if (panels.empty()) height += 2 * PANEL_HEIGHT;
  Svg svg(page.width, height);
  draw_title(svg, page, title);
  double top = first_panel_top(title);
  for (const Panel& p : panels) {
    draw_panel(svg, p, top, page.geometry);
    top += height_of(page, p);
  }
  return svg.finish();
}

std::string plan_name(const PlanFigures& f) {
  return std::string(tables::severity_name(f.severity)) + " " + sampling_name(f.sampling);
}

// The standard's numbers, broken after each stage's ", " where a line would
// run past the legend.
std::vector<std::string> legend_lines(const std::string& name, const std::string& plan,
                                      std::size_t characters) {
  std::vector<std::string> lines = {name};
  std::string line;
  for (std::size_t start = 0; start < plan.size();) {
    const std::size_t comma = std::min(plan.find(", ", start), plan.size());
    const std::string piece = plan.substr(start, comma - start);
    if (!line.empty() && line.size() + 2 + piece.size() > characters) {
      lines.push_back(line + ",");
      line = piece;
    } else {
      line = line.empty() ? piece : line + ", " + piece;
    }
    start = comma + 2;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string heading(const StandardRequest& request, const std::string& letter) {
  return "Code letter " + letter + ", AQL " + request.aql + "%, " + std::to_string(request.lot) +
         " units a lot";
}

}  // namespace

std::string plans_chart(const StandardRequest& request, const std::string& letter,
                        const std::vector<PlanFigures>& plans) {
  std::vector<const PlanFigures*> drawn;
  std::vector<const analysis::StagedPlan*> staged;
  for (const PlanFigures& f : plans) {
    if (f.full_inspection) continue;
    drawn.push_back(&f);
    staged.push_back(&f.staged);
  }
  const double top = axis_top(request, staged);
  const double major = request.major / 100;
  const Page page = page_of(request);
  Panel oc = panel("oc", "Operating characteristic", "Expected first-pass yield (%)", top, 100);
  oc.references = {
      {100 - request.alpha, shortest_text(100 - request.alpha) + "%", ReferenceLine::Place::outside_right},
      {50, "50%", ReferenceLine::Place::outside_right},
      {request.beta, shortest_text(request.beta) + "%", ReferenceLine::Place::outside_right}};
  double largest = 1;
  std::vector<std::vector<Point>> asn_lines;
  // Past eight plans the colours come round again, dashed.
  const auto colour = [](std::size_t k) { return PLAN_COLOURS[k % PLAN_COLOUR_COUNT]; };
  const auto dashed = [](std::size_t k) { return k >= static_cast<std::size_t>(PLAN_COLOUR_COUNT); };
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    analysis::StagedAnalysis analysis(drawn[k]->staged);
    const std::string attributes = "data-plan=\"" + plan_name(*drawn[k]) + "\"";
    oc.series.push_back({colour(k),
                         static_cast<int>(k % MARKER_SHAPES),
                         attributes,
                         curve(top, [&](double x) { return analysis.yield(x, major); }),
                         {},
                         dashed(k)});
    asn_lines.push_back(
        curve(top, [&](double x) { return analysis.average_sample_number(x, major).value_or(0); }));
    for (const Point& p : asn_lines.back()) largest = std::max(largest, p.y);
    oc.legend.push_back(
        {colour(k), NO_MARKER,
         legend_lines(plan_name(*drawn[k]), standard_plan_text(drawn[k]->standard), legend_characters(page)),
         dashed(k)});
  }
  Panel asn = panel("asn", "Average sample number", "Expected units inspected per lot", top,
                    nice_ceiling(largest * 1.05));
  for (std::size_t k = 0; k < drawn.size(); ++k)
    asn.series.push_back({colour(k),
                          static_cast<int>(k % MARKER_SHAPES),
                          "data-plan=\"" + plan_name(*drawn[k]) + "\"",
                          asn_lines[k],
                          {},
                          dashed(k)});
  asn.legend = oc.legend;
  return drawing(page, heading(request, letter) + ": the standard's plans", {oc, asn});
}

std::string scheme_chart(const StandardRequest& request, const std::string& letter,
                         const std::vector<SchemeTable>& schemes) {
  std::vector<const SchemeTable*> drawn;
  for (const SchemeTable& s : schemes)
    if (s.why_none.empty()) drawn.push_back(&s);
  const double major = request.major / 100;
  const Page page = page_of(request);
  std::vector<Panel> panels;
  for (const SchemeTable* s : drawn) {
    const std::string sampling = sampling_name(s->sampling);
    // Where the normal and tightened plans have done their work: the scheme's
    // curve is below the normal plan's.
    const double top = axis_top(request, {&s->normal->staged, &s->tightened->staged});
    analysis::SwitchingScheme scheme(
        {s->normal->staged, s->tightened->staged, s->reduced->staged, s->reduced_accept},
        static_cast<int>(request.lot), request.reduced_allowed);
    std::vector<analysis::SchemePoint> points;
    for (int k = 0; k <= kIntervals; ++k) points.push_back(scheme.at(top * k / kIntervals, major));
    const auto line = [&](double (*value)(const analysis::SchemePoint&)) {
      std::vector<Point> l;
      for (const analysis::SchemePoint& p : points) l.push_back({p.percentage, 100 * value(p)});
      return l;
    };
    Panel oc =
        panel("oc-" + sampling,
              fitting(page, "Operating characteristic, " + sampling + " plans", "OC, " + sampling + " plans"),
              "Lots accepted (%)", top, 100);
    oc.series.push_back({PLAN_COLOURS[0],
                         0,
                         "data-plan=\"scheme\"",
                         line([](const analysis::SchemePoint& p) { return p.accepted; }),
                         {}});
    oc.legend.push_back({PLAN_COLOURS[0], NO_MARKER, {"the scheme"}});
    const PlanFigures* const severities[] = {s->normal, s->tightened, s->reduced};
    for (int k = 0; k < 3; ++k) {
      analysis::StagedAnalysis analysis(severities[k]->staged);
      const std::string name = tables::severity_name(severities[k]->severity);
      oc.series.push_back({PLAN_COLOURS[k + 1],
                           k + 1,
                           "data-plan=\"" + name + "\"",
                           curve(top, [&](double x) { return analysis.yield(x, major); }),
                           {},
                           true});
      oc.legend.push_back({PLAN_COLOURS[k + 1], NO_MARKER,
                           legend_lines(name + " alone", standard_plan_text(severities[k]->standard),
                                        legend_characters(page)),
                           true});
    }
    panels.push_back(std::move(oc));
    Panel shares =
        panel("severity-" + sampling,
              fitting(page, "Lots at each severity, " + sampling + " plans", "Lots by severity, " + sampling),
              "Lots inspected (%)", top, 100);
    const std::pair<const char*, double (*)(const analysis::SchemePoint&)> kinds[] = {
        {"normal", [](const analysis::SchemePoint& p) { return p.switching.normal; }},
        {"tightened", [](const analysis::SchemePoint& p) { return p.switching.tightened; }},
        {"reduced", [](const analysis::SchemePoint& p) { return p.switching.reduced; }}};
    for (int k = 0; k < 3; ++k) {
      if (k == 2 && !request.reduced_allowed) continue;
      shares.series.push_back({PLAN_COLOURS[k + 1],
                               k + 1,
                               std::string("data-plan=\"") + kinds[k].first + "\"",
                               line(kinds[k].second),
                               {}});
      shares.legend.push_back({PLAN_COLOURS[k + 1], NO_MARKER, {std::string("on ") + kinds[k].first}});
    }
    panels.push_back(std::move(shares));
  }
  return drawing(page,
                 heading(request, letter) + ": the switching scheme" +
                     (request.reduced_allowed ? "" : " without reduced inspection"),
                 panels);
}

}  // namespace lotvista::standard
