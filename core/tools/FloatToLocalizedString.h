#pragma once
// Number texts for the canvas read-outs (measurement labels, sizes), written
// with the user's decimal character. The shell installs the locale's decimal
// character source; without one the decimal character is ".".
#include <string>

namespace Tavolin {

class DecimalCharacterSource {
public:
    DecimalCharacterSource() = default;
    DecimalCharacterSource(DecimalCharacterSource const&) = delete;
    DecimalCharacterSource& operator=(DecimalCharacterSource const&) = delete;
    virtual ~DecimalCharacterSource();

    // The installed source's character, or '.'.
    static unsigned int GetDecimalChar();
    // Not owned; null uninstalls. Returns the previous source.
    static DecimalCharacterSource* Install(DecimalCharacterSource* source);

protected:
    virtual unsigned int DoGetDecimalChar() const = 0;
};

// The value rounded to digits decimals (halves away from zero), written as
// "%.*f" when fixed and as "%.13g" (no trailing zeros) otherwise, in the "C"
// locale; then the last "." becomes the decimal character when that is not ".".
std::wstring FloatToLocalizedString(double value, int digits, bool fixed);

} // namespace Tavolin
