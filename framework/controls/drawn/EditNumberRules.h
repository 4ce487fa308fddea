#pragma once
// What the numeric field decides without its native field: the text of a value in
// the five formats, the value of a text, stepping with and without wrap-around, the
// range test at the field's precision, the keys it accepts and the text of the
// out-of-range alert.
#include "framework/foundation/CString.h"

namespace Kalvex {

class CKeyboardMessage;

// Format bits (the layout's number format).
constexpr unsigned int kNumber_Default = 0, kNumber_Integer = 0, kNumber_Decimal = 1, kNumber_FixedDecimal = 2,
                       kNumber_PadInteger = 4, kNumber_ShowPlus = 8, kNumber_WrapAround = 16;

// The value's text: decimal with at most (or, fixed, exactly) `digits` places, or
// a whole number rounded half away from zero, saturated into 32 bits (not-a-number
// as 0), padded with zeros after any minus sign to `digits` characters; "+" before
// values above 0 with show-plus.
CString EditNumberText(double value, unsigned int format, int digits);
// The number a typed text stands for; text without a finite number reads as 0.
double EditNumberValue(const CString& text);
// One step, stopping at the limits (not-a-number gives the minimum) or wrapping
// into [lo, hi) of the two limits.
double EditNumberStep(double value, double step, double minimum, double maximum, bool wrap);
// Inside the limits at `digits` decimal places (exactly, for fewer than one).
bool EditNumberInRange(double raw, double minimum, double maximum, int digits);
// The keys the field takes: control characters, Command-C, V and X, digits, the
// decimal characters in the decimal format, "+" with show-plus and a maximum of 0
// or more, "-" with a minimum below 0, and the arrows.
bool EditNumberIsValidKey(const CKeyboardMessage& m, unsigned int format, double minimum, double maximum);
// The alert's texts with the limits in the field's own format.
CString EditNumberRangeMessage(const CString& minimumText, const CString& maximumText);
CString EditNumberRangeTitle(const CString& processName);

} // namespace Kalvex
