#include "drawing/panel.h"

#include "drawing/axis.h"

namespace lotvista::drawing {
namespace {

void draw_axes(Svg& svg, const Axis& x, const Axis& y, double plot_top, double plot_bottom) {
  for (const Tick& tick : x.ticks()) {
    const double px = x.map(tick.value);
    svg.line(px, plot_top, px, plot_bottom, "class=\"grid\" stroke=\"#e4e4e4\"");
    svg.line(px, plot_bottom, px, plot_bottom + 5, "class=\"x-tick\" stroke=\"black\"");
    svg.text(px, plot_bottom + 20, tick.label, "class=\"x-tick-label\" text-anchor=\"middle\"");
  }
  for (const Tick& tick : y.ticks()) {
    const double py = y.map(tick.value);
    svg.line(PLOT_LEFT, py, PLOT_RIGHT, py, "class=\"grid\" stroke=\"#e4e4e4\"");
    svg.line(PLOT_LEFT - 5, py, PLOT_LEFT, py, "class=\"y-tick\" stroke=\"black\"");
    svg.text(PLOT_LEFT - 9, py + 4, tick.label, "class=\"y-tick-label\" text-anchor=\"end\"");
  }
  svg.rect(PLOT_LEFT, plot_top, PLOT_RIGHT - PLOT_LEFT, plot_bottom - plot_top,
           "class=\"frame\" fill=\"none\" stroke=\"black\"");
}

void draw_reference(Svg& svg, const ReferenceLine& reference, double py) {
  svg.line(PLOT_LEFT, py, PLOT_RIGHT, py, "class=\"reference\" stroke=\"#555555\" stroke-dasharray=\"6,4\"");
  const std::string paint = "class=\"reference-label\" fill=\"#333333\"";
  switch (reference.place) {
    case ReferenceLine::Place::above_left:
      svg.text(PLOT_LEFT + 6, py - 5, reference.label, paint);
      break;
    case ReferenceLine::Place::below_left:
      svg.text(PLOT_LEFT + 6, py + 16, reference.label, paint);
      break;
    case ReferenceLine::Place::outside_right:
      svg.text(PLOT_RIGHT + 4, py + 4, reference.label, paint + " font-size=\"11\"");
      break;
  }
}

void draw_requirement_cross(Svg& svg, double px, double py) {
  svg.circle(px, py, 7, "fill=\"none\" stroke=\"black\" stroke-width=\"1.5\"");
  svg.line(px - 10, py, px + 10, py, "stroke=\"black\" stroke-width=\"1.5\"");
  svg.line(px, py - 10, px, py + 10, "stroke=\"black\" stroke-width=\"1.5\"");
}

void draw_legend(Svg& svg, const std::vector<LegendEntry>& legend, double top) {
  svg.open_group("class=\"legend\"");
  double y = top + 12;
  for (const LegendEntry& entry : legend) {
    if (entry.marker == REQUIREMENT_MARKER) {
      draw_requirement_cross(svg, LEGEND_LEFT + 18, y);
    } else {
      svg.line(LEGEND_LEFT, y, LEGEND_LEFT + 36, y,
               "stroke=\"" + entry.colour + "\" stroke-width=\"2\"" + (entry.dashed ? " stroke-dasharray=\"6,4\"" : ""));
      if (entry.marker >= 0) draw_marker(svg, entry.marker, entry.colour, LEGEND_LEFT + 18, y);
    }
    double line_y = y + 4;
    for (std::size_t k = 0; k < entry.lines.size(); ++k) {
      svg.text(
          LEGEND_LEFT + 46, line_y, entry.lines[k],
          k == 0 ? "class=\"legend-label\"" : "class=\"legend-detail\" font-size=\"11\" fill=\"#333333\"");
      line_y += 15;
    }
    y += 24 + 15 * static_cast<double>(entry.lines.size() - 1) + (entry.lines.size() > 1 ? 2 : 0);
  }
  svg.close_group();
}

void draw_marked_point(Svg& svg, double px, double py) {
  svg.open_group("class=\"requirement\"");
  draw_requirement_cross(svg, px, py);
  svg.close_group();
}

void draw_peak(Svg& svg, const PeakMark& peak, double px, double py) {
  svg.open_group("class=\"peak\" " + peak.group_attributes);
  svg.line(PLOT_LEFT, py, px, py,
           "stroke=\"" + peak.colour + "\" stroke-dasharray=\"6,4\" stroke-width=\"1.5\"");
  svg.circle(px, py, 3.5, "fill=\"white\" stroke=\"" + peak.colour + "\" stroke-width=\"1.5\"");
  svg.close_group();
}

}  // namespace

// Drawn around the origin of a group placed at (x, y), so the point a marker
// stands for can be read back from its transform.
void draw_marker(Svg& svg, int marker, const std::string& colour, double x, double y) {
  svg.open_group("class=\"marker\" transform=\"translate(" + number(x) + "," + number(y) + ")\"");
  const std::string paint = "stroke=\"" + colour + "\" fill=\"" + colour + "\"";
  const double s = 4.5;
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
      const double h = s * 0.87;
      svg.polygon({{-s, 0}, {-s / 2, -h}, {s / 2, -h}, {s, 0}, {s / 2, h}, {-s / 2, h}}, paint);
      break;
    }
    case 6: {  // plus
      const double w = s * 0.4;
      svg.polygon({{-w, -s}, {w, -s}, {w, -w}, {s, -w}, {s, w}, {w, w}, {w, s}, {-w, s}, {-w, w}, {-s, w},
                   {-s, -w}, {-w, -w}},
                  paint);
      break;
    }
    default: {  // cross: the plus turned by 45 degrees
      const double a = s * 0.85, w = s * 0.3;
      svg.polygon({{-a, -a + w}, {-a + w, -a}, {0, -w}, {a - w, -a}, {a, -a + w}, {w, 0}, {a, a - w},
                   {a - w, a}, {0, w}, {-a + w, a}, {-a, a - w}, {-w, 0}},
                  paint);
      break;
    }
  }
  svg.close_group();
}

void draw_panel(Svg& svg, const Panel& panel, double top) {
  const double plot_top = top + 30;
  const double plot_bottom = plot_top + PLOT_HEIGHT;
  const Axis x(panel.x_top, PLOT_LEFT, PLOT_RIGHT);
  const Axis y(panel.y_top, plot_bottom, plot_top);
  svg.open_group("id=\"" + panel.id + "\"");
  svg.text((PLOT_LEFT + PLOT_RIGHT) / 2, top + 16, panel.title,
           "class=\"panel-title\" text-anchor=\"middle\" font-size=\"15\" font-weight=\"bold\"");
  draw_axes(svg, x, y, plot_top, plot_bottom);
  for (const ReferenceLine& reference : panel.references)
    draw_reference(svg, reference, y.map(reference.value));
  for (const Series& series : panel.series) {
    svg.open_group("class=\"curve\" " + series.group_attributes);
    std::vector<Point> points;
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
    if (point.at.x >= 0 && point.at.x <= panel.x_top) draw_marked_point(svg, x.map(point.at.x), y.map(point.at.y));
  }
  for (const PeakMark& peak : panel.peaks) {
    if (peak.at.x >= 0 && peak.at.x <= panel.x_top) draw_peak(svg, peak, x.map(peak.at.x), y.map(peak.at.y));
  }
  draw_legend(svg, panel.legend, plot_top);
  svg.text((PLOT_LEFT + PLOT_RIGHT) / 2, plot_bottom + 44, "Incoming total nonconformance (%)",
           "class=\"x-label\" text-anchor=\"middle\"");
  if (!panel.note.empty())
    svg.text(PLOT_LEFT, plot_bottom + 62, panel.note, "class=\"note\" font-size=\"11\" fill=\"#333333\"");
  const double middle = (plot_top + plot_bottom) / 2;
  svg.text(24, middle, panel.y_label,
           "class=\"y-label\" text-anchor=\"middle\" transform=\"rotate(-90 24 " + number(middle) + ")\"");
  svg.close_group();
}

}  // namespace lotvista::drawing
