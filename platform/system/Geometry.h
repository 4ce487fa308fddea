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

// The platform's older 16-bit integer rectangle, fields in this order.
struct ShortRect {
    short top = 0;
    short left = 0;
    short bottom = 0;
    short right = 0;
};

} // namespace Native
