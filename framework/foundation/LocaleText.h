#pragma once
// What the locale says about texts: the interface language, the system's text
// encoding, encodings of script codes, the interface font and its smallest size,
// and the script a character or a string belongs to.
#include "framework/foundation/CString.h"

namespace Kalvex {

// The interface language code ("en_US" and the like): the "$$$/Kalvex/Language"
// text when it resolves, else the one of the application's encoding; found once
// and kept for the life of the process.
CString GetDefaultLanguageCode();
CString GetProcessLanguageCode();
// The size raised to the minimum the interface language needs.
int AdjustMinFontSize(int size);

unsigned int GetSystemEncoding();
// The encoding of a script code for any language and region; 0 when none.
unsigned int ScriptCodeToEncoding(short script);
CString DefaultUIFontName();
// The platform script code of a character (0 Roman, 1 Japanese, 2 traditional
// Chinese, 3 Korean, ... 25 simplified Chinese); the application's own script
// for characters in no range.
short CharToEncoding(unsigned int codePoint);
// The script that suits a whole string, preferring Korean, Japanese, traditional
// Chinese, simplified Chinese, Arabic and Hebrew in that order.
short BestStringEncoding(const CString& text);

} // namespace Kalvex
