#include "platform/system/TextEncoding.h"

#include <glib.h>

#include <cerrno>
#include <mutex>
#include <string>

namespace Native {
namespace {

const char* CharsetOf(TextEncoding encoding)
{
    switch (encoding) {
    case kEncodingRoman:
        return "MACINTOSH";
    case kEncodingJapanese:
        return "SHIFT_JIS";
    case kEncodingChineseTraditional:
        return "BIG5";
    case kEncodingKorean:
        return "EUC-KR";
    case kEncodingCyrillic:
        return "MAC-CYRILLIC";
    case kEncodingChineseSimplified:
        return "GB2312";
    case kEncodingUTF16:
        return "UTF-16BE";
    case kEncodingLatin1:
        return "ISO-8859-1";
    case kEncodingWindowsLatin1:
        return "CP1252";
    case kEncodingASCII:
        return "ASCII";
    case kEncodingUTF8:
        return "UTF-8";
    default:
        return nullptr;
    }
}

struct Converter {
    GIConv cd;
    explicit Converter(const char* to, const char* from) : cd(g_iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            g_iconv_close(cd);
    }
    bool ok() const { return cd != reinterpret_cast<GIConv>(-1); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
};

// Runs the converter over the input; on a character the target cannot hold
// (when `fallback` is set) writes "?" and skips one UTF-8 character of input.
void Run(Converter& c, const char* in, std::size_t count, std::string& out, bool fallback)
{
    char buffer[1024];
    gchar* src = const_cast<gchar*>(in);
    gsize left = count;
    while (left > 0) {
        gchar* dst = buffer;
        gsize room = sizeof buffer;
        gsize r = g_iconv(c.cd, &src, &left, &dst, &room);
        out.append(buffer, sizeof buffer - room);
        if (r != static_cast<gsize>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        if (errno == EILSEQ && fallback) {
            out.push_back('?');
            gsize skip = 1;
            while (skip < left && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80)
                ++skip;
            src += skip;
            left -= skip;
            continue;
        }
        break; // an undefined or cut-off sequence ends the conversion
    }
    gchar* dst = buffer;
    gsize room = sizeof buffer;
    g_iconv(c.cd, nullptr, nullptr, &dst, &room);
    out.append(buffer, sizeof buffer - room);
}

// The length of the well-formed UTF-8 sequence at p (shortest form, no surrogate, at
// most U+10FFFF), or 0; cut is set when the end comes before such a sequence is whole.
std::size_t WellFormedUTF8(const unsigned char* p, std::size_t left, bool& cut)
{
    cut = false;
    const unsigned c = p[0];
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned low = 0x80, high = 0xBF; // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            low = 0xA0;
        if (c == 0xED)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (i >= left) {
            cut = true;
            return 0;
        }
        const unsigned b = p[i];
        if (b < (i == 1 ? low : 0x80u) || b > (i == 1 ? high : 0xBFu))
            return 0;
    }
    return n;
}

// iconv's UTF-8 reader lets through sequences that UTF-8 does not define (five- and
// six-byte forms among them), so what it reads is made well-formed first: as for any
// other undefined input, each bad sequence becomes "?" and one cut short by the end
// ends the text.
std::string WellFormedInput(const char* utf8, std::size_t count)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    std::string clean;
    clean.reserve(count);
    for (std::size_t i = 0; i < count;) {
        bool cut = false;
        const std::size_t n = WellFormedUTF8(p + i, count - i, cut);
        if (n) {
            clean.append(utf8 + i, n);
            i += n;
        } else if (cut) {
            break;
        } else {
            clean.push_back('?');
            ++i;
            while (i < count && (p[i] & 0xC0) == 0x80)
                ++i;
        }
    }
    return clean;
}

// The conversion stops at the first sequence the source does not define, also where
// iconv's UTF-8 reader passes one through.
void CutAtIllFormed(std::string& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(out.data());
    std::size_t i = 0;
    bool cut = false;
    while (i < out.size()) {
        const std::size_t n = WellFormedUTF8(p + i, out.size() - i, cut);
        if (!n)
            break;
        i += n;
    }
    out.resize(i);
}

std::mutex gOverrideLock;
std::optional<TextEncoding> gApplicationOverride;

} // namespace

unsigned TextEncodingBase(TextEncoding encoding)
{
    return encoding & 0xFFFF;
}

bool CanConvert(TextEncoding encoding)
{
    const char* charset = CharsetOf(encoding);
    if (!charset)
        return false;
    Converter c("UTF-8", charset);
    return c.ok();
}

bool ConvertToUTF8(TextEncoding from, const char* bytes, std::size_t count, std::string& out)
{
    out.clear();
    const char* charset = CharsetOf(from);
    if (!charset)
        return false;
    Converter c("UTF-8", charset);
    if (!c.ok())
        return false;
    if (bytes && count)
        Run(c, bytes, count, out, false);
    CutAtIllFormed(out);
    return true;
}

bool ConvertFromUTF8(TextEncoding to, const char* utf8, std::size_t count, std::string& out)
{
    out.clear();
    const char* charset = CharsetOf(to);
    if (!charset)
        return false;
    std::string target = std::string(charset) + "//TRANSLIT";
    Converter c(target.c_str(), "UTF-8");
    if (!c.ok())
        return false;
    if (utf8 && count) {
        const std::string clean = WellFormedInput(utf8, count);
        Run(c, clean.data(), clean.size(), out, true);
    }
    return true;
}

TextEncoding EncodingOfScript(int script, int /*language*/, int /*region*/)
{
    switch (script) {
    case kScriptSystem:
    case 0:
        return kEncodingRoman;
    case 1:
        return kEncodingJapanese;
    case 2:
        return kEncodingChineseTraditional;
    case 3:
        return kEncodingKorean;
    case 7:
        return kEncodingCyrillic;
    case 25:
        return kEncodingChineseSimplified;
    default:
        return 0;
    }
}

TextEncoding ApplicationTextEncoding()
{
    std::lock_guard lock(gOverrideLock);
    return gApplicationOverride.value_or(kEncodingRoman);
}

TextEncoding SystemStringEncoding()
{
    return kEncodingRoman;
}

void OverrideApplicationTextEncoding(std::optional<TextEncoding> encoding)
{
    std::lock_guard lock(gOverrideLock);
    gApplicationOverride = encoding;
}

} // namespace Native
