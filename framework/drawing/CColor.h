#pragma once
// The framework's colour: one 32-bit word, blue in bits 0-7, green 8-15, red 16-23
// and a top byte that is 0xFF in colours made from a platform colour and 0 in the
// theme's constants. Drawing never reads the top byte, but it takes part in
// comparisons.
#include <cstdint>

#include "platform/graphics/GraphicsTypes.h"

namespace Kalvex {

class CStream;

using RGBColor = Native::RGBColor;

// Four doubles 0..1: red, green, blue, alpha.
struct ARGBColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
};

class CColor {
public:
    constexpr CColor() = default;
    constexpr CColor(std::uint32_t value) : value_(value) {}
    CColor(const RGBColor& c) { SetOSColor(c); }

    constexpr std::uint32_t Value() const { return value_; }
    constexpr operator std::uint32_t() const { return value_; }
    constexpr unsigned Red() const { return (value_ >> 16) & 0xFF; }
    constexpr unsigned Green() const { return (value_ >> 8) & 0xFF; }
    constexpr unsigned Blue() const { return value_ & 0xFF; }

    // Only the high byte of each component counts.
    std::uint32_t SetOSColor(const RGBColor& c);
    // Each component v becomes v x 257; the top byte is ignored.
    RGBColor GetOSColor() const;
    RGBColor& GetOSColor(RGBColor& out) const;

    // One 32-bit value through the stream, which applies its byte swapping.
    CStream& GetStream(CStream& s);
    CStream& PutStream(CStream& s) const;

    friend constexpr bool operator==(CColor a, CColor b) { return a.value_ == b.value_; }

private:
    std::uint32_t value_ = 0;
};

RGBColor MakeOSColor(unsigned char r, unsigned char g, unsigned char b);

} // namespace Kalvex
