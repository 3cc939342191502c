/*
 * Draws one panel as a single SVG group: axes first, then reference lines, curves, marked points,
 * peaks, legend and texts. Later elements cover earlier ones, so the order of the calls in
 * draw_panel is also the order of the layers. draw_panel places the parts by the same vertical
 * offsets with which panel_height and legend_height reserve room, so a change to one has to be
 * made in the others. Page y grows downwards: a smaller y stands higher.
 */
#include "drawing/panel.h"

#include <algorithm>
#include <cmath>

#include "drawing/axis.h"
#include "platform/utf8_text.h"

namespace lotvista::drawing {
namespace {

// The frame comes last so that its black outline covers the grey grid lines at the edges of the
// plot. The 4 units added to the y labels lower the baseline, which centres the digits on their
// tick.
void draw_axes(Svg& svg, const Axis& x, const Axis& y, double plot_top, double plot_bottom, const PanelGeometry& g) {
  for (const Tick& tick : x.ticks()) {
    const double px = x.map(tick.value);
    svg.line(px, plot_top, px, plot_bottom, "class=\"grid\" stroke=\"#e4e4e4\"");
    svg.line(px, plot_bottom, px, plot_bottom + 5, "class=\"x-tick\" stroke=\"black\"");
    svg.text(px, plot_bottom + 20, tick.label, "class=\"x-tick-label\" text-anchor=\"middle\"");
  }
  for (const Tick& tick : y.ticks()) {
    const double py = y.map(tick.value);
    svg.line(g.plot_left, py, g.plot_right, py, "class=\"grid\" stroke=\"#e4e4e4\"");
    svg.line(g.plot_left - 5, py, g.plot_left, py, "class=\"y-tick\" stroke=\"black\"");
    svg.text(g.plot_left - 9, py + 4, tick.label, "class=\"y-tick-label\" text-anchor=\"end\"");
  }
  svg.rect(g.plot_left, plot_top, g.plot_right - g.plot_left, plot_bottom - plot_top,
           "class=\"frame\" fill=\"none\" stroke=\"black\"");
}

void draw_reference(Svg& svg, const ReferenceLine& reference, double py, const PanelGeometry& g) {
  svg.line(g.plot_left, py, g.plot_right, py, "class=\"reference\" stroke=\"#555555\" stroke-dasharray=\"6,4\"");
  const std::string paint = "class=\"reference-label\" fill=\"#333333\"";
  switch (reference.place) {
    case ReferenceLine::Place::above_left:
      svg.text(g.plot_left + 6, py - 5, reference.label, paint);
      break;
    case ReferenceLine::Place::below_left:
      svg.text(g.plot_left + 6, py + 16, reference.label, paint);
      break;
    case ReferenceLine::Place::outside_right:
      svg.text(g.plot_right + 4, py + 4, reference.label, paint + " font-size=\"11\"");
      break;
  }
}

// The arms reach 10 units from the centre and so stick out of the ring, whose radius is 7.
void draw_requirement_cross(Svg& svg, double px, double py) {
  svg.circle(px, py, 7, "fill=\"none\" stroke=\"black\" stroke-width=\"1.5\"");
  svg.line(px - 10, py, px + 10, py, "stroke=\"black\" stroke-width=\"1.5\"");
  svg.line(px, py - 10, px, py + 10, "stroke=\"black\" stroke-width=\"1.5\"");
}

// How far down the legend moves for an entry.
double entry_height(const LegendEntry& entry) {
  // One line of text takes 24 units, two take 24 + 15 + 2 = 41. An entry needs at least one line,
  // because size() - 1 is unsigned and wraps round for none.
  return 24 + 15 * static_cast<double>(entry.lines.size() - 1) + (entry.lines.size() > 1 ? 2 : 0);
}

// The 12 units at the start are the same as those above the first entry in draw_legend. An entry
// of one line and one of two make 12 + 24 + 41 = 77.
double legend_height(const std::vector<LegendEntry>& legend) {
  double height = 12;
  for (const LegendEntry& entry : legend) height += entry_height(entry);
  return height;
}

// y is the middle of an entry's sample line, and the first text baseline lies 4 units below it.
// Markers stand at left + 18, halfway along the 36-unit line.
void draw_legend(Svg& svg, const std::vector<LegendEntry>& legend, double top, double left) {
  svg.open_group("class=\"legend\"");
  double y = top + 12;
  for (const LegendEntry& entry : legend) {
    // A requirement point has no curve, so its entry shows the ringed cross without a sample line.
    if (entry.marker == REQUIREMENT_MARKER) {
      draw_requirement_cross(svg, left + 18, y);
    } else {
      svg.line(left, y, left + 36, y,
               "stroke=\"" + entry.colour + "\" stroke-width=\"2\"" + (entry.dashed ? " stroke-dasharray=\"6,4\"" : ""));
      // The test keeps NO_MARKER from draw_marker, where a negative number would end in the
      // default case and draw a cross.
      if (entry.marker >= 0) draw_marker(svg, entry.marker, entry.colour, left + 18, y);
    }
    double line_y = y + 4;
    for (std::size_t k = 0; k < entry.lines.size(); ++k) {
      svg.text(
          left + 46, line_y, entry.lines[k],
          k == 0 ? "class=\"legend-label\"" : "class=\"legend-detail\" font-size=\"11\" fill=\"#333333\"");
      line_y += 15;
    }
    y += entry_height(entry);
  }
  svg.close_group();
}

void draw_marked_point(Svg& svg, double px, double py) {
  svg.open_group("class=\"requirement\"");
  draw_requirement_cross(svg, px, py);
  svg.close_group();
}

void draw_peak(Svg& svg, const PeakMark& peak, double px, double py, double plot_left) {
  svg.open_group("class=\"peak\" " + peak.group_attributes);
  svg.line(plot_left, py, px, py,
           "stroke=\"" + peak.colour + "\" stroke-dasharray=\"6,4\" stroke-width=\"1.5\"");
  // Drawn after the dashed line, so that the white filling hides the line's end inside the ring.
  svg.circle(px, py, 3.5, "fill=\"white\" stroke=\"" + peak.colour + "\" stroke-width=\"1.5\"");
  svg.close_group();
}

// A note's lines: the 11-unit font takes at most 6.6 units a character.
std::vector<std::string> note_lines(const Panel& panel, const PanelGeometry& g) {
  // panel_height and draw_panel both take their lines from here, so the room reserved fits the
  // lines drawn. The default geometry gives (900 - 80 - 10) / 6.6, cut to 122 characters.
  if (panel.note.empty()) return {};
  return wrapped(panel.note, static_cast<std::size_t>((g.page_width - g.plot_left - 10) / 6.6));
}

}  // namespace

// Fills each line greedily and measures in characters, not bytes. With width 7, "one two three"
// gives "one two", which is exactly 7 long, and then "three". Empty text gives no lines.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t space = text.find(' ', start);
    const std::string word = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
    // A word is only pushed to a new line when the current one holds something, so an overlong
    // word never leaves an empty line before it.
    if (!line.empty() && character_count(line) + 1 + character_count(word) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = line.empty() ? word : line + " " + word;
    }
    start = space == std::string::npos ? text.size() : space + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// From 640 units up the legend stays at the right, and plot_left and plot_height keep their
// defaults. Below that it moves under the plot, whose height follows its width: 400 units give a
// plot from 72 to 360 and a height of 288 * 0.75 = 216, with PLOT_HEIGHT as the upper limit.
PanelGeometry geometry_for_width(double width) {
  PanelGeometry g;
  g.page_width = width;
  if (width >= 640) {
    g.legend_left = width - 212;
    g.plot_right = width - 240;
    return g;
  }
  g.plot_left = 72;
  g.plot_right = width - 40;
  g.plot_height = std::min(PLOT_HEIGHT, std::round((g.plot_right - g.plot_left) * 0.75));
  g.legend_left = 16;
  g.legend_below = true;
  return g;
}

double panel_height(const Panel& panel, const PanelGeometry& g) {
  const double notes = 15 * static_cast<double>(note_lines(panel, g).size());
  if (g.legend_below) return 30 + g.plot_height + 56 + notes + legend_height(panel.legend) + 8;
  // Beside the plot, the legend counts only when it is the taller column. With a plot height of
  // 340, no note and a short legend this is 30 + 340 + 70 = 440.
  return std::max(30 + g.plot_height + std::max(70.0, 56 + notes + 8), 30 + legend_height(panel.legend) + 10);
}

// Drawn around the origin of a group placed at (x, y), so the point a marker
// stands for can be read back from its transform.
void draw_marker(Svg& svg, int marker, const std::string& colour, double x, double y) {
  svg.open_group("class=\"marker\" transform=\"translate(" + number(x) + "," + number(y) + ")\"");
  const std::string paint = "stroke=\"" + colour + "\" fill=\"" + colour + "\"";
  const double s = 4.5;
  // The remainder makes higher numbers start over, so 9 draws a square like 1.
  switch (marker % MARKER_SHAPES) {
    case 0:
      svg.circle(0, 0, s, paint);
      break;
    case 1:
      svg.rect(-s, -s, 2 * s, 2 * s, paint);
      break;
    case 2:
      svg.polygon({{0, -s - 1}, {s + 1, s}, {-s - 1, s}}, paint);
      break;
    case 3:
      svg.polygon({{0, -s - 1}, {s + 1, 0}, {0, s + 1}, {-s - 1, 0}}, paint);
      break;
    case 4:
      svg.polygon({{0, s + 1}, {s + 1, -s}, {-s - 1, -s}}, paint);
      break;
    case 5: {  // hexagon
      // 0.87 is about half the square root of 3, which makes the six sides nearly equal.
      const double h = s * 0.87;
      svg.polygon({{-s, 0}, {-s / 2, -h}, {s / 2, -h}, {s, 0}, {s / 2, h}, {-s / 2, h}}, paint);
      break;
    }
    case 6: {  // plus
      // w is half the thickness of an arm; the twelve corners run once round the outline.
      const double w = s * 0.4;
      svg.polygon({{-w, -s}, {w, -s}, {w, -w}, {s, -w}, {s, w}, {w, w}, {w, s}, {-w, s}, {-w, w}, {-s, w},
                   {-s, -w}, {-w, -w}},
                  paint);
      break;
    }
    default: {  // cross: the plus turned by 45 degrees
      // The inner corners lie w from the centre on the axes, and the arms end near the corners of
      // a square of half-width a.
      const double a = s * 0.85, w = s * 0.3;
      svg.polygon({{-a, -a + w}, {-a + w, -a}, {0, -w}, {a - w, -a}, {a, -a + w}, {w, 0}, {a, a - w},
                   {a - w, a}, {0, w}, {-a + w, a}, {-a, a - w}, {-w, 0}},
                  paint);
      break;
    }
  }
  svg.close_group();
}

void draw_panel(Svg& svg, const Panel& panel, double top, const PanelGeometry& g) {
  const double plot_top = top + 30;
  const double plot_bottom = plot_top + g.plot_height;
  const Axis x(panel.x_top, g.plot_left, g.plot_right);
  // The bottom is given first, so value 0 falls on plot_bottom and larger values rise up the page.
  const Axis y(panel.y_top, plot_bottom, plot_top);
  svg.open_group("id=\"" + panel.id + "\"");
  svg.text((g.plot_left + g.plot_right) / 2, top + 16, panel.title,
           "class=\"panel-title\" text-anchor=\"middle\" font-size=\"15\" font-weight=\"bold\"");
  draw_axes(svg, x, y, plot_top, plot_bottom, g);
  for (const ReferenceLine& reference : panel.references)
    draw_reference(svg, reference, y.map(reference.value), g);
  for (const Series& series : panel.series) {
    svg.open_group("class=\"curve\" " + series.group_attributes);
    std::vector<Point> points;
    // Nothing clips a curve to the frame, so x_top and y_top have to cover the data.
    for (const Point& p : series.line) points.push_back({x.map(p.x), y.map(p.y)});
    svg.polyline(points, std::string(series.dashed ? "class=\"curve-line process\" stroke-dasharray=\"6,4\"" :
                                                     "class=\"curve-line\"") +
                             " stroke=\"" + series.colour + "\" stroke-width=\"2\"");
    for (const Point& p : series.markers) {
      if (series.small_markers)
        svg.circle(x.map(p.x), y.map(p.y), 2, "class=\"count\" fill=\"" + series.colour + "\"");
      else
        draw_marker(svg, series.marker, series.colour, x.map(p.x), y.map(p.y));
    }
    svg.close_group();
  }
  for (const MarkedPoint& point : panel.marked) {
    // A point beyond either end of the x axis is left out, as it would fall outside the frame.
    if (point.at.x >= 0 && point.at.x <= panel.x_top) draw_marked_point(svg, x.map(point.at.x), y.map(point.at.y));
  }
  for (const PeakMark& peak : panel.peaks) {
    if (peak.at.x >= 0 && peak.at.x <= panel.x_top) draw_peak(svg, peak, x.map(peak.at.x), y.map(peak.at.y), g.plot_left);
  }
  const std::vector<std::string> notes = note_lines(panel, g);
  // Under the plot the legend starts below the last note line, with the 56 and 15 units that
  // panel_height counts; at the side it starts level with the plot.
  draw_legend(svg, panel.legend, g.legend_below ? plot_bottom + 56 + 15 * static_cast<double>(notes.size()) : plot_top,
              g.legend_left);
  svg.text((g.plot_left + g.plot_right) / 2, plot_bottom + 44, "Incoming total nonconformance (%)",
           "class=\"x-label\" text-anchor=\"middle\"");
  for (std::size_t k = 0; k < notes.size(); ++k)
    svg.text(g.plot_left, plot_bottom + 62 + 15 * static_cast<double>(k), notes[k],
             "class=\"note\" font-size=\"11\" fill=\"#333333\"");
  const double middle = (plot_top + plot_bottom) / 2;
  // The label is turned about its own anchor point, so it reads upwards and stays centred on the
  // plot's height.
  svg.text(24, middle, panel.y_label,
           "class=\"y-label\" text-anchor=\"middle\" transform=\"rotate(-90 24 " + number(middle) + ")\"");
  svg.close_group();
}

}  // namespace lotvista::drawing
