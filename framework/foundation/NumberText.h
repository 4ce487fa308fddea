#pragma once
// Numbers to and from text. The plain forms always use "."; the localised forms
// use the user's decimal character, read from the locale once per process.
#include "framework/foundation/CString.h"

namespace Kalvex {

CString Int32ToString(int value);
CString UInt32ToString(unsigned int value);
CString Int64ToString(long value);
CString UInt64ToString(unsigned long value);
CString FloatToString(double value); // "%.13g"
// Rounded to `decimals` places (halves away from zero), then "%.*f" when fixed,
// else "%.13g".
CString FloatToString(double value, int decimals, bool fixed);
CString FloatToLocalizedString(double value);
CString FloatToLocalizedString(double value, int decimals, bool fixed);

// The last "." becomes the user's decimal character, and back.
void LocalizeStringDecimal(CString& text);
void DelocalizeStringDecimal(CString& text);

// Every byte after an optional sign adds a digit, "1" to "9" their value and any
// other byte 0, with wrap-around in the integer's width.
int StringToInt32(const CString& text);
unsigned int StringToUInt32(const CString& text);
long StringToInt64(const CString& text);
unsigned long StringToUInt64(const CString& text);
// The number at the start of the text; 0 when there is none.
double StringToFloat(const CString& text);
// A number the user typed: full-width digits and the user's decimal character.
double LocalizedStringToFloat(const CString& text);

unsigned int GetDecimalChar();
unsigned int GetThousandsChar();
unsigned int GetPositiveChar();
unsigned int GetNegativeChar();
unsigned int GetPercentChar();

} // namespace Kalvex
