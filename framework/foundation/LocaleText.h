#pragma once
// What the locale says about texts: the system's text encoding, encodings of
// script codes, the interface font, and the script a character or a string
// belongs to.
#include "framework/foundation/CString.h"

namespace Kalvex {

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

}  // namespace Kalvex
