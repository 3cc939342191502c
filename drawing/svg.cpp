/*
 * Builds an SVG document by appending each element to one string in the order of the calls, so
 * later shapes are painted over earlier ones. The constructor opens the root element and finish()
 * closes it; between them each open_group needs its close_group, or the document is not well
 * formed. Only the content of text() is escaped, so values put into attribute strings must already
 * be fit for XML.
 */
#include "drawing/svg.h"

#include <cstdio>

#include "platform/utf8_text.h"

namespace lotvista::drawing {

// A small negative such as -0.001 rounds to "-0.00", which is replaced so that equal positions
// read alike.
std::string number(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", value);
  return std::string(text) == "-0.00" ? "0.00" : text;
}

std::string xml_escaped(std::string_view text) {
  // Control characters and bytes that are not UTF-8 have no place in the document.
  std::string out;
  // One pass over the characters, so the ampersand of an entity just added is not escaped again.
  // Quotes are replaced too, which lets the result stand inside an attribute.
  for (const char c : printable(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

std::string points_text(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) {
    if (!text.empty()) text += ' ';
    text += number(p.x) + "," + number(p.y);
  }
  return text;
}

}  // namespace

// The viewBox has the same size as the page, so one unit is one pixel at natural size. Texts
// inherit font and size 13 unless they set their own.
Svg::Svg(double width, double height) {
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         number(width) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(width) + " " +
         number(height) + "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" font-size=\"13\">\n";
  rect(0, 0, width, height, "fill=\"white\"");
}

void Svg::line(double x1, double y1, double x2, double y2, std::string_view attributes) {
  out_ += "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) + "\" y2=\"" + number(y2) +
          "\" " + std::string(attributes) + "/>\n";
}

void Svg::rect(double x, double y, double width, double height, std::string_view attributes) {
  out_ += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(width) + "\" height=\"" +
          number(height) + "\" " + std::string(attributes) + "/>\n";
}

// Without fill="none" SVG would fill the area under the curve in black.
void Svg::polyline(const std::vector<Point>& points, std::string_view attributes) {
  out_ += "<polyline points=\"" + points_text(points) + "\" fill=\"none\" " + std::string(attributes) + "/>\n";
}

void Svg::polygon(const std::vector<Point>& points, std::string_view attributes) {
  out_ += "<polygon points=\"" + points_text(points) + "\" " + std::string(attributes) + "/>\n";
}

void Svg::circle(double x, double y, double r, std::string_view attributes) {
  out_ += "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"" + number(r) + "\" " +
          std::string(attributes) + "/>\n";
}

void Svg::text(double x, double y, std::string_view content, std::string_view attributes) {
  out_ += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" " + std::string(attributes) + ">" +
          xml_escaped(content) + "</text>\n";
}

void Svg::open_group(std::string_view attributes) { out_ += "<g " + std::string(attributes) + ">\n"; }

void Svg::close_group() { out_ += "</g>\n"; }

// Works on a copy and leaves out_ without the end tag, so a second call returns the same document.
std::string Svg::finish() { return out_ + "</svg>\n"; }

}  // namespace lotvista::drawing
