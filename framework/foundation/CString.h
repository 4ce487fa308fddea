#pragma once
// The framework's one text type: a handle to shared, reference-counted UTF-8
// storage that knows its byte and character counts. Copies share the storage;
// the first change through a shared handle makes a private copy. An empty string
// holds no storage. Text taken in from outside is recounted and its stray bytes
// repaired, so walks never leave the bytes.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/foundation/CArray.h"
#include "framework/foundation/CBlock.h"

namespace Kalvex {

class CStream;
class CStrPos;

// The shared storage of a CString.
class CStrData {
public:
    CStrData();
    CStrData(const CStrData& other); // reference count starts at 0
    CStrData& operator=(const CStrData& other);
    virtual ~CStrData();

    unsigned char* data = nullptr; // not NUL-terminated
    std::uint32_t bytes = 0;
    std::uint32_t chars = 0;
    std::atomic<std::int32_t> refs{0};

    // Sets the byte count, keeping the content; storage moves in 16-byte steps.
    void SetByteCount(std::uint32_t count);
    static std::uint32_t CapacityFor(std::uint32_t count) { return (count + 15u) & ~15u; }
};

class CString {
public:
    CString() = default;
    explicit CString(unsigned int codePoint);
    CString(unsigned int codePoint, unsigned int count);
    CString(const CString& other);
    CString(CString&& other) noexcept;
    CString(const CString& a, const CString& b);
    CString(const CString& source, const CStrPos& from, const CStrPos& to);
    CString(const CString& source, const CStrPos& from, unsigned int count);
    CString(const CString& source, unsigned int start, unsigned int count);
    CString(const char* text); // 7-bit text: bytes from 0x80 up become "?"
    CString(const char* text, unsigned int count);
    CString(const char* text, unsigned int offset, unsigned int count);
    CString(const wchar_t* text); // one UTF-16 unit per value
    CString(const wchar_t* text, unsigned int count);
    CString(const wchar_t* text, unsigned int offset, unsigned int count);
    explicit CString(const std::wstring& text);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* text);
    CString& operator=(const wchar_t* text);

    // Assignment: each replaces the whole text; null or a count of 0 empties it.
    CString& Assign(const CString& other);
    CString& Assign(const char* text);
    CString& Assign(const char* text, unsigned int count);
    CString& Assign(const char* text, unsigned int offset, unsigned int count);
    CString& Assign(const wchar_t* text);
    CString& Assign(const wchar_t* text, unsigned int count);
    CString& Assign(const wchar_t* text, unsigned int offset, unsigned int count);
    CString& Assign(unsigned int codePoint, unsigned int count);
    CString& Assign(const CString& source, const CStrPos& from, const CStrPos& to);
    CString& Assign(const CString& source, const CStrPos& from, unsigned int count);
    CString& SetWString(const std::wstring& text);
    CString& SetWChar(const CArray<wchar_t, CObjectBlock>& text, unsigned int offset, unsigned int count);
    CString& AssignUTF8(const unsigned char* text);
    CString& AssignUTF8(const unsigned char* text, unsigned int count);
    CString& AssignUTF8(const unsigned char* text, unsigned int offset, unsigned int count);
    CString& SetUTF8(const CArray<unsigned char, CObjectBlock>& text, unsigned int offset, unsigned int count);
    CString& AssignUTF16(const unsigned short* text);
    CString& AssignUTF16(const unsigned short* text, unsigned int count);
    CString& AssignUTF16(const unsigned short* text, unsigned int offset, unsigned int count);
    CString& SetUTF16(const CArray<unsigned short, CObjectBlock>& text, unsigned int offset, unsigned int count);
    CString& AssignUTF32(const unsigned int* text);
    CString& AssignUTF32(const unsigned int* text, unsigned int count);
    CString& AssignUTF32(const unsigned int* text, unsigned int offset, unsigned int count);
    CString& SetUnicode(const CArray<unsigned int, CObjectBlock>& text, unsigned int offset, unsigned int count);
    CString& AssignMultibyte(const char* text, unsigned int encoding);
    CString& AssignMultibyte(const char* text, unsigned int count, unsigned int encoding);
    CString& AssignMultibyte(const char* text, unsigned int offset, unsigned int count, unsigned int encoding);
    CString& SetMultibyte(const CArray<char, CObjectBlock>& text, unsigned int offset, unsigned int count,
                          unsigned int encoding);
    CString& SetCString(const std::string& text, unsigned int encoding);
    CString& SetPString(const unsigned char* pascal, unsigned int encoding);

    // Conversion out.
    unsigned int Count() const { return data_ ? data_->chars : 0; }
    unsigned int Bytes() const { return data_ ? data_->bytes : 0; }
    bool IsEmpty() const { return Count() == 0; }
    bool NotEmpty() const { return Count() != 0; }
    // The UTF-8 bytes themselves (null when empty); valid until the next change.
    const unsigned char* GetBytes() const { return data_ ? data_->data : nullptr; }
    std::string GetUTF8String() const;

    unsigned int GetUTF8(CArray<unsigned char, CObjectBlock>& out) const;
    const unsigned char* AsUTF8(CArray<unsigned char, CObjectBlock>& out) const;
    const char* AsUTF8() const; // in a shared scratch array, main thread only
    unsigned int GetUTF16(CArray<unsigned short, CObjectBlock>& out) const;
    const unsigned short* AsUTF16(CArray<unsigned short, CObjectBlock>& out) const;
    const unsigned short* AsUTF16() const;
    // Into a caller's buffer; 0xFFFFFFFF, writing nothing, when the byte count
    // exceeds the capacity.
    unsigned int GetUTF16(unsigned short* buffer, int capacity) const;
    unsigned int GetUnicode(CArray<unsigned int, CObjectBlock>& out) const;
    const unsigned int* AsUTF32(CArray<unsigned int, CObjectBlock>& out) const;
    const unsigned int* AsUTF32() const;
    unsigned int GetWChar(CArray<wchar_t, CObjectBlock>& out) const;
    unsigned int GetWString(std::wstring& out) const;
    std::wstring GetWString() const;
    unsigned int GetMultibyte(CArray<char, CObjectBlock>& out, unsigned int encoding) const;
    const char* AsMultibyte(CArray<char, CObjectBlock>& out, unsigned int encoding) const;
    const char* AsMultibyte(unsigned int encoding) const;
    std::string GetCString(unsigned int encoding) const;
    unsigned int GetCString(std::string& out, unsigned int encoding) const;
    bool GetPString(unsigned char* buffer, unsigned int capacity, unsigned int encoding) const;
    bool GetQXPString(unsigned char* buffer, unsigned int capacity) const;

    // Storage.
    void Clear();
    CString& Copy();
    CString& MakeCopy(const CString& other);
    CString& ZeroTerminate();
    CString& UnZeroTerminate();
    CString& Append(const CString& other);
    CString& Append(unsigned int codePoint, unsigned int count = 1);

    // Comparison.
    bool Equals(const CString& other) const;
    bool NotEquals(const CString& other) const { return !Equals(other); }
    bool EqualsASCII(const void* cText) const;
    bool EqualsASCII(const CString& other) const;
    int Compare(const CString& other, bool caseSensitive = true, bool diacriticSensitive = true,
                bool useLocale = false) const;
    bool GreaterThan(const CString& other) const { return Compare(other, true, true, false) > 0; }
    bool GreaterOrEquals(const CString& other) const { return Compare(other, true, true, false) >= 0; }
    bool LessThan(const CString& other) const { return Compare(other, true, true, false) < 0; }
    bool LessOrEquals(const CString& other) const { return Compare(other, true, true, false) <= 0; }
    int CompareASCII(const CString& other, bool caseSensitive = true) const;
    int CompareASCII(const char* other, bool caseSensitive = true) const;
    unsigned int HashCode32() const;

    friend bool operator==(const CString& a, const CString& b) { return a.Equals(b); }
    friend bool operator!=(const CString& a, const CString& b) { return !a.Equals(b); }

    // Stream form: byte count, then (when not 0) character count and bytes.
    void PutStream(CStream& stream) const;
    void GetStream(CStream& stream);

    // Positions and parts.
    CStrPos First() const;
    CStrPos End() const;
    CStrPos Last() const;
    CString GetString(const CStrPos& from, unsigned int count) const;
    CString GetString(const CStrPos& from, const CStrPos& to) const;
    CString GetStringBefore(const CStrPos& position) const;
    CString GetStringAfter(const CStrPos& position) const;

    // Editing (counts are characters; the position is not moved).
    CString& Insert(const CStrPos& position, unsigned int codePoint, unsigned int count);
    CString& Insert(const CStrPos& position, const CString& text);
    CString& Prepend(unsigned int codePoint, unsigned int count);
    CString& Prepend(const CString& text);
    CString& Remove(const CStrPos& position, unsigned int count);
    CString& TruncateToLength(unsigned int count);
    CString Extract(const CStrPos& position, unsigned int count);
    unsigned int ExtractChar(const CStrPos& position);
    CString& Replace(const CStrPos& position, unsigned int count, unsigned int codePoint, unsigned int copies);
    CString& Replace(const CStrPos& position, unsigned int count, const CString& text);
    CString& ReplaceCharacters(const unsigned int* from, const unsigned int* to, unsigned int pairs);
    CString& RemoveBadFileNameCharacters();
    CString& AddLineFeeds();

    // Searching and counting.
    bool StartsWith(const CString& text, bool caseSensitive = true) const;
    bool EndsWith(const CString& text, bool caseSensitive = true) const;
    bool Contains(const CString& text, bool caseSensitive = true) const;
    bool StartsWithASCII(const char* text, bool caseSensitive = true) const;
    bool StartsWithASCII(const CString& text, bool caseSensitive = true) const;
    bool EndsWithASCII(const char* text, bool caseSensitive = true) const;
    bool ContainsASCII(const char* text, bool caseSensitive = true) const;
    bool FindAndReplaceNext(CStrPos& position, const CString& find, const CString& with);
    unsigned int FindAndReplaceAll(const CString& find, const CString& with);
    CString FindAndReplaceAllString(const CString& find, const CString& with) const;
    unsigned int CountAll(unsigned int codePoint) const;
    unsigned int CountAll(const CString& text) const;
    unsigned int CountNext(const CStrPos& position, unsigned int codePoint) const;
    unsigned int CountNext(const CStrPos& position, const CString& text) const;
    unsigned int CountPrev(const CStrPos& position, unsigned int codePoint) const;
    unsigned int CountPrev(const CStrPos& position, const CString& text) const;

    // Case and trimming.
    CString& SetUppercaseASCII();
    CString& SetLowercaseASCII();
    CString& SetUppercase();
    CString& SetLowercase();
    bool IsAllWhiteSpace() const;
    CString& TrimWhitespace(bool leading = true, bool trailing = true);
    CString& TrimBlanks(bool leading = true, bool trailing = true);
    CString& TrimEllipsis();
    CString& RemoveTrailingNulls();

    // Menu accelerators: "&" marks the next character, "&&" stands for "&".
    CString& RemoveAccelerator();
    CString& HideAccelerator();
    unsigned int ExtractAccelerator() const;

    // Paths, segments and file names.
    void GetSegments(std::vector<CString>& segments, unsigned int separator) const;
    CString& SetFromSegments(const std::vector<CString>& segments, unsigned int separator);
    static void SegmentsToPath(const CString& server, const CString& share, const CString& drive,
                               const std::vector<CString>& folders, const CString& leaf, CString& result);
    void PathToSegments(CString& server, CString& share, CString& drive, std::vector<CString>& folders,
                        CString& leaf) const;
    unsigned int GetProperPathSplitter() const;
    bool CanSplitPath() const;
    CString& RemoveTrailingSeparator();
    CString& EnsureTrailingSeparator();
    void PathGetLastSegment(CString& result) const;
    CString& RemoveFileOrPathSegment();
    void FileNameExtension(CString& base, CString& extension, bool lastSegmentOnly) const;
    void GetExtension(CString& extension) const;

    // Localisable keys ("$$$/key=default") and their parameters.
    bool IsTokstring() const;
    CString& ConvertTokstring();
    CString& ConvertEscapeSequences();
    CString& ReplaceHatParam(unsigned int n, const CString& value);
    bool WillReplace(unsigned int n) const;

    // The storage's reference count (0 when empty); for tests of sharing.
    std::int32_t ShareCount() const { return data_ ? data_->refs.load() : 0; }

private:
    friend class CStrPos;

    void Release();
    // Makes the storage private (or new) and sets the byte count, keeping the
    // first bytes; the caller fixes the character count.
    unsigned char* PrepareWrite(std::uint32_t bytes);
    // Replaces all bytes without copying the old ones.
    unsigned char* PrepareReplace(std::uint32_t bytes);
    void TakeUTF8(const unsigned char* text, std::uint32_t count, bool repair);
    void ReplaceRange(std::uint32_t byteOffset, std::uint32_t byteCount, std::uint32_t charCount,
                      const unsigned char* bytes, std::uint32_t insertBytes, std::uint32_t insertChars);

    CStrData* data_ = nullptr;
};

// A string with storage of its own.
CString CopyString(const CString& source);

// The global empty string.
extern const CString EmptyString;

} // namespace Kalvex
