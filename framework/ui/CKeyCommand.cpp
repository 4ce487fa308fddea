#include "framework/ui/CKeyCommand.h"

#include <string>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CString.h"
#include "framework/ui/CKeyboard.h"

namespace Kalvex {

namespace {

CString FromUTF8(const std::string& bytes)
{
    CString text;
    text.AssignUTF8(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
    return text;
}

struct MenuKey {
    unsigned short character;
    unsigned short virtualKey;
    short glyph;
};

constexpr unsigned short kNoKey = 255;

// The characters of the shifted digits (50-59), punctuation (60-70) and shifted
// punctuation (80-90).
const char kShiftedDigits[] = "!@#$%^&*()";
const char kPunctuation[] = "`-=[]\\;',./";
const char kShiftedPunctuation[] = "~_+{}|:\"<>?";
const char kPadOperators[] = ".+-*/=";

bool MenuKeyOf(unsigned int key, MenuKey& out)
{
    if (key >= 10 && key <= 35) {
        out = {static_cast<unsigned short>('A' + (key - 10)), kNoKey, 0};
        return true;
    }
    if ((key >= 40 && key <= 49) || (key >= 150 && key <= 159)) {
        const unsigned int digit = (key % 10 + 1) % 10; // 40 is "1", 49 is "0"
        out = {static_cast<unsigned short>('0' + digit), kNoKey, 0};
        return true;
    }
    if (key >= 50 && key <= 59) {
        out = {static_cast<unsigned short>(kShiftedDigits[key - 50]), kNoKey, 0};
        return true;
    }
    if (key >= 60 && key <= 70) {
        out = {static_cast<unsigned short>(kPunctuation[key - 60]), kNoKey, 0};
        return true;
    }
    if (key >= 80 && key <= 90) {
        out = {static_cast<unsigned short>(kShiftedPunctuation[key - 80]), kNoKey, 0};
        return true;
    }
    if (key >= 160 && key <= 165) {
        out = {static_cast<unsigned short>(kPadOperators[key - 160]), kNoKey, 0};
        return true;
    }
    if (key >= 100 && key <= 114) {
        static const short kGlyphs[15] = {111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 135, 136, 137};
        out = {static_cast<unsigned short>(63236 + (key - 100)), static_cast<unsigned short>(CKeyboard::KeyCode(key)),
               kGlyphs[key - 100]};
        return true;
    }
    static const struct {
        unsigned int key;
        MenuKey menu;
    } kOthers[] = {
        {1, {32, 49, 9}},      {2, {8, 51, 23}},      {3, {9, 48, 2}},       {4, {13, 36, 11}},
        {99, {27, 53, 27}},    {130, {5, 114, 103}},  {131, {127, 117, 10}}, {132, {1, 115, 25}},
        {133, {4, 119, 16}},   {134, {11, 116, 98}},  {135, {12, 121, 107}}, {140, {28, 123, 100}},
        {141, {29, 124, 101}}, {142, {30, 126, 104}}, {143, {31, 125, 106}}, {166, {27, 71, 28}},
        {167, {3, 76, 4}},
    };
    for (const auto& o : kOthers)
        if (o.key == key) {
            out = o.menu;
            return true;
        }
    return false;
}

} // namespace

CKeyCommand::CKeyCommand(const CString& text)
{
    CString resolved(text);
    resolved.ConvertTokstring();
    if (resolved.IsEmpty())
        return;
    const std::string all = resolved.GetUTF8String();
    // The last character is never a separator, so a trailing "+" is the key itself.
    const std::string::size_type plus = all.size() >= 2 ? all.rfind('+', all.size() - 2) : std::string::npos;
    if (plus == std::string::npos) {
        key_ = CKeyboard::StringToKey(resolved);
        return;
    }
    modifiers_ = CKeyboard::StringToModifiers(FromUTF8(all.substr(0, plus)));
    key_ = CKeyboard::StringToKey(FromUTF8(all.substr(plus + 1)));
}

bool CKeyCommand::Matches(const CKeyboardMessage& message, bool allowRepeat) const
{
    return message.MatchesKeyCommand(key_, modifiers_, allowRepeat);
}

unsigned char CKeyCommand::MenuModifiers(const CKeyboardMod& modifiers)
{
    const unsigned int m = modifiers.GetFlags();
    return static_cast<unsigned char>((((m & 6) | ((m << 3) & 8) | ((m >> 3) & 1)) ^ 8) & 0xFF);
}

bool CKeyCommand::GetMenuCommand(unsigned short& character, unsigned short& virtualKey, short& glyph,
                                 unsigned char& modifiers) const
{
    MenuKey menu;
    if (!MenuKeyOf(key_, menu)) {
        character = 0;
        virtualKey = kNoKey;
        glyph = 0;
        modifiers = 0;
        return false;
    }
    character = menu.character;
    virtualKey = menu.virtualKey;
    glyph = menu.glyph;
    modifiers = MenuModifiers(modifiers_);
    return true;
}

} // namespace Kalvex
