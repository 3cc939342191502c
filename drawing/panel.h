// One panel of the chart: a plot with round ticks on both axes, dashed reference
// lines, any number of curves with markers, marked points and a legend at the
// right. Values are in data units; the panel maps them onto the page.
#pragma once

#include <string>
#include <vector>

#include "drawing/svg.h"

namespace lotvista::drawing {

// Page geometry shared by every panel.
constexpr double PAGE_WIDTH = 900;
constexpr double PLOT_LEFT = 80;
constexpr double PLOT_RIGHT = 660;
constexpr double PLOT_HEIGHT = 340;
constexpr double LEGEND_LEFT = 690;
constexpr double PANEL_HEIGHT = 440;  // panel title, plot, ticks and axis label

// Eight colours that people with the common colour blindnesses tell apart too
// (a muted scheme made for that), one for each plan drawn side by side.
constexpr int PLAN_COLOUR_COUNT = 8;
inline constexpr const char* PLAN_COLOURS[PLAN_COLOUR_COUNT] = {"#332288", "#cc6677", "#117733", "#88ccee",
                                                                "#aa4499", "#999933", "#882255", "#44aa99"};

struct ReferenceLine {
  double value;
  std::string label;
  enum class Place { above_left, below_left, outside_right } place = Place::above_left;
};

struct Series {
  std::string colour;
  int marker = 0;                 // 0 circle, 1 square, 2 triangle, 3 diamond, 4 inverted triangle,
                                  // 5 hexagon, 6 plus, 7 cross
  std::string group_attributes;   // such as data-share="10"
  std::vector<Point> line;        // the curve
  std::vector<Point> markers;     // the results file's own rows
  bool dashed = false;            // the process's curve beside an isolated lot's
  bool small_markers = false;     // the markers are the isolated lot's counts
};

// Markers beyond the curves' own (0 to 7): a line without one, and the ringed
// cross of a requirement point.
constexpr int NO_MARKER = -1;
constexpr int REQUIREMENT_MARKER = -2;
constexpr int MARKER_SHAPES = 8;

struct LegendEntry {
  std::string colour;
  int marker = 0;  // as a series' marker, or NO_MARKER, REQUIREMENT_MARKER
  std::vector<std::string> lines;  // one or two lines of text
  bool dashed = false;
};

// A point the plan is judged against, drawn as a ringed cross; the legend or
// the table names it, so no text stands where the curves run.
struct MarkedPoint {
  Point at;
};

// A point of a curve read off on the axis (the AOQ's first peak, the ATI at the
// process average), drawn as a dashed line in its colour from the left axis to
// the point; its value stands in the legend.
struct PeakMark {
  Point at;
  std::string colour;
  std::string group_attributes;
};

struct Panel {
  std::string id;
  std::string title;
  std::string y_label;
  double x_top = 1;
  double y_top = 1;
  std::vector<ReferenceLine> references;
  std::vector<Series> series;
  std::vector<LegendEntry> legend;
  std::vector<MarkedPoint> marked;
  std::vector<PeakMark> peaks;
  std::string note;  // a line under the axis label, saying how to read the panel
};

// Where a panel's parts stand across the page: the chart's own (the constants
// above), or a figure drawn alone at another width, which narrow ones get with
// the legend under the plot.
struct PanelGeometry {
  double page_width = PAGE_WIDTH;
  double plot_left = PLOT_LEFT;
  double plot_right = PLOT_RIGHT;
  double plot_height = PLOT_HEIGHT;
  double legend_left = LEGEND_LEFT;
  bool legend_below = false;
};

// The geometry of a figure drawn alone, width units wide.
PanelGeometry geometry_for_width(double width);

void draw_marker(Svg& svg, int marker, const std::string& colour, double x, double y);

// Draws the panel with its title at top; it takes PANEL_HEIGHT with the chart's
// own geometry, and panel_height() with another.
void draw_panel(Svg& svg, const Panel& panel, double top, const PanelGeometry& geometry = {});
double panel_height(const Panel& panel, const PanelGeometry& geometry);

// The words of text in lines of at most width characters (a longer word stands
// alone on its line).
std::vector<std::string> wrapped(const std::string& text, std::size_t width);

}  // namespace lotvista::drawing
