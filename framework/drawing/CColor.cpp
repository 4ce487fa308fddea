/*
 * Converts colours between the packed 32-bit word and the platform's 16-bit components, and
 * streams the word whole, top byte included.
 */
#include "framework/drawing/CColor.h"

#include "framework/foundation/CStream.h"

namespace Kalvex {

std::uint32_t CColor::SetOSColor(const RGBColor& c)
{
    // Keeps the high bytes, so a red of 0x12FF becomes 0x12, and sets the top byte to 0xFF.
    value_ = 0xFF000000u | std::uint32_t(c.red >> 8) << 16 | std::uint32_t(c.green >> 8) << 8 | (c.blue >> 8);
    return value_;
}

RGBColor CColor::GetOSColor() const
{
    RGBColor c;
    return GetOSColor(c);
}

RGBColor& CColor::GetOSColor(RGBColor& out) const
{
    // Multiplying by 257 repeats the byte: 0xAB becomes 0xABAB and 255 becomes 65535, so
    // SetOSColor gets the same byte back.
    out.red = static_cast<unsigned short>(Red() * 257);
    out.green = static_cast<unsigned short>(Green() * 257);
    out.blue = static_cast<unsigned short>(Blue() * 257);
    return out;
}

CStream& CColor::GetStream(CStream& s)
{
    value_ = s.Get_unum32();
    return s;
}

CStream& CColor::PutStream(CStream& s) const
{
    s.Put_unum32(value_);
    return s;
}

RGBColor MakeOSColor(unsigned char r, unsigned char g, unsigned char b)
{
    return {static_cast<unsigned short>(r * 257), static_cast<unsigned short>(g * 257),
            static_cast<unsigned short>(b * 257)};
}

} // namespace Kalvex
