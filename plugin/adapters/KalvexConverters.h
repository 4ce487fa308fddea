#pragma once
// Framework and core describe the same canvas-local points, rectangles, modifier
// keys and keys in different forms; these convert between them without scaling.
#include "core/model/Point.h"
#include "core/model/Rect.h"
#include "core/tools/EKeyModifiers.h"
#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"

namespace Tavolin {

Point<int> FrameworkToCorePoint(const Kalvex::CPointL& p);
Kalvex::CPointL CoreToFrameworkPoint(const Point<int>& p);
Rect<int> FrameworkToCoreRect(const Kalvex::CRectL& r);
Kalvex::CRectL CoreToFrameworkRect(const Rect<int>& r);

// Command and Option keep their bits, Shift becomes the core's 4; Control, Caps Lock
// and the space bar never reach the core.
EKeyModifiers TranslateModifiers(Kalvex::CKeyboardMod modifiers);

// The core's key (Windows virtual-key numbering, 0 for none): by the character
// first, then by the platform key code for keys without a telling character.
int FrameworkToCoreKey(const unsigned& character, const unsigned& keyCode);

} // namespace Tavolin
