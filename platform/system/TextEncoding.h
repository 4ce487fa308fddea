#pragma once
// Text encodings of the platform and conversion between them and UTF-8. An
// encoding is a number: the script encodings carry their script code (0 Roman,
// 1 Japanese, 2 traditional Chinese, 3 Korean, 7 Cyrillic, 25 simplified
// Chinese), the others the values below. The base of an encoding is its low 16 bits.
#include <cstddef>
#include <optional>
#include <string>

namespace Native {

using TextEncoding = unsigned int;

constexpr TextEncoding kEncodingRoman = 0;
constexpr TextEncoding kEncodingJapanese = 1;
constexpr TextEncoding kEncodingChineseTraditional = 2;
constexpr TextEncoding kEncodingKorean = 3;
constexpr TextEncoding kEncodingCyrillic = 7;
constexpr TextEncoding kEncodingChineseSimplified = 25;
constexpr TextEncoding kEncodingUTF16 = 0x0100;
constexpr TextEncoding kEncodingLatin1 = 0x0201;
constexpr TextEncoding kEncodingWindowsLatin1 = 0x0500;
constexpr TextEncoding kEncodingASCII = 0x0600;
constexpr TextEncoding kEncodingUTF8 = 0x08000100;

constexpr int kScriptSystem = -1;
constexpr int kAnyLanguageOrRegion = -128;

unsigned TextEncodingBase(TextEncoding encoding);

// Whether a converter between the encoding and UTF-8 exists.
bool CanConvert(TextEncoding encoding);

// Converts into out. False (out empty) when no converter exists; otherwise the
// conversion stops at the first byte sequence the encoding does not define and
// out holds what came before it.
bool ConvertToUTF8(TextEncoding from, const char* bytes, std::size_t count, std::string& out);

// Converts UTF-8 into the encoding; characters it cannot hold become a close
// match or "?". False (out empty) when no converter exists.
bool ConvertFromUTF8(TextEncoding to, const char* utf8, std::size_t count, std::string& out);

// The encoding of a script code (kScriptSystem: the system's script); 0 when the
// platform knows none.
TextEncoding EncodingOfScript(int script, int language, int region);

// The application's text encoding and the string service's system encoding.
TextEncoding ApplicationTextEncoding();
TextEncoding SystemStringEncoding();

// Test seam: answer this encoding as the application's.
void OverrideApplicationTextEncoding(std::optional<TextEncoding> encoding);

} // namespace Native
