#include "framework/foundation/LocaleText.h"

#include "framework/foundation/CStrPos.h"
#include "platform/system/TextEncoding.h"

namespace Kalvex {

namespace {
short ApplicationScript()
{
    return static_cast<short>(Native::TextEncodingBase(Native::ApplicationTextEncoding()));
}

struct Range {
    unsigned int first, last;
    short script; // -1: the Han script of the application (H)
};

constexpr short kHan = -1;

// Ranges in the order they are tested; the first that holds the character wins.
constexpr Range kRanges[] = {
    {0x0000, 0x036F, 0},    {0x0370, 0x03FF, 6},      {0x0400, 0x04FF, 7},      {0x0530, 0x058F, 24},
    {0x0590, 0x05FF, 5},    {0x0600, 0x06FF, 4},      {0xFB50, 0xFDFF, 4},      {0xFE70, 0xFEFE, 4},
    {0x0900, 0x097F, 9},    {0x0980, 0x09FF, 13},     {0x0A00, 0x0A7F, 10},     {0x0A80, 0x0AFF, 11},
    {0x0B00, 0x0B7F, 12},   {0x0B80, 0x0BFF, 14},     {0x0C00, 0x0C7F, 15},     {0x0C80, 0x0CFF, 16},
    {0x0D00, 0x0D7F, 17},   {0x0D80, 0x0DFF, 18},     {0x0E00, 0x0E7F, 21},     {0x0E80, 0x0EFF, 22},
    {0x0F00, 0x0FFF, 26},   {0x10A0, 0x10FF, 23},     {0x1200, 0x137F, 28},     {0x1780, 0x17FF, 20},
    {0x1800, 0x18AF, 27},   {0x1100, 0x11FF, 3},      {0x302E, 0x302F, 3},      {0x3130, 0x318F, 3},
    {0x3200, 0x321C, 3},    {0x3260, 0x327B, 3},      {0x327F, 0x327F, 3},      {0xAC00, 0xD7AF, 3},
    {0xF900, 0xFA0B, 3},    {0xFFA0, 0xFFDC, 3},      {0x3004, 0x3004, 1},      {0x3031, 0x3036, 1},
    {0x3040, 0x30FF, 1},    {0x3190, 0x319F, 1},      {0x32D0, 0x32FE, 1},      {0x3300, 0x3370, 1},
    {0x337B, 0x337F, 1},    {0xFF65, 0xFF9F, 1},      {0x3100, 0x312F, 2},      {0x31A0, 0x31BF, 2},
    {0x3021, 0x3029, 25},   {0xA000, 0xA4CF, 25},     {0xFA0C, 0xFA0D, 25},     {0xFE30, 0xFE6B, 25},
    {0x2E80, 0x2EFF, kHan}, {0x3000, 0x3003, kHan},   {0x3005, 0x3020, kHan},   {0x302A, 0x302D, kHan},
    {0x3030, 0x3030, kHan}, {0x3037, 0x303F, kHan},   {0x321D, 0x325F, kHan},   {0x327C, 0x327E, kHan},
    {0x3280, 0x32CF, kHan}, {0x32FF, 0x32FF, kHan},   {0x3371, 0x337A, kHan},   {0x3380, 0x4DB5, kHan},
    {0x4E00, 0x9FFF, kHan}, {0xFA0E, 0xFAFF, kHan},   {0xFE6C, 0xFE6F, kHan},   {0xFF00, 0xFF64, kHan},
    {0xFFDD, 0xFFEF, kHan}, {0x20000, 0x2A6D6, kHan}, {0x2F800, 0x2FA1F, kHan},
};
} // namespace

unsigned int GetSystemEncoding()
{
    unsigned int encoding =
        Native::EncodingOfScript(Native::kScriptSystem, Native::kAnyLanguageOrRegion, Native::kAnyLanguageOrRegion);
    if (encoding == 0)
        encoding = Native::ApplicationTextEncoding();
    if (encoding == 0)
        encoding = Native::SystemStringEncoding();
    return encoding;
}

unsigned int ScriptCodeToEncoding(short script)
{
    return Native::EncodingOfScript(script, Native::kAnyLanguageOrRegion, Native::kAnyLanguageOrRegion);
}

CString DefaultUIFontName()
{
    return CString("Lucida Grande");
}

short CharToEncoding(unsigned int codePoint)
{
    short application = ApplicationScript();
    for (const Range& r : kRanges) {
        if (codePoint >= r.first && codePoint <= r.last) {
            if (r.script != kHan)
                return r.script;
            bool han = application == 1 || application == 2 || application == 3 || application == 25;
            return han ? application : 1;
        }
    }
    return application;
}

short BestStringEncoding(const CString& text)
{
    short application = ApplicationScript();
    if (text.IsEmpty())
        return application;
    bool seen[32] = {};
    bool other = false;
    CStrPos at = text.First();
    while (at.NotEnd()) {
        short script = CharToEncoding(at.CharInc());
        if (script >= 0 && script < 32)
            seen[script] = true;
        if (script != 0 && script != 1 && script != 2 && script != 3 && script != 4 && script != 5 && script != 25) {
            other = true;
        }
    }
    for (short preferred : {3, 1, 2, 25, 4, 5}) {
        if (seen[preferred])
            return preferred;
    }
    return other ? application : 0;
}

} // namespace Kalvex
