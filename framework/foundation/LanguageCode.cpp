// The user-interface language and what it asks of font sizes.
#include "framework/foundation/LocaleText.h"
#include "platform/system/TextEncoding.h"

namespace Kalvex {

namespace {
const char* CodeOfEncodingBase(unsigned int base)
{
    switch (base) {
    case 1:
        return "ja_JP";
    case 2:
        return "zh_TW";
    case 3:
        return "ko_KR";
    case 4:
        return "ar_AE";
    case 5:
        return "he_IL";
    case 25:
        return "zh_CN";
    default:
        return "en_US";
    }
}
} // namespace

CString GetDefaultLanguageCode()
{
    static CString cached;
    static bool filled = false;
    if (filled)
        return cached;
    CString resolved("$$$/Kalvex/Language=<default>");
    resolved.ConvertTokstring();
    if (resolved.CompareASCII("<default>", true) != 0) {
        cached = resolved;
    } else {
        cached = CodeOfEncodingBase(Native::TextEncodingBase(Native::ApplicationTextEncoding()));
    }
    if (cached.IsEmpty())
        cached = "en_US";
    filled = true;
    return cached;
}

// The process object's language is the default one: no process of this system
// answers another.
CString GetProcessLanguageCode()
{
    return GetDefaultLanguageCode();
}

int AdjustMinFontSize(int size)
{
    CString code = GetProcessLanguageCode();
    if (code.StartsWithASCII("ja", false))
        return size < 11 ? 11 : size;
    if (code.StartsWithASCII("zh_CN", false))
        return size < 11 ? 11 : size;
    if (code.StartsWithASCII("zh", false))
        return size < 12 ? 12 : size;
    return size;
}

} // namespace Kalvex
