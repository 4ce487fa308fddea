#pragma once
// The pixel types of the core and the two depth conversions between them.
// 16-bit channels run 0..32768 (32768 is full), not 0..65535.

#include <cstdint>
#include <type_traits>

namespace Tavolin {

// Blue, green, red, alpha in memory order; straight (not premultiplied) alpha.
// The default is transparent white.
struct ImagePixel {
    std::uint8_t b = 255;
    std::uint8_t g = 255;
    std::uint8_t r = 255;
    std::uint8_t a = 0;
    friend bool operator==(ImagePixel const&, ImagePixel const&) = default;
};

// Same order and meaning as ImagePixel. The default carries the same numbers
// as the 8-bit default (not widened): a dark, fully transparent pixel.
struct ImagePixel16 {
    std::uint16_t b = 255;
    std::uint16_t g = 255;
    std::uint16_t r = 255;
    std::uint16_t a = 0;
    friend bool operator==(ImagePixel16 const&, ImagePixel16 const&) = default;
};

// One byte: 0 outside (transparent), 255 fully inside.
using MattePixel = std::uint8_t;

// flag, R, G, B; every operation carries the flag byte unchanged.
struct RGBColor {
    std::uint8_t flag = 0;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(RGBColor const&, RGBColor const&) = default;
};

static_assert(sizeof(ImagePixel) == 4 && sizeof(ImagePixel16) == 8 && sizeof(RGBColor) == 4);

// Channel depth conversion, truncating: 0, 1, 128, 255 widen to 0, 128, 16448,
// 32768; 32768 narrows to 255 and 32767 to 254. The two are not inverse.
constexpr std::uint16_t Widen8To16(std::uint32_t v)
{
    return static_cast<std::uint16_t>(v * 32768u / 255u);
}
constexpr std::uint8_t Narrow16To8(std::uint32_t v)
{
    return static_cast<std::uint8_t>((v * 255u) >> 15);
}

template <class T>
struct PixelTraits;

template <>
struct PixelTraits<ImagePixel> {
    using Channel = std::uint8_t;
    static constexpr unsigned kBytes = 4;
    static constexpr std::uint32_t kMax = 255;
    static constexpr ImagePixel Default() { return ImagePixel{}; }
    static constexpr void SetAlpha(ImagePixel& p, std::uint32_t a) { p.a = static_cast<Channel>(a); }
    static constexpr std::uint32_t Alpha(ImagePixel const& p) { return p.a; }
};

template <>
struct PixelTraits<ImagePixel16> {
    using Channel = std::uint16_t;
    static constexpr unsigned kBytes = 8;
    static constexpr std::uint32_t kMax = 32768;
    static constexpr ImagePixel16 Default() { return ImagePixel16{}; }
    static constexpr void SetAlpha(ImagePixel16& p, std::uint32_t a) { p.a = static_cast<Channel>(a); }
    static constexpr std::uint32_t Alpha(ImagePixel16 const& p) { return p.a; }
};

// A matte's one byte is its alpha.
template <>
struct PixelTraits<MattePixel> {
    using Channel = std::uint8_t;
    static constexpr unsigned kBytes = 1;
    static constexpr std::uint32_t kMax = 255;
    static constexpr MattePixel Default() { return 0; }
    static constexpr void SetAlpha(MattePixel& p, std::uint32_t a) { p = static_cast<MattePixel>(a); }
    static constexpr std::uint32_t Alpha(MattePixel const& p) { return p; }
};

// Converts a pixel to another depth channel by channel (identity for the same type).
template <class To, class From>
constexpr To ConvertPixel(From const& p)
{
    if constexpr (std::is_same_v<To, From>) {
        return p;
    } else if constexpr (std::is_same_v<To, ImagePixel16> && std::is_same_v<From, ImagePixel>) {
        return ImagePixel16{Widen8To16(p.b), Widen8To16(p.g), Widen8To16(p.r), Widen8To16(p.a)};
    } else {
        static_assert(std::is_same_v<To, ImagePixel> && std::is_same_v<From, ImagePixel16>,
                      "no conversion between these pixel types");
        return ImagePixel{Narrow16To8(p.b), Narrow16To8(p.g), Narrow16To8(p.r), Narrow16To8(p.a)};
    }
}

} // namespace Tavolin
