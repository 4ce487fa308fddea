#include "framework/foundation/CStrPos.h"

#include "framework/foundation/CString.h"
#include "framework/foundation/UTF8.h"

namespace Kalvex {

CStrPos::CStrPos(const CString& string, unsigned int index) : string_(&string)
{
    MoveTo(index);
}

CStrPos::CStrPos(const CStrPos& other, int delta) : CStrPos(other)
{
    Offset(delta);
}

std::uint32_t CStrPos::Bytes() const
{
    return string_ ? string_->Bytes() : 0;
}
const unsigned char* CStrPos::Data() const
{
    return string_ ? string_->GetBytes() : nullptr;
}
unsigned int CStrPos::Count() const
{
    return string_ ? string_->Count() : 0;
}

void CStrPos::StepForward()
{
    std::uint32_t bytes = Bytes();
    if (byte_ >= bytes)
        return;
    unsigned int n = gUTF8Bytes[Data()[byte_]];
    if (n == 0)
        n = 1;
    byte_ = n > bytes - byte_ ? bytes : byte_ + n;
    ++index_;
}

void CStrPos::StepBack()
{
    if (byte_ == 0 || index_ == 0)
        return;
    if (byte_ > Bytes())
        byte_ = Bytes();
    const unsigned char* p = Data();
    --byte_;
    while (byte_ > 0 && gUTF8Bytes[p[byte_]] == 0)
        --byte_;
    --index_;
}

CStrPos& CStrPos::MoveTo(unsigned int index)
{
    unsigned int count = Count();
    if (index == 0)
        return SetBegin();
    if (index >= count)
        return SetEnd();
    // A position left behind by an edit is walked again from the start.
    if (byte_ > Bytes() || index_ > count)
        SetBegin();
    while (index_ < index)
        StepForward();
    while (index_ > index)
        StepBack();
    return *this;
}

CStrPos& CStrPos::Offset(int delta)
{
    if (delta == 0)
        return *this;
    // A move before the beginning stops at the beginning.
    if (delta < 0 && static_cast<unsigned int>(-static_cast<long long>(delta)) > index_)
        return SetBegin();
    return MoveTo(static_cast<unsigned int>(static_cast<long long>(index_) + delta));
}

CStrPos& CStrPos::Increment()
{
    StepForward();
    return *this;
}

CStrPos& CStrPos::Decrement()
{
    StepBack();
    return *this;
}

CStrPos& CStrPos::SetBegin()
{
    byte_ = 0;
    index_ = 0;
    return *this;
}

CStrPos& CStrPos::SetEnd()
{
    byte_ = Bytes();
    index_ = Count();
    return *this;
}

CStrPos& CStrPos::SetLast()
{
    SetEnd();
    StepBack();
    return *this;
}

unsigned int CStrPos::Character() const
{
    std::uint32_t bytes = Bytes();
    if (byte_ >= bytes)
        return 0;
    const unsigned char* p = Data();
    unsigned int size;
    return DecodeUTF8(p + byte_, p + bytes, size);
}

unsigned int CStrPos::CharInc()
{
    unsigned int c = Character();
    StepForward();
    return c;
}

unsigned int CStrPos::IncChar()
{
    StepForward();
    return Character();
}

unsigned int CStrPos::CharDec()
{
    unsigned int c = Character();
    StepBack();
    return c;
}

unsigned int CStrPos::DecChar()
{
    StepBack();
    return Character();
}

bool CStrPos::MatchesAt(std::uint32_t byte, const CString& text) const
{
    std::uint32_t n = text.Bytes();
    std::uint32_t bytes = Bytes();
    if (n == 0 || byte > bytes || bytes - byte < n)
        return false;
    const unsigned char* p = Data() + byte;
    const unsigned char* q = text.GetBytes();
    for (std::uint32_t i = n; i-- > 0;) {
        if (p[i] != q[i])
            return false;
    }
    return true;
}

bool CStrPos::SearchForward(unsigned int codePoint)
{
    if (byte_ > Bytes())
        SetEnd();
    while (byte_ < Bytes()) {
        if (Character() == codePoint)
            return true;
        StepForward();
    }
    SetEnd();
    return false;
}

bool CStrPos::SearchForward(const CString& text)
{
    if (byte_ > Bytes())
        SetEnd();
    std::uint32_t n = text.Bytes();
    if (n != 0) {
        while (byte_ < Bytes() && Bytes() - byte_ >= n) {
            if (MatchesAt(byte_, text))
                return true;
            StepForward();
        }
    }
    SetEnd();
    return false;
}

bool CStrPos::SearchBackward(unsigned int codePoint)
{
    while (index_ > 0) {
        StepBack();
        if (Character() == codePoint)
            return true;
    }
    SetBegin();
    return false;
}

bool CStrPos::SearchBackward(const CString& text)
{
    if (text.Bytes() != 0) {
        while (index_ > 0) {
            StepBack();
            if (MatchesAt(byte_, text))
                return true;
        }
    }
    SetBegin();
    return false;
}

} // namespace Kalvex
