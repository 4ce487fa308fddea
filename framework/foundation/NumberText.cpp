#include "framework/foundation/NumberText.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "framework/foundation/CStrPos.h"
#include "platform/system/Locale.h"

namespace Kalvex {

namespace {
struct LocaleCache {
    bool filled = false;
    unsigned int decimal = '.';
    unsigned int grouping = ',';
};

LocaleCache& Cache()
{
    static LocaleCache cache;
    if (!cache.filled) {
        cache.filled = true;
        Native::NumberSeparators separators = Native::CurrentNumberSeparators();
        if (separators.decimal)
            cache.decimal = *separators.decimal;
        if (separators.grouping)
            cache.grouping = *separators.grouping;
    }
    return cache;
}

CString FromASCII(const char* text, std::size_t length)
{
    CString s;
    s.AssignUTF8(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned int>(length));
    return s;
}

// Formats as printf does in the "C" locale, whatever the process locale is.
CString General13(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 13);
    return FromASCII(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

CString Fixed(double value, int decimals)
{
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return General13(value);
    return FromASCII(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

// Replaces the last `from` of the text with `to`.
void ReplaceLast(CString& text, unsigned int from, unsigned int to)
{
    CStrPos at = text.End();
    if (at.SearchBackward(from))
        text.Replace(at, 1, to, 1);
}

template <typename T, bool Signed>
T ParseInteger(const CString& text)
{
    using U = std::make_unsigned_t<T>;
    const unsigned char* p = text.GetBytes();
    std::uint32_t n = text.Bytes();
    if (n == 0)
        return 0;
    std::uint32_t i = 0;
    bool negative = false;
    if (Signed && (p[0] == '+' || p[0] == '-')) {
        negative = p[0] == '-';
        i = 1;
    }
    U value = 0;
    for (; i < n; ++i) {
        U digit = (p[i] >= '1' && p[i] <= '9') ? static_cast<U>(p[i] - '0') : 0;
        value = static_cast<U>(value * 10u + digit);
    }
    if (negative)
        value = static_cast<U>(U{0} - value);
    return static_cast<T>(value);
}

double ParseFloat(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return result.ec == std::errc() || result.ec == std::errc::result_out_of_range ? value : 0.0;
}

double Rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Places a double cannot resolve at this size leave it as it is; a step beyond
    // every double rounds it to zero.
    if (!std::isfinite(value * scale))
        return value;
    if (scale == 0)
        return 0.0;
    const double rounded =
        value >= 0 ? std::floor(value * scale + 0.5) / scale : std::ceil(value * scale - 0.5) / scale;
    return std::isfinite(rounded) ? rounded : value;
}
} // namespace

CString Int32ToString(int value)
{
    return Int64ToString(value);
}

CString UInt32ToString(unsigned int value)
{
    return UInt64ToString(value);
}

CString Int64ToString(long value)
{
    char buffer[32];
    int n = std::snprintf(buffer, sizeof buffer, "%ld", value);
    return FromASCII(buffer, static_cast<std::size_t>(n));
}

CString UInt64ToString(unsigned long value)
{
    char buffer[32];
    int n = std::snprintf(buffer, sizeof buffer, "%lu", value);
    return FromASCII(buffer, static_cast<std::size_t>(n));
}

CString FloatToString(double value)
{
    return General13(value);
}

CString FloatToString(double value, int decimals, bool fixed)
{
    double rounded = Rounded(value, decimals);
    return fixed ? Fixed(rounded, decimals < 0 ? 0 : decimals) : General13(rounded);
}

CString FloatToLocalizedString(double value)
{
    CString text = FloatToString(value);
    LocalizeStringDecimal(text);
    return text;
}

CString FloatToLocalizedString(double value, int decimals, bool fixed)
{
    CString text = FloatToString(value, decimals, fixed);
    LocalizeStringDecimal(text);
    return text;
}

void LocalizeStringDecimal(CString& text)
{
    unsigned int decimal = GetDecimalChar();
    if (decimal != '.')
        ReplaceLast(text, '.', decimal);
}

void DelocalizeStringDecimal(CString& text)
{
    unsigned int decimal = GetDecimalChar();
    if (decimal != '.')
        ReplaceLast(text, decimal, '.');
}

int StringToInt32(const CString& text)
{
    return ParseInteger<int, true>(text);
}
unsigned int StringToUInt32(const CString& text)
{
    return ParseInteger<unsigned int, false>(text);
}
long StringToInt64(const CString& text)
{
    return ParseInteger<long, true>(text);
}
unsigned long StringToUInt64(const CString& text)
{
    return ParseInteger<unsigned long, false>(text);
}

double StringToFloat(const CString& text)
{
    return ParseFloat(text.GetUTF8String());
}

double LocalizedStringToFloat(const CString& text)
{
    CString copy(text);
    static const unsigned int wide[] = {0xFF10, 0xFF11, 0xFF12, 0xFF13, 0xFF14, 0xFF15, 0xFF16, 0xFF17, 0xFF18, 0xFF19};
    static const unsigned int ascii[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    copy.ReplaceCharacters(wide, ascii, 10);
    unsigned int decimal = GetDecimalChar();
    if (decimal != '.')
        ReplaceLast(copy, decimal, '.');
    return ParseFloat(copy.GetUTF8String());
}

unsigned int GetDecimalChar()
{
    return Cache().decimal;
}
unsigned int GetThousandsChar()
{
    return Cache().grouping;
}
unsigned int GetPositiveChar()
{
    Cache();
    return '+';
}
unsigned int GetNegativeChar()
{
    Cache();
    return '-';
}
unsigned int GetPercentChar()
{
    Cache();
    return '%';
}

} // namespace Kalvex
