#pragma once
// The values the platform's drawing works with: affine transforms, colours with
// alpha, and the pixel layouts of bitmap contexts and images.
#include "platform/system/Geometry.h"

namespace Native {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This transform applied after first.
    AffineTransform After(const AffineTransform& first) const
    {
        return {first.a * a + first.b * c, first.a * b + first.b * d,        first.c * a + first.d * c,
                first.c * b + first.d * d, first.tx * a + first.ty * c + tx, first.tx * b + first.ty * d + ty};
    }
    // The smallest upright rectangle holding the transformed rectangle.
    Rect ApplyToRect(const Rect& r) const;

    friend bool operator==(const AffineTransform& p, const AffineTransform& q)
    {
        return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
    }
};

// Components 0.0 to 1.0, not premultiplied.
struct Color {
    double red = 0, green = 0, blue = 0, alpha = 1;

    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    friend bool operator==(const Color& p, const Color& q)
    {
        return p.red == q.red && p.green == q.green && p.blue == q.blue && p.alpha == q.alpha;
    }
};

enum class ColorSpace { None, Gray, RGB };

// Where alpha sits in a pixel. 32-bit pixels are the bytes A, R, G, B in memory;
// 16-bit pixels are big-endian words, bit 15 unused, then 5 bits each of R, G, B;
// 16-bit gray is a big-endian word.
enum class AlphaInfo {
    None, // no alpha byte
    NoneSkipFirst, // a first byte (or bit) that is ignored
    First, // alpha first, colour not premultiplied
    PremultipliedFirst, // alpha first, colour premultiplied by it
};

// The platform's 16-bit colour.
struct RGBColor {
    unsigned short red = 0, green = 0, blue = 0;
    friend bool operator==(const RGBColor& p, const RGBColor& q)
    {
        return p.red == q.red && p.green == q.green && p.blue == q.blue;
    }
};

// The platform's 8 x 8 pattern: a byte a row from the top, the most significant
// bit leftmost, a set bit for the foreground.
struct Pattern {
    unsigned char pat[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

// Blend modes by their platform numbers.
constexpr int kBlendNormal = 0;
constexpr int kBlendCopy = 17;
constexpr int kBlendInvert = 25; // inverts the destination under what is painted

} // namespace Native
