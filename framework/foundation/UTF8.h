#pragma once
// UTF-8 primitives that the string type walks and converts its bytes with.
// Every decoding form that is given an end (or a byte count) never reads past
// it; a sequence cut short by the end decodes to U+FFFD.
#include <cstdint>

namespace Kalvex {

// The length of the sequence each byte starts (0 for continuation bytes).
extern const unsigned char gUTF8Bytes[256];

unsigned int SizeUTF8Char(const unsigned char* p);
// Bytes taken by count characters from p, summed from the lead bytes.
unsigned int SizeUTF8Range(const unsigned char* p, unsigned int count);
// The same, never beyond `bytes` bytes.
unsigned int SizeUTF8Range(const unsigned char* p, unsigned int bytes, unsigned int count);

// Counts the characters of `bytes` bytes. A stray continuation byte 0xA9 becomes
// "c"; any other becomes the replacement when repairing, else ends the count.
unsigned int CountUTF8Chars(unsigned char* p, unsigned int bytes, bool repair, unsigned char replacement);

// The code point at p and its sequence length (0 for a continuation byte, which
// decodes to U+FFFD). The first form stops at a NUL byte inside the sequence.
unsigned int DecodeUTF8(const unsigned char* p, unsigned int& size);
unsigned int DecodeUTF8(const unsigned char* p, const unsigned char* end, unsigned int& size);

unsigned int EncodeUTF8(unsigned int codePoint, unsigned char* out);
unsigned int EncodeUTF8Size(unsigned int codePoint);
void RepeatUTF8Char(const unsigned char* sequence, unsigned int length, unsigned int count, unsigned char* out);

// Decode count characters; the forms with `bytes` stop early at the end of the
// source. Results: characters (code points), UTF-16 units, or wchar_t values.
unsigned int UTF8_Unicode(const unsigned char* src, unsigned int* out, unsigned int count);
unsigned int UTF8_Unicode(const unsigned char* src, unsigned int bytes, unsigned int* out, unsigned int count);
unsigned int UTF8_UTF16(const unsigned char* src, unsigned short* out, unsigned int count);
unsigned int UTF8_UTF16(const unsigned char* src, unsigned int bytes, unsigned short* out, unsigned int count);
unsigned int UTF8_WChar(const unsigned char* src, wchar_t* out, unsigned int count);
unsigned int UTF8_WChar(const unsigned char* src, unsigned int bytes, wchar_t* out, unsigned int count);

// Encode; return the bytes written. The UTF-16 forms join surrogate pairs and
// reduce count to the number of characters.
unsigned int Unicode_UTF8(const unsigned int* src, unsigned char* out, unsigned int count);
unsigned int UTF16_UTF8(const unsigned short* src, unsigned char* out, unsigned int& count);
unsigned int WChar_UTF8(const wchar_t* src, unsigned char* out, unsigned int& count);
// Copies count bytes, writing "?" for every byte from 0x80 up.
unsigned int ASCII_UTF8(const char* src, unsigned char* out, unsigned int count);

} // namespace Kalvex
