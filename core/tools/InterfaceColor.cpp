/*
 * Answers colour requests from one installed source, or with fixed greys when there is none. The
 * source is a plain global pointer that is not owned, so a source removes itself when it is
 * destroyed.
 */
#include "core/tools/InterfaceColor.h"

namespace Tavolin {

namespace {

InterfaceColorSource* sSource = nullptr;

} // namespace

InterfaceColorSource::~InterfaceColorSource()
{
    // Another source may have been installed since; only the current one is cleared.
    if (sSource == this)
        sSource = nullptr;
}

InterfaceColorSource* InterfaceColorSource::Install(InterfaceColorSource* source)
{
    InterfaceColorSource* const previous = sSource;
    sSource = source;
    return previous;
}

RGBColor GetInterfaceColor(InterfaceColor color)
{
    if (color != kActiveBorderColor && color != kContentColor)
        return RGBColor{};
    RGBColor out;
    if (sSource != nullptr)
        out = sSource->DoGetInterfaceColor(color);
    else if (color == kContentColor)
        out = RGBColor{255, 128, 128, 128};
    else
        out = RGBColor{255, 64, 64, 64};
    // Set for both paths, so a source cannot change the flag byte.
    out.flag = 255;
    return out;
}

} // namespace Tavolin
