#include "platform/system/TextEncoding.h"

#include <glib.h>

#include <cerrno>
#include <mutex>

namespace Native {
namespace {

const char* CharsetOf(TextEncoding encoding) {
  switch (encoding) {
    case kEncodingRoman: return "MACINTOSH";
    case kEncodingJapanese: return "SHIFT_JIS";
    case kEncodingChineseTraditional: return "BIG5";
    case kEncodingKorean: return "EUC-KR";
    case kEncodingCyrillic: return "MAC-CYRILLIC";
    case kEncodingChineseSimplified: return "GB2312";
    case kEncodingUTF16: return "UTF-16BE";
    case kEncodingLatin1: return "ISO-8859-1";
    case kEncodingWindowsLatin1: return "CP1252";
    case kEncodingASCII: return "ASCII";
    case kEncodingUTF8: return "UTF-8";
    default: return nullptr;
  }
}

struct Converter {
  GIConv cd;
  explicit Converter(const char* to, const char* from) : cd(g_iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) g_iconv_close(cd);
  }
  bool ok() const { return cd != reinterpret_cast<GIConv>(-1); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
};

// Runs the converter over the input; on a character the target cannot hold
// (when `fallback` is set) writes "?" and skips one UTF-8 character of input.
void Run(Converter& c, const char* in, std::size_t count, std::string& out, bool fallback) {
  char buffer[1024];
  gchar* src = const_cast<gchar*>(in);
  gsize left = count;
  while (left > 0) {
    gchar* dst = buffer;
    gsize room = sizeof buffer;
    gsize r = g_iconv(c.cd, &src, &left, &dst, &room);
    out.append(buffer, sizeof buffer - room);
    if (r != static_cast<gsize>(-1)) continue;
    if (errno == E2BIG) continue;
    if (errno == EILSEQ && fallback) {
      out.push_back('?');
      gsize skip = 1;
      while (skip < left && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
      src += skip;
      left -= skip;
      continue;
    }
    break;  // an undefined or cut-off sequence ends the conversion
  }
  gchar* dst = buffer;
  gsize room = sizeof buffer;
  g_iconv(c.cd, nullptr, nullptr, &dst, &room);
  out.append(buffer, sizeof buffer - room);
}

std::mutex gOverrideLock;
std::optional<TextEncoding> gApplicationOverride;

}  // namespace

unsigned TextEncodingBase(TextEncoding encoding) { return encoding & 0xFFFF; }

bool CanConvert(TextEncoding encoding) {
  const char* charset = CharsetOf(encoding);
  if (!charset) return false;
  Converter c("UTF-8", charset);
  return c.ok();
}

bool ConvertToUTF8(TextEncoding from, const char* bytes, std::size_t count, std::string& out) {
  out.clear();
  const char* charset = CharsetOf(from);
  if (!charset) return false;
  Converter c("UTF-8", charset);
  if (!c.ok()) return false;
  if (bytes && count) Run(c, bytes, count, out, false);
  return true;
}

bool ConvertFromUTF8(TextEncoding to, const char* utf8, std::size_t count, std::string& out) {
  out.clear();
  const char* charset = CharsetOf(to);
  if (!charset) return false;
  std::string target = std::string(charset) + "//TRANSLIT";
  Converter c(target.c_str(), "UTF-8");
  if (!c.ok()) return false;
  if (utf8 && count) Run(c, utf8, count, out, true);
  return true;
}

TextEncoding EncodingOfScript(int script, int /*language*/, int /*region*/) {
  switch (script) {
    case kScriptSystem:
    case 0: return kEncodingRoman;
    case 1: return kEncodingJapanese;
    case 2: return kEncodingChineseTraditional;
    case 3: return kEncodingKorean;
    case 7: return kEncodingCyrillic;
    case 25: return kEncodingChineseSimplified;
    default: return 0;
  }
}

TextEncoding ApplicationTextEncoding() {
  std::lock_guard lock(gOverrideLock);
  return gApplicationOverride.value_or(kEncodingRoman);
}

TextEncoding SystemStringEncoding() { return kEncodingRoman; }

void OverrideApplicationTextEncoding(std::optional<TextEncoding> encoding) {
  std::lock_guard lock(gOverrideLock);
  gApplicationOverride = encoding;
}

}  // namespace Native
