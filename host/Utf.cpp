/*
 * Converts between UTF-8 and UTF-16 and escapes text for the terminal. Utf8ToUtf16 and Printable
 * walk their bytes with DecodeAt, and where it answers 0 they deal with one byte and go on, so bad
 * input cannot stall them. Utf16ToUtf8 joins surrogate pairs itself.
 */
#include "host/Utf.h"

namespace Host {

namespace {

// The length of the UTF-8 sequence at `at` with its code point in *cp, or 0 when the
// bytes there are no sequence (a stray byte, one cut off, a surrogate, past U+10FFFF).
std::size_t DecodeAt(const std::string& text, std::size_t at, std::uint32_t* cp)
{
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
        *cp = c;
        return 1;
    }
    // The lead byte's top bits give the length: 110 is 2, 1110 is 3, 11110 is 4. The size test
    // comes before any later byte is read.
    const std::size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || at + len > text.size())
        return 0;
    // Keeps the lead byte's payload bits: E2 82 AC starts as 2, then becomes 0x82 and 0x20AC.
    std::uint32_t v = c & (0x3Fu >> (len - 1));
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(text[at + k]);
        if ((cc >> 6) != 2)
            return 0;
        v = (v << 6) | (cc & 0x3F);
    }
    if (v > 0x10FFFF || (v >= 0xD800 && v < 0xE000))
        return 0;
    *cp = v;
    return len;
}

} // namespace

std::vector<std::uint16_t> Utf8ToUtf16(const std::string& name)
{
    std::vector<std::uint16_t> utf16;
    for (std::size_t i = 0; i < name.size();) {
        std::uint32_t cp = 0xFFFD;
        std::size_t len = DecodeAt(name, i, &cp);
        // One byte is skipped, so a cut-off E2 82 gives two U+FFFD.
        if (len == 0)
            cp = 0xFFFD, len = 1;
        i += len;
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, which gives the pair D83D DE00.
            utf16.push_back(std::uint16_t(0xD800 + ((cp - 0x10000) >> 10)));
            utf16.push_back(std::uint16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            utf16.push_back(std::uint16_t(cp));
        }
    }
    return utf16;
}

std::string Printable(const std::string& text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto escape = [&](unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
            ++i;
            continue;
        }
        // One code point of a UTF-8 sequence, kept when it is well formed (not overlong)
        // and no control.
        std::uint32_t cp = 0;
        const std::size_t len = DecodeAt(text, i, &cp);
        // The least code point each length may carry. C0 AF decodes to 0x2F, below 0x80, so it is
        // escaped, one byte a turn.
        static const std::uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (len < 2 || cp < kLeast[len] || cp <= 0x9F) {
            escape(c);
            ++i;
            continue;
        }
        out.append(text, i, len);
        i += len;
    }
    return out;
}

std::string Utf16ToUtf8(const std::uint16_t* units, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t cp = units[i];
        // The bound is tested before the next unit is read. A surrogate without its partner
        // becomes U+FFFD, and the unit after it is still converted by itself.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

} // namespace Host
