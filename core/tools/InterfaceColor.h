#pragma once
// The theme colours the canvas paints with. The shell installs the source that
// reads its colour theme; without one the canvas uses neutral greys.
#include "core/images/ImagePixel.h"

#include <cstdint>

namespace Tavolin {

enum InterfaceColor : std::int32_t {
    kActiveBorderColor = 0,
    kContentColor = 1,
};

class InterfaceColorSource {
public:
    InterfaceColorSource() = default;
    InterfaceColorSource(InterfaceColorSource const&) = delete;
    InterfaceColorSource& operator=(InterfaceColorSource const&) = delete;
    virtual ~InterfaceColorSource();

    // Not owned; null uninstalls. Returns the previous source.
    static InterfaceColorSource* Install(InterfaceColorSource* source);

protected:
    friend RGBColor GetInterfaceColor(InterfaceColor color);
    // Only asked for the named colours.
    virtual RGBColor DoGetInterfaceColor(InterfaceColor color) const = 0;
};

// The colour with flag byte 255; any value other than the named ones gives
// four zero bytes.
RGBColor GetInterfaceColor(InterfaceColor color);

} // namespace Tavolin
