#pragma once
// The platform's geometry values: points and rectangles in doubles, with the
// origin at the bottom left of the main screen and y growing upwards.

namespace Native {

struct Point {
  double x = 0;
  double y = 0;
};

struct Size {
  double width = 0;
  double height = 0;
};

struct Rect {
  Point origin;
  Size size;
};

}  // namespace Native
