/*
 * Asks the host for a colour through a procedure that is looked up anew on each call from one
 * stored source, so a changed source takes effect at the next pick.
 */
#include "core/images/ColorPicker.h"

#include <utility>

namespace Tavolin {

namespace {

std::function<ColorServicesProc()>& Source()
{
    static std::function<ColorServicesProc()> source;
    return source;
}

} // namespace

void SetColorServicesSource(std::function<ColorServicesProc()> source)
{
    Source() = std::move(source);
}

bool ColorPicker(RGBColor& colour)
{
    if (!Source())
        return false;
    ColorServicesProc proc = Source()();
    if (!proc)
        return false;
    ColorServicesRequest request;
    // The 8-bit values go over as they are, not scaled to 16 bits.
    request.components[0] = colour.r;
    request.components[1] = colour.g;
    request.components[2] = colour.b;
    request.components[3] = 0;
    if (proc(&request) != 0)
        return false;
    // Only the low byte of each 16-bit answer is kept: 300 would come back as 44.
    colour.r = static_cast<std::uint8_t>(request.components[0] & 0xFF);
    colour.g = static_cast<std::uint8_t>(request.components[1] & 0xFF);
    colour.b = static_cast<std::uint8_t>(request.components[2] & 0xFF);
    return true;
}

} // namespace Tavolin
