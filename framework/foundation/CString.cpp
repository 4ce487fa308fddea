/*
 * Stores text as UTF-8 in a reference-counted block that copies of a string share until one of
 * them is changed. The block carries the byte count and the character count, and an empty string
 * holds no block. Assignments from other encodings build their result in a separate string and
 * move it in, so a throw on the way leaves the old text in place. A write takes a new block when
 * two or more strings hold the current one. ReplaceRange is the primitive for edits inside the
 * text and updates both counts together.
 */
#include "framework/foundation/CString.h"

#include <cstring>
#include <cwchar>
#include <memory>

#include "framework/foundation/CMutex.h"
#include "framework/foundation/CStrPos.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/Memory.h"
#include "framework/foundation/UTF8.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/Unicode.h"

namespace Kalvex {

const CString EmptyString;

namespace {
constexpr std::uint64_t kLargestText = 0xFFFFFFF0u;

// Narrows a 64-bit length to the 32-bit count a block stores. Larger values throw instead of
// losing their high bits, which would give a block far smaller than the bytes meant for it.
std::uint32_t CheckedBytes(std::uint64_t bytes)
{
    if (bytes > kLargestText)
        throw CSystemError(-108);
    return static_cast<std::uint32_t>(bytes);
}

// A lead byte whose sequence holds a byte that is not a continuation byte, or
// runs past the end, becomes "?" so that forward and backward walks agree.
void RepairSequences(unsigned char* p, std::uint32_t bytes)
{
    std::uint32_t i = 0;
    while (i < bytes) {
        // The table gives a lead byte's sequence length and 0 for a continuation byte, so a stray
        // continuation byte takes the same one-byte step as ASCII and stays as it is.
        unsigned int n = gUTF8Bytes[p[i]];
        if (n <= 1) {
            ++i;
            continue;
        }
        bool whole = n <= bytes - i;
        for (unsigned int k = 1; whole && k < n; ++k)
            whole = gUTF8Bytes[p[i + k]] == 0;
        if (whole) {
            i += n;
        } else {
            // Replacing just the lead keeps the byte count, and the step of one lets the next byte
            // be judged by itself: E2 82 41 becomes 3F 82 41, and the letter 41 survives.
            p[i] = '?';
            ++i;
        }
    }
}

template <typename T>
std::uint32_t TerminatedLength(const T* text)
{
    std::uint64_t n = 0;
    while (text[n] != 0)
        ++n;
    return CheckedBytes(n);
}

// One static buffer per element type is refilled by the As calls that take no output array. The
// pointer they return holds its text until the next such call of the same kind, so text needed
// longer must be copied.
CArray<unsigned char, CObjectBlock>& ScratchUTF8()
{
    static CArray<unsigned char, CObjectBlock> scratch(4, 256);
    return scratch;
}
CArray<unsigned short, CObjectBlock>& ScratchUTF16()
{
    static CArray<unsigned short, CObjectBlock> scratch(4, 512);
    return scratch;
}
CArray<unsigned int, CObjectBlock>& ScratchUTF32()
{
    static CArray<unsigned int, CObjectBlock> scratch(4, 1024);
    return scratch;
}
CArray<char, CObjectBlock>& ScratchMultibyte()
{
    static CArray<char, CObjectBlock> scratch(4, 256);
    return scratch;
}

CMutex& CompareMutex()
{
    static CMutex mutex;
    return mutex;
}

// Adds 32 to A-Z, as in 65 to 97, and leaves other bytes alone. Bytes of multi-byte UTF-8
// sequences are 128 or more, so folding cannot damage them.
unsigned char FoldASCII(unsigned char b, bool caseSensitive)
{
    return (!caseSensitive && b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b;
}

// The first differing byte decides, compared as unsigned after folding. A zero byte met in both
// runs ends the look at the contents and leaves the decision to the lengths, so "a\0b" and "a\0c",
// three bytes each, compare equal.
int CompareBytes(const unsigned char* x, std::uint32_t n, const unsigned char* y, std::uint32_t m, bool caseSensitive)
{
    if (m == 0)
        return (n == 0 || x[0] == 0) ? 0 : 1;
    if (n == 0)
        return -1;
    std::uint32_t shorter = n < m ? n : m;
    for (std::uint32_t i = 0; i < shorter; ++i) {
        unsigned char a = FoldASCII(x[i], caseSensitive);
        unsigned char b = FoldASCII(y[i], caseSensitive);
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return n == m ? 0 : (n > m ? 1 : -1);
    }
    if (n == m)
        return 0;
    return n < m ? -1 : 1;
}
} // namespace

// ---- CStrData

CStrData::CStrData() = default;

// A copy starts with a count of zero because no string holds it yet; the code that stores it in a
// string sets the count to 1.
CStrData::CStrData(const CStrData& other) : bytes(0), chars(0), refs(0)
{
    std::uint32_t capacity = CapacityFor(other.bytes);
    if (capacity) {
        data = static_cast<unsigned char*>(ObjAlloc(capacity));
        std::memcpy(data, other.data, other.bytes);
    }
    bytes = other.bytes;
    chars = other.chars;
}

CStrData& CStrData::operator=(const CStrData& other)
{
    if (this == &other)
        return *this;
    SetByteCount(other.bytes);
    if (bytes)
        std::memcpy(data, other.data, bytes);
    chars = other.chars;
    return *this;
}

CStrData::~CStrData()
{
    ObjFree(data, CapacityFor(bytes));
}

// Reallocates when the capacity for the new length differs from the present one. chars is left
// alone, so a caller that changes the text must set it. If growing throws, bytes and data still
// describe the old block, because bytes is written last.
void CStrData::SetByteCount(std::uint32_t count)
{
    std::uint32_t oldCapacity = CapacityFor(bytes);
    std::uint32_t newCapacity = CapacityFor(count);
    if (oldCapacity != newCapacity) {
        if (newCapacity == 0) {
            ObjFree(data, oldCapacity);
            data = nullptr;
        } else if (newCapacity < oldCapacity) {
            // A failed shrink keeps the larger block, which is still valid.
            try {
                data = static_cast<unsigned char*>(ObjResize(data, oldCapacity, newCapacity));
            } catch (const CSystemError&) {}
        } else {
            data = static_cast<unsigned char*>(ObjResize(data, oldCapacity, newCapacity));
        }
    }
    bytes = count;
}

// ---- storage

CString::CString(const CString& other) : data_(other.data_)
{
    if (data_)
        data_->refs.fetch_add(1);
}

CString::CString(CString&& other) noexcept : data_(other.data_)
{
    other.data_ = nullptr;
}

CString::~CString()
{
    Release();
}

void CString::Release()
{
    CStrData* d = data_;
    data_ = nullptr;
    if (!d)
        return;
    // fetch_sub returns the count before the subtraction, so 1 means this string was the last
    // holder. A count of 0 belongs to a block no holder was counted for; it is deleted without a
    // subtraction that would take the count below zero.
    if (d->refs.load() == 0 || d->refs.fetch_sub(1) == 1)
        delete d;
}

// Gives this string a block of its own with the old bytes kept up to the new length, or drops the
// block and returns null for length 0. A caller that changes the length must also set chars.
unsigned char* CString::PrepareWrite(std::uint32_t bytes)
{
    if (bytes == 0) {
        Release();
        return nullptr;
    }
    if (!data_) {
        auto fresh = std::make_unique<CStrData>();
        fresh->SetByteCount(bytes);
        fresh->refs = 1;
        data_ = fresh.release();
    } else if (data_->refs.load() >= 2) {
        // The copy is made and resized before the old block is let go, so an allocation that
        // throws leaves this string as it was.
        auto copy = std::make_unique<CStrData>(*data_);
        copy->SetByteCount(bytes);
        copy->refs = 1;
        Release();
        data_ = copy.release();
    } else {
        data_->SetByteCount(bytes);
    }
    return data_->data;
}

// Serves text that is about to be overwritten: unlike PrepareWrite, it replaces a shared block
// with a fresh one without copying the old bytes. The caller must fill the whole length and set
// chars.
unsigned char* CString::PrepareReplace(std::uint32_t bytes)
{
    if (bytes == 0) {
        Release();
        return nullptr;
    }
    if (!data_ || data_->refs.load() >= 2) {
        auto fresh = std::make_unique<CStrData>();
        fresh->SetByteCount(bytes);
        fresh->refs = 1;
        Release();
        data_ = fresh.release();
    } else {
        data_->SetByteCount(bytes);
    }
    return data_->data;
}

void CString::TakeUTF8(const unsigned char* text, std::uint32_t count, bool repair)
{
    if (!text || count == 0) {
        Release();
        return;
    }
    // Build aside: the source may be this string's own bytes.
    CString built;
    unsigned char* p = built.PrepareReplace(count);
    std::memcpy(p, text, count);
    // Repair can turn a lead byte into a character of its own, so it has to run before the
    // characters are counted.
    RepairSequences(p, count);
    built.data_->chars = CountUTF8Chars(p, count, repair, '?');
    *this = std::move(built);
}

void CString::Clear()
{
    Release();
}

CString& CString::Copy()
{
    // PrepareWrite at the present length copies the shared block together with its character
    // count, so nothing else needs setting. An empty or unshared string is left alone.
    if (data_ && data_->refs.load() >= 2)
        PrepareWrite(data_->bytes);
    return *this;
}

CString& CString::MakeCopy(const CString& other)
{
    Assign(other);
    return Copy();
}

CString CopyString(const CString& source)
{
    CString copy;
    copy.MakeCopy(source);
    return copy;
}

// ---- construction and assignment

CString::CString(unsigned int codePoint)
{
    Assign(codePoint, 1);
}
CString::CString(unsigned int codePoint, unsigned int count)
{
    Assign(codePoint, count);
}
CString::CString(const CString& a, const CString& b) : CString(a)
{
    Append(b);
}
CString::CString(const CString& source, const CStrPos& from, const CStrPos& to)
{
    Assign(source, from, to);
}
CString::CString(const CString& source, const CStrPos& from, unsigned int count)
{
    Assign(source, from, count);
}
CString::CString(const CString& source, unsigned int start, unsigned int count)
{
    CStrPos from(source, start);
    Assign(source, from, count);
}
CString::CString(const char* text)
{
    Assign(text);
}
CString::CString(const char* text, unsigned int count)
{
    Assign(text, count);
}
CString::CString(const char* text, unsigned int offset, unsigned int count)
{
    Assign(text, offset, count);
}
CString::CString(const wchar_t* text)
{
    Assign(text);
}
CString::CString(const wchar_t* text, unsigned int count)
{
    Assign(text, count);
}
CString::CString(const wchar_t* text, unsigned int offset, unsigned int count)
{
    Assign(text, offset, count);
}
CString::CString(const std::wstring& text)
{
    SetWString(text);
}

CString& CString::operator=(const CString& other)
{
    return Assign(other);
}

CString& CString::operator=(CString&& other) noexcept
{
    // Moving a string onto itself must be skipped, since the release would drop the very block
    // that is to be taken over.
    if (this != &other) {
        Release();
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

CString& CString::operator=(const char* text)
{
    return Assign(text);
}
CString& CString::operator=(const wchar_t* text)
{
    return Assign(text);
}

CString& CString::Assign(const CString& other)
{
    // Covers assigning a string to itself, two strings that already share a block and two empty
    // ones; no hold is gained or lost.
    if (other.data_ == data_)
        return *this;
    if (other.data_)
        other.data_->refs.fetch_add(1);
    Release();
    data_ = other.data_;
    return *this;
}

CString& CString::Assign(const char* text)
{
    return text ? Assign(text, 0, TerminatedLength(text)) : (Clear(), *this);
}
CString& CString::Assign(const char* text, unsigned int count)
{
    return Assign(text, 0, count);
}

// The text is converted at one byte per character, so count serves as both the byte length and the
// character count. The offset is not compared with the text's length; the caller must make sure
// that offset + count characters can be read.
CString& CString::Assign(const char* text, unsigned int offset, unsigned int count)
{
    if (!text || count == 0) {
        Clear();
        return *this;
    }
    CString built;
    unsigned char* p = built.PrepareReplace(count);
    ASCII_UTF8(text + offset, p, count);
    built.data_->chars = count;
    *this = std::move(built);
    return *this;
}

CString& CString::Assign(const wchar_t* text)
{
    return text ? Assign(text, 0, TerminatedLength(text)) : (Clear(), *this);
}
CString& CString::Assign(const wchar_t* text, unsigned int count)
{
    return Assign(text, 0, count);
}

CString& CString::Assign(const wchar_t* text, unsigned int offset, unsigned int count)
{
    if (!text || count == 0) {
        Clear();
        return *this;
    }
    // A value outside UTF-16 may take up to six bytes.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[static_cast<std::size_t>(count) * 6]);
    // Goes in as the number of wide units and comes back as the number of characters, which is
    // smaller where two surrogates make one character.
    unsigned int chars = count;
    unsigned int bytes = WChar_UTF8(text + offset, buffer.get(), chars);
    CString built;
    std::memcpy(built.PrepareReplace(CheckedBytes(bytes)), buffer.get(), bytes);
    built.data_->chars = chars;
    *this = std::move(built);
    return *this;
}

CString& CString::Assign(unsigned int codePoint, unsigned int count)
{
    if (count == 0) {
        Clear();
        return *this;
    }
    unsigned char sequence[8];
    unsigned int length = EncodeUTF8(codePoint, sequence);
    CString built;
    // The product is formed in 64 bits so that an oversized repeat is caught: a three-byte
    // character 2,000,000,000 times needs 6,000,000,000 bytes and throws, where 32 bits would wrap
    // to 1,705,032,704.
    unsigned char* p = built.PrepareReplace(CheckedBytes(std::uint64_t{length} * count));
    RepeatUTF8Char(sequence, length, count, p);
    built.data_->chars = count;
    *this = std::move(built);
    return *this;
}

CString& CString::Assign(const CString& source, const CStrPos& from, const CStrPos& to)
{
    if (to.ByteOffset() <= from.ByteOffset() || to.Index() <= from.Index()) {
        Clear();
        return *this;
    }
    // Positions are plain numbers and may lie beyond a source that has become shorter, so both
    // ends are clamped. With 5 bytes in the source, a range from 3 to 9 yields the 2 bytes from
    // offset 3, and one from 7 to 9 yields none.
    std::uint32_t end = to.ByteOffset() < source.Bytes() ? to.ByteOffset() : source.Bytes();
    std::uint32_t begin = from.ByteOffset() < end ? from.ByteOffset() : end;
    // TakeUTF8 builds aside and repairs, so the source may be this string, and a range that ends
    // inside a sequence leaves no lead byte without its continuation bytes.
    TakeUTF8(source.GetBytes() ? source.GetBytes() + begin : nullptr, end - begin, true);
    return *this;
}

CString& CString::Assign(const CString& source, const CStrPos& from, unsigned int count)
{
    if (count == 0) {
        Clear();
        return *this;
    }
    CStrPos to(from, 0);
    to.string_ = &source;
    // Summed in 64 bits so that a huge count means up to the end: index 2 with count 0xFFFFFFFF
    // gives 0x100000001, which is cut to the source's count, where 32 bits would wrap to 1.
    std::uint64_t target = std::uint64_t{from.Index()} + count;
    to.MoveTo(target >= source.Count() ? source.Count() : static_cast<unsigned int>(target));
    return Assign(source, from, to);
}

CString& CString::SetWString(const std::wstring& text)
{
    return Assign(text.data(), 0, CheckedBytes(text.size()));
}

CString& CString::SetWChar(const CArray<wchar_t, CObjectBlock>& text, unsigned int offset, unsigned int count)
{
    return Assign(text.Data(), offset, count);
}

CString& CString::AssignUTF8(const unsigned char* text)
{
    if (!text)
        return Clear(), *this;
    return AssignUTF8(text, 0, CheckedBytes(std::strlen(reinterpret_cast<const char*>(text))));
}
CString& CString::AssignUTF8(const unsigned char* text, unsigned int count)
{
    return AssignUTF8(text, 0, count);
}
CString& CString::AssignUTF8(const unsigned char* text, unsigned int offset, unsigned int count)
{
    // A null text has to stay null here, as adding the offset would hide it from the null test in
    // TakeUTF8.
    TakeUTF8(text ? text + offset : nullptr, count, true);
    return *this;
}
CString& CString::SetUTF8(const CArray<unsigned char, CObjectBlock>& text, unsigned int offset, unsigned int count)
{
    return AssignUTF8(text.Data(), offset, count);
}

CString& CString::AssignUTF16(const unsigned short* text)
{
    return text ? AssignUTF16(text, 0, TerminatedLength(text)) : (Clear(), *this);
}
CString& CString::AssignUTF16(const unsigned short* text, unsigned int count)
{
    return AssignUTF16(text, 0, count);
}
CString& CString::AssignUTF16(const unsigned short* text, unsigned int offset, unsigned int count)
{
    if (!text || count == 0) {
        Clear();
        return *this;
    }
    // A UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair takes four for its two
    // units, so three per unit is enough. The cast comes before the multiplication because a
    // 32-bit product would wrap from count 0x55555556 on.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[static_cast<std::size_t>(count) * 3]);
    unsigned int chars = count;
    unsigned int bytes = UTF16_UTF8(text + offset, buffer.get(), chars);
    CString built;
    std::memcpy(built.PrepareReplace(CheckedBytes(bytes)), buffer.get(), bytes);
    built.data_->chars = chars;
    *this = std::move(built);
    return *this;
}
CString& CString::SetUTF16(const CArray<unsigned short, CObjectBlock>& text, unsigned int offset, unsigned int count)
{
    return AssignUTF16(text.Data(), offset, count);
}

CString& CString::AssignUTF32(const unsigned int* text)
{
    return text ? AssignUTF32(text, 0, TerminatedLength(text)) : (Clear(), *this);
}
CString& CString::AssignUTF32(const unsigned int* text, unsigned int count)
{
    return AssignUTF32(text, 0, count);
}
CString& CString::AssignUTF32(const unsigned int* text, unsigned int offset, unsigned int count)
{
    if (!text || count == 0) {
        Clear();
        return *this;
    }
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[static_cast<std::size_t>(count) * 6]);
    unsigned int bytes = Unicode_UTF8(text + offset, buffer.get(), count);
    CString built;
    std::memcpy(built.PrepareReplace(CheckedBytes(bytes)), buffer.get(), bytes);
    built.data_->chars = count;
    *this = std::move(built);
    return *this;
}
CString& CString::SetUnicode(const CArray<unsigned int, CObjectBlock>& text, unsigned int offset, unsigned int count)
{
    return AssignUTF32(text.Data(), offset, count);
}

CString& CString::AssignMultibyte(const char* text, unsigned int encoding)
{
    return text ? AssignMultibyte(text, 0, CheckedBytes(std::strlen(text)), encoding) : (Clear(), *this);
}
CString& CString::AssignMultibyte(const char* text, unsigned int count, unsigned int encoding)
{
    return AssignMultibyte(text, 0, count, encoding);
}
CString& CString::AssignMultibyte(const char* text, unsigned int offset, unsigned int count, unsigned int encoding)
{
    if (!text || count == 0) {
        Clear();
        return *this;
    }
    std::string utf8;
    // A failed conversion empties the string instead of keeping the former text. The return value
    // is this string either way, so a caller can notice the failure just by the missing text.
    if (!Native::ConvertToUTF8(encoding, text + offset, count, utf8)) {
        Clear();
        return *this;
    }
    TakeUTF8(reinterpret_cast<const unsigned char*>(utf8.data()), CheckedBytes(utf8.size()), true);
    return *this;
}
CString& CString::SetMultibyte(const CArray<char, CObjectBlock>& text, unsigned int offset, unsigned int count,
                               unsigned int encoding)
{
    return AssignMultibyte(text.Data(), offset, count, encoding);
}
CString& CString::SetCString(const std::string& text, unsigned int encoding)
{
    return AssignMultibyte(text.data(), 0, CheckedBytes(text.size()), encoding);
}
CString& CString::SetPString(const unsigned char* pascal, unsigned int encoding)
{
    if (!pascal)
        return Clear(), *this;
    // The first byte is the length, 0 to 255, and the text starts right after it; a length of 0
    // empties the string.
    return AssignMultibyte(reinterpret_cast<const char*>(pascal + 1), 0, pascal[0], encoding);
}

// ---- conversion out

std::string CString::GetUTF8String() const
{
    return data_ ? std::string(reinterpret_cast<const char*>(data_->data), data_->bytes) : std::string();
}

unsigned int CString::GetUTF8(CArray<unsigned char, CObjectBlock>& out) const
{
    out.SetCount(Bytes());
    if (Bytes())
        std::memcpy(out.Data(), data_->data, Bytes());
    return Bytes();
}

const unsigned char* CString::AsUTF8(CArray<unsigned char, CObjectBlock>& out) const
{
    out.SetCount(std::uint64_t{Bytes()} + 1);
    if (Bytes())
        std::memcpy(out.Data(), data_->data, Bytes());
    out[Bytes()] = 0;
    return out.Data();
}

const char* CString::AsUTF8() const
{
    return reinterpret_cast<const char*>(AsUTF8(ScratchUTF8()));
}

unsigned int CString::GetUTF16(CArray<unsigned short, CObjectBlock>& out) const
{
    // A character takes at most two UTF-16 units, so this is an upper bound that the second
    // SetCount cuts to what was written. Three characters, one of them a surrogate pair, reserve 6
    // units and keep 4.
    out.SetCount(std::uint64_t{Count()} * 2);
    unsigned int units = Count() ? UTF8_UTF16(data_->data, Bytes(), out.Data(), Count()) : 0;
    out.SetCount(units);
    return units;
}

const unsigned short* CString::AsUTF16(CArray<unsigned short, CObjectBlock>& out) const
{
    unsigned int units = GetUTF16(out);
    out.Append(0);
    (void)units;
    return out.Data();
}

const unsigned short* CString::AsUTF16() const
{
    return AsUTF16(ScratchUTF16());
}

unsigned int CString::GetUTF16(unsigned short* buffer, int capacity) const
{
    if (IsEmpty())
        return 0;
    // The capacity is tested against the UTF-8 byte count, not the number of units produced, so a
    // single three-byte character needs a capacity of 3. A refusal returns 0xFFFFFFFF, which keeps
    // it apart from the 0 of an empty string.
    if (capacity < 0 || Bytes() > static_cast<unsigned int>(capacity))
        return 0xFFFFFFFFu;
    return UTF8_UTF16(data_->data, Bytes(), buffer, Count());
}

unsigned int CString::GetUnicode(CArray<unsigned int, CObjectBlock>& out) const
{
    out.SetCount(Count());
    unsigned int n = Count() ? UTF8_Unicode(data_->data, Bytes(), out.Data(), Count()) : 0;
    out.SetCount(n);
    return n;
}

const unsigned int* CString::AsUTF32(CArray<unsigned int, CObjectBlock>& out) const
{
    GetUnicode(out);
    out.Append(0);
    return out.Data();
}

const unsigned int* CString::AsUTF32() const
{
    return AsUTF32(ScratchUTF32());
}

unsigned int CString::GetWChar(CArray<wchar_t, CObjectBlock>& out) const
{
    out.SetCount(std::uint64_t{Count()} * 2);
    unsigned int units = Count() ? UTF8_WChar(data_->data, Bytes(), out.Data(), Count()) : 0;
    out.SetCount(units);
    return units;
}

unsigned int CString::GetWString(std::wstring& out) const
{
    CArray<wchar_t, CObjectBlock> units;
    unsigned int n = GetWChar(units);
    // An array without elements may give a null pointer, so assign gets an empty literal with n at
    // 0.
    out.assign(units.Data() ? units.Data() : L"", n);
    return n;
}

std::wstring CString::GetWString() const
{
    std::wstring out;
    GetWString(out);
    return out;
}

unsigned int CString::GetMultibyte(CArray<char, CObjectBlock>& out, unsigned int encoding) const
{
    std::string converted;
    if (IsEmpty()
        || !Native::ConvertFromUTF8(encoding, reinterpret_cast<const char*>(data_->data), Bytes(), converted)) {
        out.Clear();
        return 0;
    }
    out.SetCount(converted.size());
    if (!converted.empty())
        std::memcpy(out.Data(), converted.data(), converted.size());
    return static_cast<unsigned int>(converted.size());
}

const char* CString::AsMultibyte(CArray<char, CObjectBlock>& out, unsigned int encoding) const
{
    GetMultibyte(out, encoding);
    out.Append(0);
    return out.Data();
}

const char* CString::AsMultibyte(unsigned int encoding) const
{
    return AsMultibyte(ScratchMultibyte(), encoding);
}

std::string CString::GetCString(unsigned int encoding) const
{
    std::string out;
    GetCString(out, encoding);
    return out;
}

unsigned int CString::GetCString(std::string& out, unsigned int encoding) const
{
    CArray<char, CObjectBlock> bytes;
    unsigned int n = GetMultibyte(bytes, encoding);
    out.assign(n ? bytes.Data() : "", n);
    return n;
}

// Writes a length byte and then the text, so buffer needs room for capacity + 1 bytes. Text that
// is too long is cut and reported with false, though the buffer is still filled: 40 bytes with
// capacity 31 store 31.
bool CString::GetPString(unsigned char* buffer, unsigned int capacity, unsigned int encoding) const
{
    if (!buffer)
        return false;
    if (capacity > 255)
        capacity = 255;
    CArray<char, CObjectBlock> bytes;
    unsigned int n = GetMultibyte(bytes, encoding);
    unsigned int stored = n < capacity ? n : capacity;
    buffer[0] = static_cast<unsigned char>(stored);
    if (stored)
        std::memcpy(buffer + 1, bytes.Data(), stored);
    return n <= capacity;
}

bool CString::GetQXPString(unsigned char* buffer, unsigned int capacity) const
{
    return GetPString(buffer, capacity, 2);
}

// ---- appending and terminators

CString& CString::Append(const CString& other)
{
    return Insert(End(), other);
}

CString& CString::Append(unsigned int codePoint, unsigned int count)
{
    return Insert(End(), codePoint, count);
}

CString& CString::ZeroTerminate()
{
    // Looking at the last byte keeps repeated calls from adding a second zero. The zero becomes
    // part of the text, so it adds to both counts and Equals sees it.
    if (IsEmpty() || data_->data[data_->bytes - 1] != 0)
        Append(0u, 1);
    return *this;
}

CString& CString::UnZeroTerminate()
{
    if (NotEmpty() && data_->data[data_->bytes - 1] == 0) {
        // Takes off one byte and one character; a string that held just the zero becomes empty and
        // gives up its block.
        ReplaceRange(data_->bytes - 1, 1, 1, nullptr, 0, 0);
    }
    return *this;
}

// ---- comparison

bool CString::Equals(const CString& other) const
{
    if (data_ == other.data_)
        return true;
    // The routines that set a length drop the block when it reaches zero, so a string without a
    // block differs from one that has a block.
    if (!data_ || !other.data_)
        return false;
    return data_->chars == other.data_->chars && data_->bytes == other.data_->bytes
        && std::memcmp(data_->data, other.data_->data, data_->bytes) == 0;
}

bool CString::EqualsASCII(const void* cText) const
{
    const unsigned char* y = static_cast<const unsigned char*>(cText);
    if (IsEmpty())
        return y == nullptr;
    if (!y)
        return false;
    const unsigned char* x = data_->data;
    // cText is read no further than its closing zero: where it ends early, that zero differs from
    // the string's byte and the loop returns. For "abc" against "ab" this happens at index 2.
    for (std::uint32_t i = 0; i < data_->bytes; ++i) {
        if (x[i] != y[i])
            return false;
        if (x[i] == 0)
            return true;
    }
    return y[data_->bytes] == 0;
}

bool CString::EqualsASCII(const CString& other) const
{
    // The full lengths must agree, but the contents count up to the first zero byte, so "a\0b"
    // equals "a\0c" here while Equals tells them apart.
    if (Bytes() != other.Bytes())
        return false;
    for (std::uint32_t i = 0; i < Bytes(); ++i) {
        unsigned char a = data_->data[i];
        if (a != other.data_->data[i])
            return false;
        if (a == 0)
            return true;
    }
    return true;
}

int CString::Compare(const CString& other, bool caseSensitive, bool diacriticSensitive, bool useLocale) const
{
    // Held until the method returns, so collations started from different threads run one after
    // another.
    CMutexScope scope(CompareMutex());
    CArray<unsigned short, CObjectBlock> a;
    CArray<unsigned short, CObjectBlock> b;
    unsigned int na = GetUTF16(a);
    unsigned int nb = other.GetUTF16(b);
    if (na == 0)
        return nb == 0 ? 0 : -1;
    if (nb == 0)
        return 1;
    unsigned int options =
        Native::kCollatePunctuationSignificant | Native::kCollateComposeInsensitive | Native::kCollateWidthInsensitive;
    // The flags name what is to be ignored, so each is added when its sensitivity argument is
    // false.
    if (!diacriticSensitive)
        options |= Native::kCollateDiacriticInsensitive;
    if (!caseSensitive)
        options |= Native::kCollateCaseInsensitive;
    if (!useLocale)
        options |= Native::kCollateFileNameOrder;
    int order = -1;
    if (!Native::CollateUTF16(reinterpret_cast<const char16_t*>(a.Data()), na,
                              reinterpret_cast<const char16_t*>(b.Data()), nb, options, useLocale, order)) {
        return -1;
    }
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CString::CompareASCII(const CString& other, bool caseSensitive) const
{
    return CompareBytes(GetBytes(), Bytes(), other.GetBytes(), other.Bytes(), caseSensitive);
}

int CString::CompareASCII(const char* other, bool caseSensitive) const
{
    std::uint32_t m = other ? CheckedBytes(std::strlen(other)) : 0;
    return CompareBytes(GetBytes(), Bytes(), reinterpret_cast<const unsigned char*>(other), m, caseSensitive);
}

// XORs roughly the first half of the text as 32-bit words, which is cheap for long strings, and
// runs the rest through a times-31 scheme. Zero bytes are hashed like others, so strings that
// Equals accepts hash alike, while strings equal just under a case-folding comparison may not.
unsigned int CString::HashCode32() const
{
    if (IsEmpty())
        return 0;
    const unsigned char* p = data_->data;
    std::uint32_t n = data_->bytes;
    // Half the length rounded down to a multiple of 16: 70 bytes give 32, so 8 words are XORed and
    // 38 bytes go the other way. Below 32 bytes it is 0 and the whole text takes the second path.
    std::uint32_t x = (n / 2) & ~15u;
    std::uint32_t h = 0;
    for (std::uint32_t i = 0; i < x; i += 4) {
        h ^= std::uint32_t{p[i]} | (std::uint32_t{p[i + 1]} << 8) | (std::uint32_t{p[i + 2]} << 16)
            | (std::uint32_t{p[i + 3]} << 24);
    }
    std::uint32_t i = x;
    for (; n - i >= 4; i += 4) {
        std::uint32_t t = h * 31u + p[i];
        t = t * 31u + p[i + 1];
        t = t * 31u + p[i + 2];
        t = t * 31u + p[i + 3];
        h = (h >> 16) ^ t;
    }
    // A length with nothing left over returns here, since the last step would fold the upper half
    // in once more and change the value.
    if (i == n)
        return h;
    std::uint32_t t = h;
    for (; i < n; ++i)
        t = t * 31u + p[i];
    // One to three bytes were left. For "ab" t goes from 0 to 97 and then to 97 * 31 + 98 = 3105,
    // which is the hash as h is still 0.
    return (h >> 16) ^ t;
}

// ---- the edit primitive

void CString::ReplaceRange(std::uint32_t byteOffset, std::uint32_t byteCount, std::uint32_t charCount,
                           const unsigned char* bytes, std::uint32_t insertBytes, std::uint32_t insertChars)
{
    // The range is clamped to the text: with 10 bytes, offset 8 and count 5 remove 2, and an
    // offset past the end inserts at the end. The character counts are not checked against the
    // bytes, so the caller must pass the numbers that the removed and inserted bytes really make.
    std::uint32_t old = Bytes();
    if (byteOffset > old)
        byteOffset = old;
    if (byteCount > old - byteOffset)
        byteCount = old - byteOffset;
    if (charCount > Count())
        charCount = Count();
    // byteCount is no larger than old by now, so the subtraction cannot go below zero, and the
    // 64-bit sum lets CheckedBytes reject growth past the limit before the string has changed.
    std::uint32_t newBytes = CheckedBytes(std::uint64_t{old} - byteCount + insertBytes);
    std::uint32_t newChars = Count() - charCount + insertChars;
    if (newBytes == 0) {
        Release();
        return;
    }
    // The inserted bytes may be this string's own.
    std::string aside;
    // Resizing may move the block and shifting the tail may overwrite it, so a source inside it
    // has to be copied out first.
    if (bytes && data_ && bytes >= data_->data && bytes < data_->data + old) {
        aside.assign(reinterpret_cast<const char*>(bytes), insertBytes);
        bytes = reinterpret_cast<const unsigned char*>(aside.data());
    }
    // The bytes after the removed range. Replacing 3 bytes at offset 2 of 10 with 5 gives 12 bytes
    // and a tail of 5, which moves from offset 5 to 7.
    std::uint32_t tail = old - byteOffset - byteCount;
    if (!data_ || data_->refs.load() >= 2) {
        // A shared block stays untouched for its other holders; the new one is put together from
        // head, inserted bytes and tail. The release waits until the end because the old block is
        // read up to then.
        auto fresh = std::make_unique<CStrData>();
        fresh->SetByteCount(newBytes);
        if (byteOffset)
            std::memcpy(fresh->data, data_->data, byteOffset);
        if (insertBytes)
            std::memcpy(fresh->data + byteOffset, bytes, insertBytes);
        if (tail)
            std::memcpy(fresh->data + byteOffset + insertBytes, data_->data + byteOffset + byteCount, tail);
        fresh->chars = newChars;
        fresh->refs = 1;
        Release();
        data_ = fresh.release();
        return;
    }
    if (newBytes > old) {
        // Growing has to make room before the tail can move up. The tail's old and new places may
        // overlap, hence memmove.
        data_->SetByteCount(newBytes);
        if (tail)
            std::memmove(data_->data + byteOffset + insertBytes, data_->data + byteOffset + byteCount, tail);
    } else {
        if (tail)
            std::memmove(data_->data + byteOffset + insertBytes, data_->data + byteOffset + byteCount, tail);
        // When the text does not grow, the order is reversed: the tail moves down first, as
        // cutting the block earlier could lose its last bytes.
        data_->SetByteCount(newBytes);
    }
    // Must follow the move of the tail, since the inserted bytes may cover the place it came from.
    if (insertBytes)
        std::memcpy(data_->data + byteOffset, bytes, insertBytes);
    data_->chars = newChars;
}

} // namespace Kalvex
