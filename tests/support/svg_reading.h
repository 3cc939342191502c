// A little reading of the SVG that lotvista-chart writes, for the tests: elements
// by tag, the panels, the axis mappings fitted through the tick labels, and the
// curves and markers of a panel in data units.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lotvista::testing {

inline std::string attribute(const std::string& element, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size();
  return element.substr(start, element.find('"', start) - start);
}

struct Element {
  std::string tag;      // the opening tag with its attributes
  std::string content;  // for <text>
};

// Every element of the given tag in text, in order.
inline std::vector<Element> elements(const std::string& text, const std::string& tag) {
  std::vector<Element> found;
  for (std::size_t at = text.find("<" + tag + " "); at != std::string::npos; at = text.find("<" + tag + " ", at + 1)) {
    const std::size_t end = text.find('>', at);
    Element e{text.substr(at, end - at + 1), ""};
    if (tag == "text") e.content = text.substr(end + 1, text.find("</text>", end) - end - 1);
    found.push_back(e);
  }
  return found;
}

// The texts of the given class, in order.
inline std::vector<std::string> texts_of_class(const std::string& text, const std::string& class_name) {
  std::vector<std::string> found;
  for (const Element& e : elements(text, "text"))
    if (attribute(e.tag, "class") == class_name) found.push_back(e.content);
  return found;
}

inline std::string whole_group(const std::string& text, std::size_t at);

// How often needle stands in text.
inline std::size_t count_of(const std::string& text, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
  return count;
}

// The box a text takes on the page, from its place, its anchor, its font size (13
// unless it says) and its length: a character at most 0.6 of the size wide (DejaVu
// Sans, the chart's first font, averages less), from 0.75 of the size above the
// line to 0.2 below. Turned texts (the y axis labels) are left out.
struct TextBox {
  double left, top, right, bottom;
  std::string text;
};

inline std::vector<TextBox> text_boxes(const std::string& svg) {
  std::vector<TextBox> boxes;
  for (const Element& e : elements(svg, "text")) {
    if (!attribute(e.tag, "transform").empty()) continue;
    const double x = std::stod(attribute(e.tag, "x")), y = std::stod(attribute(e.tag, "y"));
    const std::string size_text = attribute(e.tag, "font-size");
    const double size = size_text.empty() ? 13.0 : std::stod(size_text);
    std::size_t characters = 0;
    for (std::size_t k = 0; k < e.content.size(); ++k) {
      const unsigned char c = static_cast<unsigned char>(e.content[k]);
      if ((c & 0xC0) == 0x80) continue;  // inside a UTF-8 sequence
      if (c == '&') k = e.content.find(';', k);  // an entity is one character
      ++characters;
    }
    const double width = 0.6 * size * static_cast<double>(characters);
    const std::string anchor = attribute(e.tag, "text-anchor");
    const double left = anchor == "end" ? x - width : anchor == "middle" ? x - width / 2 : x;
    boxes.push_back({left, y - 0.75 * size, left + width, y + 0.2 * size, e.content});
  }
  return boxes;
}

// Every pair of texts whose boxes overlap, as "first | second".
inline std::vector<std::string> overlapping_texts(const std::string& svg) {
  const std::vector<TextBox> boxes = text_boxes(svg);
  std::vector<std::string> pairs;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const TextBox &a = boxes[i], &b = boxes[j];
      if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
        pairs.push_back(a.text + " | " + b.text);
    }
  return pairs;
}

// Every text of the drawing inside its page, at 11 units or more, and none over
// another; `what` names the drawing in the failures.
inline void expect_legible_texts(const std::string& svg, const std::string& what) {
  const std::string svg_tag = elements(svg, "svg").at(0).tag;
  const double width = std::stod(attribute(svg_tag, "width")), height = std::stod(attribute(svg_tag, "height"));
  for (const TextBox& box : text_boxes(svg)) {
    EXPECT_GE(box.left, 0) << what << ": " << box.text;
    EXPECT_LE(box.right, width) << what << ": " << box.text;
    EXPECT_LE(box.bottom, height) << what << ": " << box.text;
  }
  EXPECT_EQ(overlapping_texts(svg), std::vector<std::string>{}) << what;
  for (const Element& text : elements(svg, "text")) {
    const std::string size = attribute(text.tag, "font-size");
    EXPECT_GE(size.empty() ? 13.0 : std::stod(size), 11.0) << what << ": " << text.content;
  }
}

// The group with the given id: a panel ("oc", "asn") or the table ("risk").
inline std::string panel(const std::string& svg, const std::string& id) {
  const std::size_t start = svg.find("<g id=\"" + id + "\">");
  return start == std::string::npos ? "" : whole_group(svg, start);
}

// pixel = offset + scale * value, fitted through the first and last tick labels.
struct Mapping {
  double offset = 0, scale = 1;
  double value_of(double pixel) const { return (pixel - offset) / scale; }
};

inline Mapping axis_mapping(const std::string& panel_text, const std::string& label_class, const char* coordinate,
                            double label_shift) {
  std::vector<std::pair<double, double>> ticks;  // value, pixel
  for (const Element& e : elements(panel_text, "text")) {
    if (attribute(e.tag, "class") != label_class) continue;
    ticks.push_back({std::stod(e.content), std::stod(attribute(e.tag, coordinate)) - label_shift});
  }
  EXPECT_GE(ticks.size(), 3u) << label_class;
  if (ticks.size() < 2) return {};
  Mapping m;
  m.scale = (ticks.back().second - ticks.front().second) / (ticks.back().first - ticks.front().first);
  m.offset = ticks.front().second - m.scale * ticks.front().first;
  for (const auto& [value, pixel] : ticks) EXPECT_NEAR(m.offset + m.scale * value, pixel, 0.02) << label_class;
  return m;
}

using DataPoints = std::vector<std::pair<double, double>>;

struct Curve {
  std::string share;  // data-share
  std::string file;   // data-file, side by side only
  DataPoints line;
  DataPoints markers;
  std::string inspection;  // data-inspection: "curtailed" for a curtailed one
  std::string plan;        // data-plan: lotvista-standard's plan or figure
};

inline std::pair<double, double> pair_of(const std::string& text, const Mapping& x, const Mapping& y) {
  const std::size_t comma = text.find(',');
  return {x.value_of(std::stod(text.substr(0, comma))), y.value_of(std::stod(text.substr(comma + 1)))};
}

// The group that opens at `at`, through its matching </g>.
inline std::string whole_group(const std::string& text, std::size_t at) {
  int depth = 0;
  for (std::size_t k = at; k < text.size(); ++k) {
    if (text.compare(k, 3, "<g ") == 0) ++depth;
    if (text.compare(k, 4, "</g>") == 0 && --depth == 0) return text.substr(at, k + 4 - at);
  }
  return text.substr(at);
}

// The curves of a panel in data units, in the order drawn.
inline std::vector<Curve> curves(const std::string& panel_text) {
  const Mapping x = axis_mapping(panel_text, "x-tick-label", "x", 0.0);
  const Mapping y = axis_mapping(panel_text, "y-tick-label", "y", 4.0);
  std::vector<Curve> result;
  const std::string open = "<g class=\"curve\"";
  for (std::size_t at = panel_text.find(open); at != std::string::npos; at = panel_text.find(open, at + 1)) {
    const std::string group = whole_group(panel_text, at);
    const std::string head = group.substr(0, group.find('>'));
    Curve curve{attribute(head, "data-share"), attribute(head, "data-file"), {}, {},
                attribute(head, "data-inspection"), attribute(head, "data-plan")};
    const std::vector<Element> lines = elements(group, "polyline");
    EXPECT_EQ(lines.size(), 1u);
    const std::string points = lines.empty() ? "" : attribute(lines.front().tag, "points");
    for (std::size_t start = 0; start < points.size();) {
      std::size_t stop = points.find(' ', start);
      if (stop == std::string::npos) stop = points.size();
      curve.line.push_back(pair_of(points.substr(start, stop - start), x, y));
      start = stop + 1;
    }
    for (const Element& g : elements(group, "g")) {
      if (attribute(g.tag, "class") != "marker") continue;
      const std::string transform = attribute(g.tag, "transform");  // translate(x,y)
      curve.markers.push_back(pair_of(transform.substr(10, transform.size() - 11), x, y));
    }
    result.push_back(curve);
  }
  return result;
}

// The line's value at x, between the points around it.
inline double value_at(const DataPoints& line, double x) {
  for (std::size_t k = 1; k < line.size(); ++k) {
    if (x <= line[k].first) {
      const auto& [x0, y0] = line[k - 1];
      const auto& [x1, y1] = line[k];
      return x1 == x0 ? y1 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    }
  }
  return line.empty() ? 0.0 : line.back().second;
}

}  // namespace lotvista::testing
