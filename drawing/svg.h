// A few SVG elements written into a string, with text escaped for XML and
// coordinates to two decimals.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lotvista::drawing {

struct Point {
  double x;
  double y;
};

class Svg {
 public:
  Svg(double width, double height);

  // attributes: extra attribute text, written as it stands, such as "class=\"tick\"".
  void line(double x1, double y1, double x2, double y2, std::string_view attributes);
  void rect(double x, double y, double width, double height, std::string_view attributes);
  void polyline(const std::vector<Point>& points, std::string_view attributes);
  void polygon(const std::vector<Point>& points, std::string_view attributes);
  void circle(double x, double y, double r, std::string_view attributes);
  void text(double x, double y, std::string_view content, std::string_view attributes);
  void open_group(std::string_view attributes);
  void close_group();

  // The finished document.
  std::string finish();

 private:
  std::string out_;
};

std::string number(double value);             // "%.2f", and never "-0.00"
std::string xml_escaped(std::string_view text);

}  // namespace lotvista::drawing
