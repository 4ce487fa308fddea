/*
 * Each function builds a new value from its argument and keeps no state. Rectangles change form on
 * the way, from two corners to a corner with a size and back, so a round trip returns the same
 * edges.
 */
#include "plugin/adapters/KalvexConverters.h"

namespace Tavolin {

Point<int> FrameworkToCorePoint(const Kalvex::CPointL& p)
{
    return Point<int>(p.h, p.v);
}

Kalvex::CPointL CoreToFrameworkPoint(const Point<int>& p)
{
    return Kalvex::CPointL(p.x, p.y);
}

Rect<int> FrameworkToCoreRect(const Kalvex::CRectL& r)
{
    return Rect<int>(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

Kalvex::CRectL CoreToFrameworkRect(const Rect<int>& r)
{
    return Kalvex::CRectL(r.x, r.y, r.x + r.width, r.y + r.height);
}

EKeyModifiers TranslateModifiers(Kalvex::CKeyboardMod modifiers)
{
    const unsigned int m = modifiers.GetFlags();
    // Mask 3 keeps the two lowest bits, and the shift brings bit 8 down to 4: flags 9 become 1 | 4
    // = 5. An incoming 4 shifts to 2, which the second mask drops.
    return static_cast<EKeyModifiers>((m & 3u) | ((m >> 1) & 4u));
}

int FrameworkToCoreKey(const unsigned& character, const unsigned& keyCode)
{
    switch (character) {
    case 3: // keypad Enter
        return 108;
    case 8:
    case 27:
    case 32:
    case '0':
        return static_cast<int>(character);
    case '+':
    case '=':
        return 187;
    case '-':
    case '_':
        return 189;
    case '.':
    case '>':
        return 190;
    case '[':
    case '{':
        return 219;
    case ']':
    case '}':
        return 221;
    default:
        break;
    }
    if (character >= 'A' && character <= 'Z')
        return static_cast<int>(character);
    // Both cases of a letter give the capital's code, 'a' (97) becoming 65, so Shift shows only in
    // the modifiers.
    if (character >= 'a' && character <= 'z')
        return static_cast<int>(character - 'a' + 'A');
    switch (keyCode) {
    case 69: // keypad plus
        return 107;
    case 78: // keypad minus
        return 109;
    case 123:
        return 37;
    case 124:
        return 39;
    case 125:
        return 40;
    case 126:
        return 38;
    case 51: // delete backwards
        return 8;
    default:
        return 0;
    }
}

} // namespace Tavolin
