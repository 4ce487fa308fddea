#include "framework/ui/CGesture.h"

#include "framework/ui/CKeyboard.h"
#include "framework/ui/CMouse.h"

namespace Kalvex {

CGesture::CGesture() : state_(CMouse::Location(), CKeyboard::Modifiers(), CSystemTime::Now()) {}

int CSwipeGesture::ToDirection(float dx, float dy)
{
    if (dx < 0)
        return dy > 0 ? kLeftUp : dy < 0 ? kLeftDown : kLeft;
    if (dx > 0)
        return dy > 0 ? kRightUp : dy < 0 ? kRightDown : kRight;
    return dy > 0 ? kUp : kDown;
}

} // namespace Kalvex
