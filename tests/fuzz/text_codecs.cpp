// Any bytes through the text codecs: the bounded UTF-8 decoders never pass the end
// they are given and never write more than they answer; the UTF-16 and wide encoders
// stay within the bytes their counts allow; conversions into UTF-8 from every platform
// encoding yield valid UTF-8, which survives a round trip through UTF-16; case mapping
// of any bytes yields valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/foundation/CString.h"
#include "framework/foundation/UTF8.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/Unicode.h"

namespace {

// Names the invariant that failed before the crash that libFuzzer reports.
[[noreturn]] void Broken(int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken\n", __FILE__, line);
    std::abort();
}

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool ValidUTF8(const std::string& text)
{
    // The lead byte gives the number n of continuation bytes, the first bits of the value and the
    // least value that length may carry. Each continuation byte then adds six bits: E2 82 AC goes
    // 0x2, 0x82, 0x20AC.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned c = *p;
        unsigned n = 0, value = 0, least = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xC2 && c < 0xE0) {
            n = 1, value = c & 0x1F, least = 0x80;
        } else if (c >= 0xE0 && c < 0xF0) {
            n = 2, value = c & 0x0F, least = 0x800;
        } else if (c >= 0xF0 && c < 0xF5) {
            n = 3, value = c & 0x07, least = 0x10000;
        } else {
            // Continuation bytes cannot lead, C0 and C1 could only spell values below 0x80, and F5
            // upwards would pass U+10FFFF.
            return false;
        }
        // The sequence takes n + 1 bytes, so having just n left means it is cut short; this must
        // come before p[i] is read.
        if (std::size_t(end - p) <= n)
            return false;
        for (unsigned i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (p[i] & 0x3F);
        }
        // The lead byte alone does not rule these out: E0 80 80 gives 0, below 0x800, ED A0 80
        // gives the surrogate 0xD800, and F4 90 80 80 gives 0x110000.
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        p += n + 1;
    }
    return true;
}

const Native::TextEncoding kEncodings[] = {
    Native::kEncodingRoman,  Native::kEncodingJapanese, Native::kEncodingChineseTraditional,
    Native::kEncodingKorean, Native::kEncodingCyrillic, Native::kEncodingChineseSimplified,
    Native::kEncodingUTF16,  Native::kEncodingLatin1,   Native::kEncodingWindowsLatin1,
    Native::kEncodingASCII,  Native::kEncodingUTF8,     0x7777 /* none */};

void BoundedUTF8(const std::vector<unsigned char>& bytes)
{
    using namespace Kalvex;
    const auto n = static_cast<unsigned int>(bytes.size());
    const unsigned char* begin = bytes.data();
    const unsigned char* end = begin + n;
    unsigned int characters = 0;
    // This walk sets the character count that the bulk decoders are held to below. A reported size
    // of zero still moves on one byte, so the loop ends on any input.
    for (const unsigned char* p = begin; p < end; ++characters) {
        unsigned int size = 0;
        (void)DecodeUTF8(p, end, size);
        if (size > unsigned(end - p))
            Broken(__LINE__);
        p += size ? size : 1;
    }
    if (SizeUTF8Range(begin, n, n + 1) > n)
        Broken(__LINE__);

    // The extra element keeps the buffer non-empty when n is zero.
    std::vector<unsigned int> points(n + 1);
    if (UTF8_Unicode(begin, n, points.data(), n + 1) != characters)
        Broken(__LINE__);
    // A character above U+FFFF takes two UTF-16 units, hence the doubled room and the bound of
    // twice the characters.
    std::vector<unsigned short> units(2 * std::size_t(n) + 1);
    if (UTF8_UTF16(begin, n, units.data(), n + 1) > 2 * characters)
        Broken(__LINE__);
    std::vector<wchar_t> wide(2 * std::size_t(n) + 1);
    (void)UTF8_WChar(begin, n, wide.data(), n + 1);

    // The counter is given writable bytes and a replacement character, so it works on a copy,
    // which is refilled before the second call.
    std::vector<unsigned char> copy(bytes);
    if (CountUTF8Chars(copy.data(), n, true, '?') > n)
        Broken(__LINE__);
    copy = bytes;
    if (CountUTF8Chars(copy.data(), n, false, '?') > n)
        Broken(__LINE__);
}

void Encoders(const std::vector<unsigned char>& bytes)
{
    using namespace Kalvex;
    // The bytes as UTF-16 units and as 32-bit values: at most 3 bytes a unit, 6 a value.
    std::vector<unsigned short> units(bytes.size() / 2);
    // Input too short for one unit leaves the vector empty, and its data pointer may then be null,
    // which memcpy must not be given. An odd last byte is dropped: five bytes make two units.
    if (!units.empty())
        std::memcpy(units.data(), bytes.data(), units.size() * 2);
    std::vector<unsigned char> out(3 * units.size() + 1);
    // The count is checked again after the call, so it must not have grown past the units
    // supplied.
    unsigned int count = static_cast<unsigned int>(units.size());
    if (UTF16_UTF8(units.data(), out.data(), count) > 3 * units.size() || count > units.size())
        Broken(__LINE__);

    std::vector<unsigned int> values(bytes.size() / 4);
    if (!values.empty())
        std::memcpy(values.data(), bytes.data(), values.size() * 4);
    out.assign(6 * values.size() + 1, 0);
    if (Unicode_UTF8(values.data(), out.data(), static_cast<unsigned int>(values.size())) > 6 * values.size())
        Broken(__LINE__);
    // There is one wide character for each value, so the output buffer sized above is large enough
    // here too.
    std::vector<wchar_t> wide(values.begin(), values.end());
    count = static_cast<unsigned int>(wide.size());
    if (WChar_UTF8(wide.data(), out.data(), count) > 6 * wide.size())
        Broken(__LINE__);
}

void Strings(const std::vector<unsigned char>& bytes)
{
    using namespace Kalvex;
    // No result is compared here; the calls run for the sanitizer to watch, with the uppercased
    // text also passing through UTF-16.
    CString s;
    s.AssignUTF8(bytes.data(), static_cast<unsigned int>(bytes.size()));
    CString upper(s), lower(s);
    upper.SetUppercase();
    lower.SetLowercase();
    CArray<unsigned short, CObjectBlock> units;
    upper.GetUTF16(units);
    CString back;
    back.AssignUTF16(units.Data(), static_cast<unsigned int>(units.Count()));
    lower.SetUppercaseASCII();
    lower.SetLowercaseASCII();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the encoding and the rest is the text: 11 picks the last entry, 12
    // wraps to the first.
    const Native::TextEncoding encoding = kEncodings[data[0] % (sizeof kEncodings / sizeof kEncodings[0])];
    // An exact copy, so that any read past the end is the sanitizer's to see.
    const std::vector<unsigned char> bytes(data + 1, data + size);
    const std::string text(bytes.begin(), bytes.end());

    BoundedUTF8(bytes);
    Encoders(bytes);
    Strings(bytes);

    if (!ValidUTF8(Native::UppercaseUTF8(text)) || !ValidUTF8(Native::LowercaseUTF8(text)))
        Broken(__LINE__);

    std::string utf8;
    // Success must depend on the encoding alone, so malformed text in a convertible encoding may
    // not make the call fail.
    if (Native::ConvertToUTF8(encoding, text.data(), text.size(), utf8) != Native::CanConvert(encoding))
        Broken(__LINE__);
    if (!ValidUTF8(utf8))
        Broken(__LINE__);
    std::string wide, again;
    // The source is already known to be valid UTF-8, so the way back must give exactly the same
    // bytes.
    if (Native::ConvertFromUTF8(Native::kEncodingUTF16, utf8.data(), utf8.size(), wide)) {
        if (!Native::ConvertToUTF8(Native::kEncodingUTF16, wide.data(), wide.size(), again) || again != utf8)
            Broken(__LINE__);
    }
    std::string encoded;
    // Here the text may be malformed UTF-8, so the result need only convert back to valid UTF-8,
    // not equal the input.
    if (Native::ConvertFromUTF8(encoding, text.data(), text.size(), encoded)) {
        if (!Native::ConvertToUTF8(encoding, encoded.data(), encoded.size(), again) || !ValidUTF8(again))
            Broken(__LINE__);
    }
    return 0;
}
