#pragma once
// A position in one CString carrying both the byte offset and the character
// index, so that moves, searches and edits walk from where they are instead of
// rescanning from the start. It holds numbers, not a reference into the bytes,
// and every walk stays inside the string's bytes.
#include <cstdint>

namespace Kalvex {

class CString;

class CStrPos {
public:
    CStrPos() = default;
    explicit CStrPos(const CString& string, unsigned int index = 0);
    CStrPos(const CStrPos& other, int delta);
    CStrPos(const CStrPos& other) = default;
    CStrPos& operator=(const CStrPos& other) = default;

    const CString* GetCString() const { return string_; }
    std::uint32_t ByteOffset() const { return byte_; }
    std::uint32_t Index() const { return index_; }

    CStrPos& MoveTo(unsigned int index);
    CStrPos& Offset(int delta);
    CStrPos& Increment();
    CStrPos& Decrement();
    CStrPos& SetBegin();
    CStrPos& SetFirst() { return SetBegin(); }
    CStrPos& SetEnd();
    CStrPos& SetLast();

    unsigned int Count() const;
    // The code point at the position (0 at the end).
    unsigned int Character() const;
    unsigned int CharInc();
    unsigned int IncChar();
    unsigned int CharDec();
    unsigned int DecChar();
    bool IsBegin() const { return index_ == 0; }
    bool NotBegin() const { return index_ != 0; }
    bool IsEnd() const { return index_ == Count(); }
    bool NotEnd() const { return !IsEnd(); }
    bool IsFirst() const { return index_ == 0 && Count() != 0; }
    bool NotFirst() const { return !IsFirst(); }
    bool IsLast() const { return Count() != 0 && index_ == Count() - 1; }
    bool NotLast() const { return !IsLast(); }

    bool SearchForward(unsigned int codePoint);
    bool SearchForward(const CString& text);
    bool SearchBackward(unsigned int codePoint);
    bool SearchBackward(const CString& text);

    friend bool operator==(const CStrPos& a, const CStrPos& b)
    {
        return a.string_ == b.string_ && a.byte_ == b.byte_ && a.index_ == b.index_;
    }
    friend bool operator!=(const CStrPos& a, const CStrPos& b) { return !(a == b); }

private:
    friend class CString;
    CStrPos(const CString* string, std::uint32_t byte, std::uint32_t index)
        : string_(string), byte_(byte), index_(index)
    {}

    std::uint32_t Bytes() const;
    const unsigned char* Data() const;
    void StepForward();
    void StepBack();
    bool MatchesAt(std::uint32_t byte, const CString& text) const;

    const CString* string_ = nullptr;
    std::uint32_t byte_ = 0;
    std::uint32_t index_ = 0;
};

} // namespace Kalvex
