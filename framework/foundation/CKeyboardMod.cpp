/*
 * Converts between the classic modifier bits and this class's flags, one bit at a time because the
 * two layouts differ.
 */
#include "framework/foundation/CKeyboardMod.h"

#include "framework/ui/CKeyboard.h"

namespace Kalvex {

namespace {
constexpr unsigned int kSpaceBarKeyCode = 49;
}

void CKeyboardMod::SetMacModifiers(unsigned short modifiers)
{
    // Every earlier flag is dropped, including page scroll and num lock, which have no classic bit
    // here. 0x300 gives 9, or 41 while the space bar is down.
    flags_ = 0;
    if (modifiers & kMacCommand)
        flags_ |= kCommand;
    if (modifiers & kMacShift)
        flags_ |= kShift;
    if (modifiers & kMacAlphaLock)
        flags_ |= kCapsLock;
    if (modifiers & kMacOption)
        flags_ |= kOption;
    if (modifiers & kMacControl)
        flags_ |= kControl;
    if (CKeyboard::KeyState(kSpaceBarKeyCode))
        flags_ |= kSpacebar;
}

unsigned short CKeyboardMod::GetMacModifiers() const
{
    // The space bar, page scroll and num lock are left out: both 9 and 41 give 0x300.
    unsigned short m = 0;
    if (flags_ & kCommand)
        m |= kMacCommand;
    if (flags_ & kShift)
        m |= kMacShift;
    if (flags_ & kCapsLock)
        m |= kMacAlphaLock;
    if (flags_ & kOption)
        m |= kMacOption;
    if (flags_ & kControl)
        m |= kMacControl;
    return m;
}

} // namespace Kalvex
