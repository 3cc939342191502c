#include "chart/chart_svg.h"

#include <algorithm>
#include <string>

#include "chart/axis.h"
#include "chart/curves.h"
#include "chart/plan_title.h"
#include "chart/svg.h"

namespace lotvista::chart {
namespace {

constexpr double kWidth = 900;
constexpr double kPlotLeft = 80;
constexpr double kPlotRight = 660;
constexpr double kPlotHeight = 340;
constexpr double kLegendLeft = 690;
constexpr double kPanelHeight = 440;  // panel title, plot, ticks and axis label
constexpr double kFirstPanelTop = 60;

const char* const kColours[SHARE_COUNT] = {"#0072b2", "#e69f00", "#009e73", "#cc79a7", "#d55e00"};

std::string share_name(int share) { return std::to_string(static_cast<int>(MAJOR_SHARES[share] * 100)) + "% major"; }

std::string colour_attributes(int share) {
  return "stroke=\"" + std::string(kColours[share]) + "\" fill=\"" + kColours[share] + "\"";
}

// Circle, square, triangle, diamond, inverted triangle: told apart without colour.
void marker(Svg& svg, int share, double x, double y) {
  const std::string paint = colour_attributes(share) + " class=\"marker\"";
  const double s = 4.5;
  switch (share) {
    case 0: svg.circle(x, y, s, paint); break;
    case 1: svg.rect(x - s, y - s, 2 * s, 2 * s, paint); break;
    case 2: svg.polygon({{x, y - s - 1}, {x + s + 1, y + s}, {x - s - 1, y + s}}, paint); break;
    case 3: svg.polygon({{x, y - s - 1}, {x + s + 1, y}, {x, y + s + 1}, {x - s - 1, y}}, paint); break;
    default: svg.polygon({{x, y + s + 1}, {x + s + 1, y - s}, {x - s - 1, y - s}}, paint); break;
  }
}

struct ReferenceLine {
  double value;
  std::string label;
  bool label_below;  // the lowest line: no curve runs below it
};

struct Panel {
  std::string id;
  std::string title;
  std::string y_label;
  double y_top;
  std::vector<ReferenceLine> references;
};

void draw_axes(Svg& svg, const Axis& x, const Axis& y, double plot_top, double plot_bottom) {
  for (const Tick& tick : x.ticks()) {
    const double px = x.map(tick.value);
    svg.line(px, plot_top, px, plot_bottom, "class=\"grid\" stroke=\"#e4e4e4\"");
    svg.line(px, plot_bottom, px, plot_bottom + 5, "class=\"x-tick\" stroke=\"black\"");
    svg.text(px, plot_bottom + 20, tick.label, "class=\"x-tick-label\" text-anchor=\"middle\"");
  }
  for (const Tick& tick : y.ticks()) {
    const double py = y.map(tick.value);
    svg.line(kPlotLeft, py, kPlotRight, py, "class=\"grid\" stroke=\"#e4e4e4\"");
    svg.line(kPlotLeft - 5, py, kPlotLeft, py, "class=\"y-tick\" stroke=\"black\"");
    svg.text(kPlotLeft - 9, py + 4, tick.label, "class=\"y-tick-label\" text-anchor=\"end\"");
  }
  svg.rect(kPlotLeft, plot_top, kPlotRight - kPlotLeft, plot_bottom - plot_top,
           "class=\"frame\" fill=\"none\" stroke=\"black\"");
}

void draw_legend(Svg& svg, double top) {
  svg.open_group("class=\"legend\"");
  for (int share = 0; share < SHARE_COUNT; ++share) {
    const double y = top + 12 + 24 * share;
    svg.line(kLegendLeft, y, kLegendLeft + 36, y, colour_attributes(share) + " stroke-width=\"2\"");
    marker(svg, share, kLegendLeft + 18, y);
    svg.text(kLegendLeft + 46, y + 4, share_name(share), "class=\"legend-label\"");
  }
  svg.close_group();
}

void draw_panel(Svg& svg, const Panel& panel, double top, double x_top, const Curves& curves) {
  const double plot_top = top + 30;
  const double plot_bottom = plot_top + kPlotHeight;
  const Axis x(x_top, kPlotLeft, kPlotRight);
  const Axis y(panel.y_top, plot_bottom, plot_top);
  svg.open_group("id=\"" + panel.id + "\"");
  svg.text((kPlotLeft + kPlotRight) / 2, top + 16, panel.title,
           "class=\"panel-title\" text-anchor=\"middle\" font-size=\"15\" font-weight=\"bold\"");
  draw_axes(svg, x, y, plot_top, plot_bottom);
  for (const ReferenceLine& reference : panel.references) {
    const double py = y.map(reference.value);
    svg.line(kPlotLeft, py, kPlotRight, py, "class=\"reference\" stroke=\"#555555\" stroke-dasharray=\"6,4\"");
    svg.text(kPlotLeft + 6, reference.label_below ? py + 16 : py - 5, reference.label,
             "class=\"reference-label\" fill=\"#333333\"");
  }
  for (int share = 0; share < SHARE_COUNT; ++share) {
    svg.open_group("class=\"curve\" data-share=\"" + std::to_string(static_cast<int>(MAJOR_SHARES[share] * 100)) +
                   "\"");
    std::vector<Point> points;
    for (const Point& p : curves[share]) points.push_back({x.map(p.x), y.map(p.y)});
    svg.polyline(points, "class=\"curve-line\" stroke=\"" + std::string(kColours[share]) + "\" stroke-width=\"2\"");
    for (const Point& p : points) marker(svg, share, p.x, p.y);
    svg.close_group();
  }
  draw_legend(svg, plot_top);
  svg.text((kPlotLeft + kPlotRight) / 2, plot_bottom + 44, "Incoming total nonconformance (%)",
           "class=\"x-label\" text-anchor=\"middle\"");
  const double middle = (plot_top + plot_bottom) / 2;
  svg.text(24, middle, panel.y_label,
           "class=\"y-label\" text-anchor=\"middle\" transform=\"rotate(-90 24 " + number(middle) + ")\"");
  svg.close_group();
}

}  // namespace

std::string render_chart(const ResultsData& data) {
  const SamplingPlan& plan = data.plan;
  const std::vector<ResultRow> rows = distinct_rows(data.rows);
  const double x_top = rows.back().percentage;
  const bool with_asn = plan.stages >= 2;
  Svg svg(kWidth, kFirstPanelTop + kPanelHeight * (with_asn ? 2 : 1));
  // A three-stage title is long: it gets a smaller font rather than leaving the page
  // (a character is about 0.56 of the font size wide).
  const std::string title = plan_title(plan);
  const double title_size = std::min(16.0, (kWidth - 40) / (0.56 * static_cast<double>(title.size())));
  svg.text(kWidth / 2, 32, title,
           "class=\"title\" text-anchor=\"middle\" font-size=\"" + number(title_size) + "\"");

  draw_panel(svg, {"oc", "Operating characteristic", "Expected first-pass yield (%)", 100.0, {}}, kFirstPanelTop,
             x_top, oc_curves(rows));

  if (with_asn) {
    const int all = plan.n1 + plan.n2 + (plan.stages == 3 ? plan.n3 : 0);
    const std::string all_label = plan.stages == 3 ? "n1 + n2 + n3 = " : "n1 + n2 = ";
    const Panel panel{"asn",
                      "Average sample number",
                      "Expected units inspected per lot",
                      all * 1.1,
                      {{static_cast<double>(all), all_label + std::to_string(all), false},
                       {static_cast<double>(plan.n1), "n1 = " + std::to_string(plan.n1), true}}};
    draw_panel(svg, panel, kFirstPanelTop + kPanelHeight, x_top, asn_curves(plan, rows));
  }
  return svg.finish();
}

}  // namespace lotvista::chart
