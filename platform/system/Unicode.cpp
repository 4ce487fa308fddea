/*
 * Maps the case of UTF-8 text and orders pairs of UTF-16 texts, both through GLib. Case mapping
 * first repairs the input, so GLib's mapping sees valid UTF-8. Collation decodes both texts to
 * UTF-8, folds each by the same options and compares the folded copies by locale or by code point.
 * No state is kept between calls.
 */
#include "platform/system/Unicode.h"

#include <glib.h>

#include <memory>

namespace Native {
namespace {

// Strings that GLib allocates must go back through g_free, which this does on every way out of a
// function.
struct GFreeDeleter {
    void operator()(gchar* p) const { g_free(p); }
};
using GText = std::unique_ptr<gchar, GFreeDeleter>;

std::string Repaired(std::string_view text)
{
    // The length goes along because a string_view need not end in a NUL.
    GText valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return valid ? std::string(valid.get()) : std::string();
}

void AppendUTF8(std::string& out, gunichar c)
{
    char buffer[8];
    int n = g_unichar_to_utf8(c, buffer);
    out.append(buffer, static_cast<std::size_t>(n));
}

std::string FromUTF16(const char16_t* units, std::size_t count)
{
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        gunichar c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Only this one unit is used up, so the unit after a lone surrogate is still decoded
            // on its own.
            c = 0xFFFD;
        }
        AppendUTF8(out, c);
    }
    return out;
}

// The text as the options see it: decomposed, and folded as asked.
std::string Folded(const std::string& text, unsigned options)
{
    // Both modes decompose, so a composed letter and its decomposed spelling match whatever the
    // options; G_NORMALIZE_ALL also turns full-width forms into the ordinary ones.
    GNormalizeMode mode = (options & kCollateWidthInsensitive) ? G_NORMALIZE_ALL : G_NORMALIZE_DEFAULT;
    GText normal(g_utf8_normalize(text.data(), static_cast<gssize>(text.size()), mode));
    std::string result = normal ? std::string(normal.get()) : text;
    if (options & kCollateDiacriticInsensitive) {
        std::string stripped;
        for (const char* p = result.c_str(); *p; p = g_utf8_next_char(p)) {
            gunichar c = g_utf8_get_char(p);
            // This relies on the decomposition above: "é" has become "e" and U+0301, and only the
            // mark is dropped.
            if (!g_unichar_ismark(c))
                AppendUTF8(stripped, c);
        }
        result.swap(stripped);
    }
    if (options & kCollateCaseInsensitive) {
        GText folded(g_utf8_casefold(result.data(), static_cast<gssize>(result.size())));
        if (folded)
            result = folded.get();
    }
    return result;
}

int CodePointOrder(const std::string& a, const std::string& b)
{
    const char* p = a.c_str();
    const char* q = b.c_str();
    while (*p && *q) {
        gunichar x = g_utf8_get_char(p);
        gunichar y = g_utf8_get_char(q);
        if (x != y)
            return x < y ? -1 : 1;
        p = g_utf8_next_char(p);
        q = g_utf8_next_char(q);
    }
    // One text is a prefix of the other, and the longer sorts last: "ab" before "abc".
    if (*p)
        return 1;
    if (*q)
        return -1;
    return 0;
}

} // namespace

std::string UppercaseUTF8(std::string_view text)
{
    std::string valid = Repaired(text);
    GText upper(g_utf8_strup(valid.data(), static_cast<gssize>(valid.size())));
    return upper ? std::string(upper.get()) : std::string();
}

std::string LowercaseUTF8(std::string_view text)
{
    std::string valid = Repaired(text);
    GText lower(g_utf8_strdown(valid.data(), static_cast<gssize>(valid.size())));
    return lower ? std::string(lower.get()) : std::string();
}

bool CollateUTF16(const char16_t* a, std::size_t aCount, const char16_t* b, std::size_t bCount, unsigned options,
                  bool useLocale, int& order)
{
    // A null pointer with a count of 0 passes as an empty text.
    if ((!a && aCount) || (!b && bCount))
        return false;
    std::string x = Folded(FromUTF16(a, aCount), options);
    std::string y = Folded(FromUTF16(b, bCount), options);
    if (useLocale) {
        int r = g_utf8_collate(x.c_str(), y.c_str());
        // Texts that the locale ranks alike but that differ still get an order.
        if (r == 0)
            r = CodePointOrder(x, y);
        // g_utf8_collate promises only a sign, so the result is brought to -1, 0 or 1.
        order = r < 0 ? -1 : (r > 0 ? 1 : 0);
    } else {
        order = CodePointOrder(x, y);
    }
    return true;
}

} // namespace Native
