#pragma once
// Unicode services of the platform: case mapping and collation.
#include <cstddef>
#include <string>
#include <string_view>

namespace Native {

// Full Unicode case mapping without a locale, over UTF-8 text. Invalid UTF-8 is
// first repaired (each bad byte becomes U+FFFD).
std::string UppercaseUTF8(std::string_view text);
std::string LowercaseUTF8(std::string_view text);

// Collation option bits.
enum : unsigned {
    kCollateComposeInsensitive = 0x2,
    kCollateWidthInsensitive = 0x4,
    kCollateCaseInsensitive = 0x8,
    kCollateDiacriticInsensitive = 0x10,
    kCollatePunctuationSignificant = 0x8000,
    kCollateFileNameOrder = 0x1000000, // code-point order of the folded texts
};

// Compares two UTF-16 texts (lone surrogates count as U+FFFD). With useLocale the
// user's collation order decides, else the code-point order. Returns false when
// the texts cannot be compared; order is then left unchanged.
bool CollateUTF16(const char16_t* a, std::size_t aCount, const char16_t* b, std::size_t bCount, unsigned options,
                  bool useLocale, int& order);

} // namespace Native
