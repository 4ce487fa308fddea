#pragma once
// Sizes of the platform's usual interface parts, theme draw states, the arrow
// part of drop-down buttons, and small conversions for drawing.
#include <memory>

#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CRect.h"
#include "platform/system/Memory.h"

namespace Native {
class Image;
}

namespace Kalvex {

class CMemoryPixmap;

// The platform's value for the theme metric, else the built-in one for metrics 0
// to 62, else 0. This platform has no appearance manager: the built-in values hold.
int ThemeItemSize(unsigned int metric);
// The inset of each side of a theme frame of the kind.
CRectL ThemeFrameSize(EThemeFrame kind);
unsigned int MakeThemeDrawState(bool active, bool enabled, bool pressed, bool rollover);
int DropDownButtonWidth(int height);
// Draws the pop-up button part over the rightmost 32 units of bounds, clipped to
// bounds grown by 8 above, below and to the right; nothing when that misses the
// port's clip.
void PlotDropDownButton(CSystemPort& port, const CRectL& bounds, unsigned int state);
// The 32-bit pixel map (bytes A, R, G, B, not premultiplied) as an image over its
// memory, valid while the map lives and keeps its memory; null when it cannot be.
std::shared_ptr<Native::Image> MakeCGImageFromARGBPixmap(const CMemoryPixmap& pixmap);
// A copy of the picture's bytes in a new handle; null for null.
Native::Handle DuplicateOSPicture(Native::Handle picture);

} // namespace Kalvex
