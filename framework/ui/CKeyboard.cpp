#include "framework/ui/CKeyboard.h"

#include <string>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CString.h"
#include "framework/ui/CKeyCommand.h"
#include "framework/ui/CKeyStrTable.h"
#include "platform/ui/Application.h"

namespace Kalvex {

namespace {

constexpr unsigned char kNone = 255;

// Virtual key codes by framework key code, 0 to 167.
constexpr unsigned char kVirtualKeys[168] = {
    kNone, 49,    51,    48,    36,    kNone, kNone, kNone, kNone, kNone, // 0-9
    0,     11,    8,     2,     14,    3,     5,     4,     34,    38, // a-j
    40,    37,    46,    45,    31,    35,    12,    15,    1,     17, // k-t
    32,    9,     13,    7,     16,    6,     kNone, kNone, kNone, kNone, // u-z
    18,    19,    20,    21,    23,    22,    26,    28,    25,    29, // 1-9, 0
    18,    19,    20,    21,    23,    22,    26,    28,    25,    29, // shifted digits
    50,    27,    24,    33,    30,    42,    41,    39,    43,    47, // punctuation
    44,    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, // 70
    50,    27,    24,    33,    30,    42,    41,    39,    43,    47, // shifted punctuation
    44,    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 53, // 90, escape 99
    122,   120,   99,    118,   96,    97,    98,    100,   101,   109, // F1-F10
    103,   111,   105,   107,   113,   kNone, kNone, kNone, kNone, kNone, // F11-F15
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, // 120-129
    114,   117,   115,   119,   116,   121,   kNone, kNone, kNone, kNone, // help .. page down
    123,   124,   126,   125,   kNone, kNone, kNone, kNone, kNone, kNone, // arrows
    83,    84,    85,    86,    87,    88,    89,    91,    92,    82, // keypad 1-9, 0
    65,    69,    78,    67,    75,    81,    71,    76, // keypad operators, clear, enter
};

CKeyboard::KeyStateSource g_keyState = nullptr;
CKeyboard::KeyTranslator g_translator = nullptr;

} // namespace

unsigned int CKeyboard::KeyCode(unsigned int key)
{
    return key < 168 ? kVirtualKeys[key] : kNone;
}

bool CKeyboard::KeyState(unsigned int keyCode, bool)
{
    // The map holds 16 bytes, so it has no bit for codes from 128 up.
    if (keyCode >= 128)
        return false;
    if (const Native::Application* app = Native::Application::Existing())
        return (app->KeyMap()[keyCode >> 3] >> (keyCode & 7)) & 1;
    return g_keyState && g_keyState(keyCode);
}

CKeyboardMod CKeyboard::Modifiers(bool live)
{
    CKeyboardMod m;
    Modifiers(m, live);
    return m;
}

void CKeyboard::Modifiers(CKeyboardMod& out, bool)
{
    out.SetFlags(0);
    out.SetCommand(KeyState(55));
    out.SetOption(KeyState(58));
    out.SetControl(KeyState(59));
    out.SetShift(KeyState(56));
    out.SetCapsLock(KeyState(57));
    out.SetSpacebar(KeyState(49));
}

namespace {

// The lower-case UTF-8 bytes of a name once its localisable form is resolved; empty
// when nothing is left.
std::string NameBytes(const CString& text)
{
    CString name(text);
    name.ConvertTokstring();
    if (name.IsEmpty())
        return std::string();
    name.SetLowercase();
    return name.GetUTF8String();
}

} // namespace

unsigned int CKeyboard::StringToKey(const CString& text)
{
    const std::string name = NameBytes(text);
    return name.empty() ? 0 : CKeyStrTable::Get(true)->Lookup(name.c_str());
}

unsigned int CKeyboard::StringToCode(const CString& text)
{
    return KeyCode(StringToKey(text));
}

unsigned int CKeyboard::StringToMod(const CString& text)
{
    const std::string name = NameBytes(text);
    return name.empty() ? 0 : CModStrTable::Get(true)->Lookup(name.c_str());
}

CKeyboardMod CKeyboard::StringToModifiers(const CString& text)
{
    CString resolved(text);
    resolved.ConvertTokstring();
    CKeyboardMod mods;
    if (resolved.IsEmpty())
        return mods;
    const std::string all = resolved.GetUTF8String();
    unsigned int bits = 0;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type plus = all.find('+', from);
        const std::string piece = all.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        bits |= StringToMod(CString().AssignUTF8(reinterpret_cast<const unsigned char*>(piece.data()),
                                                 static_cast<unsigned int>(piece.size())));
        if (plus == std::string::npos)
            break;
        from = plus + 1;
    }
    mods.SetFlags(bits);
    return mods;
}

void CKeyboard::SetKeyStateSource(KeyStateSource source)
{
    g_keyState = source;
}
void CKeyboard::SetKeyTranslator(KeyTranslator translator)
{
    g_translator = translator;
}

int CKeyboard::TranslateKey(unsigned int keyCode, unsigned short units[2])
{
    return g_translator ? g_translator(keyCode, units) : 0;
}

} // namespace Kalvex
