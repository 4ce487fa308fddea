/*
 * Rounds a number, writes it with to_chars, which ignores the locale, and then swaps in the
 * decimal character of the installed source. That source is a single shared pointer, which its
 * destructor clears if it is still the installed one.
 */
#include "core/tools/FloatToLocalizedString.h"

#include <charconv>
#include <cmath>

namespace Tavolin {

namespace {

DecimalCharacterSource* sSource = nullptr;

double Rounded(double value, int digits)
{
    double const scale = std::pow(10.0, digits);
    // Negative values mirror positive ones: with one digit, 1.25 gives 1.3 and -1.25 gives -1.3.
    // Negative digits round left of the point, so 1234 with -1 becomes 1230.
    double const r = value >= 0 ? std::floor(value * scale + 0.5) / scale : std::ceil(value * scale - 0.5) / scale;
    // A value too large to scale keeps its own digits.
    return std::isfinite(r) ? r : value;
}

std::string Format(double value, int digits, bool fixed)
{
    char buffer[400];
    std::to_chars_result result{buffer, std::errc()};
    if (fixed) {
        result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits < 0 ? 0 : digits);
    }
    // A fixed text that does not fit the buffer, such as 1e308 with 100 decimals, falls back to 13
    // significant digits.
    if (!fixed || result.ec != std::errc()) {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 13);
    }
    return std::string(buffer, result.ptr);
}

} // namespace

DecimalCharacterSource::~DecimalCharacterSource()
{
    if (sSource == this) {
        sSource = nullptr;
    }
}

unsigned int DecimalCharacterSource::GetDecimalChar()
{
    return sSource != nullptr ? sSource->DoGetDecimalChar() : static_cast<unsigned int>('.');
}

DecimalCharacterSource* DecimalCharacterSource::Install(DecimalCharacterSource* source)
{
    DecimalCharacterSource* const previous = sSource;
    sSource = source;
    return previous;
}

std::wstring FloatToLocalizedString(double value, int digits, bool fixed)
{
    std::string const ascii = Format(Rounded(value, digits), digits, fixed);
    std::wstring text(ascii.begin(), ascii.end());
    unsigned int const decimal = DecimalCharacterSource::GetDecimalChar();
    if (decimal != '.') {
        // Whole numbers in the general form have no point and stay as they are.
        std::wstring::size_type const at = text.rfind(L'.');
        if (at != std::wstring::npos) {
            text[at] = static_cast<wchar_t>(decimal);
        }
    }
    return text;
}

} // namespace Tavolin
