/*
 * Converts between the two 32-bit pattern words and the platform's eight-byte Pattern, each
 * direction undoing the other.
 */
#include "framework/drawing/CTexture.h"

namespace Kalvex {

Pattern CTexture::GetOSTexture() const
{
    Pattern p;
    return GetOSTexture(p);
}

Pattern& CTexture::GetOSTexture(Pattern& out) const
{
    for (int i = 0; i < 4; ++i) {
        // The shifts run 24, 16, 8, 0, so 0x11223344 gives 0x11, 0x22, 0x33, 0x44 whatever the
        // machine's byte order.
        out.pat[i] = static_cast<unsigned char>(pattern0_ >> (24 - 8 * i));
        out.pat[4 + i] = static_cast<unsigned char>(pattern1_ >> (24 - 8 * i));
    }
    return out;
}

void CTexture::SetOSTexture(const Pattern& p)
{
    pattern0_ = std::uint32_t(p.pat[0]) << 24 | std::uint32_t(p.pat[1]) << 16 | std::uint32_t(p.pat[2]) << 8 | p.pat[3];
    pattern1_ = std::uint32_t(p.pat[4]) << 24 | std::uint32_t(p.pat[5]) << 16 | std::uint32_t(p.pat[6]) << 8 | p.pat[7];
}

} // namespace Kalvex
