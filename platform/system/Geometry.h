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

// Whether the point lies in the rectangle: its left and bottom edges in, the others out.
inline bool PointInRect(Point p, const Rect& r)
{
    return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y
        && p.y < r.origin.y + r.size.height;
}

// The platform's older 16-bit integer rectangle, fields in this order.
struct ShortRect {
    short top = 0;
    short left = 0;
    short bottom = 0;
    short right = 0;
};

} // namespace Native
