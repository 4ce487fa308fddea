#include "core/images/ColorConversion.h"

#include <algorithm>

namespace Tavolin {

using namespace yuvsteps;

RGBColor AdjustColor(RGBColor const& colour, double factor)
{
    YUV c = ToYUV(colour.r, colour.g, colour.b, kOffset8, 255);
    double scaled = c.y * factor;
    // Compared as a double first, so that huge or NaN factors convert safely.
    int y = scaled > 255.0 ? 255 : scaled >= 1.0 ? static_cast<int>(scaled) : 1;
    // U is stored in a byte (unclamped, but always within 16..238).
    RGB out = ToRGB(y, static_cast<std::uint8_t>(c.u), c.v, kOffset8, 255);
    return RGBColor{colour.flag, static_cast<std::uint8_t>(out.r), static_cast<std::uint8_t>(out.g),
                    static_cast<std::uint8_t>(out.b)};
}

} // namespace Tavolin
