/*
 * Translates GDK key values into the virtual key numbers, modifier flags and characters that key
 * events carry. A key value goes first through VirtualKeyForKeyval; the number it yields then
 * drives the modifier, character and keypad functions. One constant table serves both directions:
 * hashed by key value going forward, and scanned in order to get from a number back to its
 * unshifted character. CharacterForKey takes the key value as well, since the number alone doesn't
 * tell shifted from unshifted.
 */
#include "platform/ui/KeyTable.h"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <cstdint>

#include <unordered_map>

#include "platform/ui/Event.h"

namespace Native {

namespace {

// One key value and the number of its key. Several entries may carry the same number, and an
// unsigned char is wide enough because the largest number in the table is 126.
struct Entry {
    unsigned keyval;
    unsigned char virtualKey;
};

// Shifted and unshifted key values of one key share its number.
constexpr Entry kTable[] = {
    {GDK_KEY_a, 0},
    {GDK_KEY_b, 11},
    {GDK_KEY_c, 8},
    {GDK_KEY_d, 2},
    {GDK_KEY_e, 14},
    {GDK_KEY_f, 3},
    {GDK_KEY_g, 5},
    {GDK_KEY_h, 4},
    {GDK_KEY_i, 34},
    {GDK_KEY_j, 38},
    {GDK_KEY_k, 40},
    {GDK_KEY_l, 37},
    {GDK_KEY_m, 46},
    {GDK_KEY_n, 45},
    {GDK_KEY_o, 31},
    {GDK_KEY_p, 35},
    {GDK_KEY_q, 12},
    {GDK_KEY_r, 15},
    {GDK_KEY_s, 1},
    {GDK_KEY_t, 17},
    {GDK_KEY_u, 32},
    {GDK_KEY_v, 9},
    {GDK_KEY_w, 13},
    {GDK_KEY_x, 7},
    {GDK_KEY_y, 16},
    {GDK_KEY_z, 6},
    {GDK_KEY_A, 0},
    {GDK_KEY_B, 11},
    {GDK_KEY_C, 8},
    {GDK_KEY_D, 2},
    {GDK_KEY_E, 14},
    {GDK_KEY_F, 3},
    {GDK_KEY_G, 5},
    {GDK_KEY_H, 4},
    {GDK_KEY_I, 34},
    {GDK_KEY_J, 38},
    {GDK_KEY_K, 40},
    {GDK_KEY_L, 37},
    {GDK_KEY_M, 46},
    {GDK_KEY_N, 45},
    {GDK_KEY_O, 31},
    {GDK_KEY_P, 35},
    {GDK_KEY_Q, 12},
    {GDK_KEY_R, 15},
    {GDK_KEY_S, 1},
    {GDK_KEY_T, 17},
    {GDK_KEY_U, 32},
    {GDK_KEY_V, 9},
    {GDK_KEY_W, 13},
    {GDK_KEY_X, 7},
    {GDK_KEY_Y, 16},
    {GDK_KEY_Z, 6},
    {GDK_KEY_1, 18},
    {GDK_KEY_2, 19},
    {GDK_KEY_3, 20},
    {GDK_KEY_4, 21},
    {GDK_KEY_5, 23},
    {GDK_KEY_6, 22},
    {GDK_KEY_7, 26},
    {GDK_KEY_8, 28},
    {GDK_KEY_9, 25},
    {GDK_KEY_0, 29},
    {GDK_KEY_exclam, 18},
    {GDK_KEY_at, 19},
    {GDK_KEY_numbersign, 20},
    {GDK_KEY_dollar, 21},
    {GDK_KEY_percent, 23},
    {GDK_KEY_asciicircum, 22},
    {GDK_KEY_ampersand, 26},
    {GDK_KEY_asterisk, 28},
    {GDK_KEY_parenleft, 25},
    {GDK_KEY_parenright, 29},
    {GDK_KEY_grave, 50},
    {GDK_KEY_minus, 27},
    {GDK_KEY_equal, 24},
    {GDK_KEY_bracketleft, 33},
    {GDK_KEY_bracketright, 30},
    {GDK_KEY_backslash, 42},
    {GDK_KEY_semicolon, 41},
    {GDK_KEY_apostrophe, 39},
    {GDK_KEY_comma, 43},
    {GDK_KEY_period, 47},
    {GDK_KEY_slash, 44},
    {GDK_KEY_asciitilde, 50},
    {GDK_KEY_underscore, 27},
    {GDK_KEY_plus, 24},
    {GDK_KEY_braceleft, 33},
    {GDK_KEY_braceright, 30},
    {GDK_KEY_bar, 42},
    {GDK_KEY_colon, 41},
    {GDK_KEY_quotedbl, 39},
    {GDK_KEY_less, 43},
    {GDK_KEY_greater, 47},
    {GDK_KEY_question, 44},
    {GDK_KEY_space, 49},
    {GDK_KEY_BackSpace, 51},
    {GDK_KEY_Tab, 48},
    {GDK_KEY_ISO_Left_Tab, 48},
    {GDK_KEY_Return, 36},
    {GDK_KEY_Escape, 53},
    {GDK_KEY_F1, 122},
    {GDK_KEY_F2, 120},
    {GDK_KEY_F3, 99},
    {GDK_KEY_F4, 118},
    {GDK_KEY_F5, 96},
    {GDK_KEY_F6, 97},
    {GDK_KEY_F7, 98},
    {GDK_KEY_F8, 100},
    {GDK_KEY_F9, 101},
    {GDK_KEY_F10, 109},
    {GDK_KEY_F11, 103},
    {GDK_KEY_F12, 111},
    {GDK_KEY_F13, 105},
    {GDK_KEY_F14, 107},
    {GDK_KEY_F15, 113},
    {GDK_KEY_Help, 114},
    {GDK_KEY_Insert, 114},
    {GDK_KEY_Delete, 117},
    {GDK_KEY_Home, 115},
    {GDK_KEY_End, 119},
    {GDK_KEY_Page_Up, 116},
    {GDK_KEY_Page_Down, 121},
    {GDK_KEY_Left, 123},
    {GDK_KEY_Right, 124},
    {GDK_KEY_Down, 125},
    {GDK_KEY_Up, 126},
    {GDK_KEY_KP_1, 83},
    {GDK_KEY_KP_2, 84},
    {GDK_KEY_KP_3, 85},
    {GDK_KEY_KP_4, 86},
    {GDK_KEY_KP_5, 87},
    {GDK_KEY_KP_6, 88},
    {GDK_KEY_KP_7, 89},
    {GDK_KEY_KP_8, 91},
    {GDK_KEY_KP_9, 92},
    {GDK_KEY_KP_0, 82},
    {GDK_KEY_KP_End, 83},
    {GDK_KEY_KP_Down, 84},
    {GDK_KEY_KP_Page_Down, 85},
    {GDK_KEY_KP_Left, 86},
    {GDK_KEY_KP_Begin, 87},
    {GDK_KEY_KP_Right, 88},
    {GDK_KEY_KP_Home, 89},
    {GDK_KEY_KP_Up, 91},
    {GDK_KEY_KP_Page_Up, 92},
    {GDK_KEY_KP_Insert, 82},
    {GDK_KEY_KP_Decimal, 65},
    {GDK_KEY_KP_Delete, 65},
    {GDK_KEY_KP_Separator, 65},
    {GDK_KEY_KP_Add, 69},
    {GDK_KEY_KP_Subtract, 78},
    {GDK_KEY_KP_Multiply, 67},
    {GDK_KEY_KP_Divide, 75},
    {GDK_KEY_KP_Equal, 81},
    {GDK_KEY_Num_Lock, 71},
    {GDK_KEY_Clear, 71},
    {GDK_KEY_KP_Enter, 76},
    {GDK_KEY_Control_L, 55},
    {GDK_KEY_Control_R, 54},
    {GDK_KEY_Shift_L, 56},
    {GDK_KEY_Shift_R, 60},
    {GDK_KEY_Caps_Lock, 57},
    {GDK_KEY_Alt_L, 58},
    {GDK_KEY_Alt_R, 61},
    {GDK_KEY_ISO_Level3_Shift, 61},
    {GDK_KEY_Super_L, 59},
    {GDK_KEY_Super_R, 62},
};

} // namespace

// Number 0 is a real key (the one for a and A), so a key value missing from the table gives
// kNoVirtualKey, and callers must not test the result for zero.
unsigned VirtualKeyForKeyval(unsigned keyval)
{
    // Built once, on the first call, and only read afterwards.
    static const std::unordered_map<unsigned, unsigned char> map = [] {
        std::unordered_map<unsigned, unsigned char> m;
        for (const Entry& e : kTable)
            m.emplace(e.keyval, e.virtualKey);
        return m;
    }();
    auto it = map.find(keyval);
    return it == map.end() ? kNoVirtualKey : it->second;
}

// The flag follows the key's number, so the table decides which physical key does what: Control_L
// and Control_R are 55 and 54 and give command, while Super_L and Super_R are 59 and 62 and give
// control. A key that is no modifier gives 0.
unsigned ModifierFlagForVirtualKey(unsigned virtualKey)
{
    switch (virtualKey) {
    case 54:
    case 55:
        return kCommandKey;
    case 56:
    case 60:
        return kShiftKey;
    case 57:
        return kCapsLockKey;
    case 58:
    case 61:
        return kOptionKey;
    case 59:
    case 62:
        return kControlKey;
    default:
        return 0;
    }
}

char16_t CharacterForKey(unsigned virtualKey, unsigned keyval)
{
    // These keys are settled by number before the key value is looked at, so all key values of one
    // key agree: Tab and ISO_Left_Tab are both 48 and give 9. It also keeps Return (13) apart from
    // KP_Enter (3), and BackSpace (127) from Delete (0xF728).
    switch (virtualKey) {
    case 36:
        return 13;
    case 76:
        return 3;
    case 48:
        return 9;
    case 51:
        return 127;
    case 53:
        return 27;
    case 117:
        return 0xF728;
    case 126:
        return 0xF700;
    case 125:
        return 0xF701;
    case 123:
        return 0xF702;
    case 124:
        return 0xF703;
    case 115:
        return 0xF729;
    case 119:
        return 0xF72B;
    case 116:
        return 0xF72C;
    case 121:
        return 0xF72D;
    case 114:
        return 0xF746;
    default:
        break;
    }
    // The F key values are consecutive, so an offset is enough: F5 is 4 past F1 and gives 0xF708.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F15)
        return char16_t(0xF704 + (keyval - GDK_KEY_F1));
    const std::uint32_t u = gdk_keyval_to_unicode(keyval);
    // Zero means the key value has no character. Code points from 0xD800 up also give 0, which
    // keeps out surrogates and values too large for one char16_t.
    return u > 0 && u < 0xD800 ? char16_t(u) : char16_t(0);
}

// Depends on table order: for 18 the scan meets GDK_KEY_1 before GDK_KEY_exclam and returns '1',
// so a new shifted entry must go after its unshifted one. A number not in the table gives 0.
char16_t UnshiftedCharacterForKey(unsigned virtualKey)
{
    // A key's unshifted value comes first in the table.
    for (const Entry& e : kTable)
        if (e.virtualKey == virtualKey)
            return CharacterForKey(virtualKey, e.keyval);
    return 0;
}

bool IsKeypadOrArrowKey(unsigned vk)
{
    // The numbers excluded from 65 to 92 are the ones the table gives to no key; a keypad key
    // added with one of them must be let through here too. 123 to 126 are the arrows, so Home
    // (115) and End (119) give false.
    return (vk >= 65 && vk <= 92 && vk != 66 && vk != 68 && vk != 70 && vk != 72 && vk != 73 && vk != 74 && vk != 77
            && vk != 79 && vk != 80 && vk != 90)
        || (vk >= 123 && vk <= 126);
}

} // namespace Native
