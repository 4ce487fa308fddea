/*
 * Writes numbers and text to a byte stream and reads them back in the same layout. Integers and
 * floats wider than a byte go through two templates that shift bytes out and in, lowest first.
 * Doubles travel as two 32-bit halves, and text ends in a zero byte. No type or size is stored, so
 * values must be read with the types and order used for writing, and a layout change must be made
 * on both sides.
 */
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "core/exchange/iLittleEndByteStream.h"
#include "core/exchange/oLittleEndByteStream.h"
#include "core/model/byte_stream_exception.h"

namespace {

// U is unsigned, so the shifts move plain bits: 0x1234 as 16 bits goes out as 34, then 12.
template <class U>
void PutLE(OByteStream& out, U bits)
{
    for (unsigned i = 0; i < sizeof(U); ++i)
        out.Put(static_cast<unsigned char>(bits >> (8 * i)));
}

template <class U>
U GetLE(IByteStream& in)
{
    U bits = 0;
    // The byte is widened to U before the shift, since as an int a top byte of 0x80 shifted by 24
    // would reach the sign bit.
    for (unsigned i = 0; i < sizeof(U); ++i)
        bits = static_cast<U>(bits | static_cast<U>(static_cast<U>(in.Get()) << (8 * i)));
    return bits;
}

} // namespace

oLittleEndByteStream& operator<<(oLittleEndByteStream& out, unsigned char const& v)
{
    out.Put(v);
    return out;
}

oLittleEndByteStream& operator<<(oLittleEndByteStream& out, signed char const& v)
{
    out.Put(static_cast<unsigned char>(v));
    return out;
}

oLittleEndByteStream& operator<<(oLittleEndByteStream& out, unsigned short const& v)
{
    PutLE<std::uint16_t>(out, v);
    return out;
}

oLittleEndByteStream& operator<<(oLittleEndByteStream& out, short const& v)
{
    PutLE<std::uint16_t>(out, static_cast<std::uint16_t>(v));
    return out;
}

oLittleEndByteStream& operator<<(oLittleEndByteStream& out, unsigned int const& v)
{
    PutLE<std::uint32_t>(out, v);
    return out;
}

oLittleEndByteStream& operator<<(oLittleEndByteStream& out, int const& v)
{
    PutLE<std::uint32_t>(out, static_cast<std::uint32_t>(v));
    return out;
}

oLittleEndByteStream& operator<<(oLittleEndByteStream& out, std::string const& v)
{
    // The text must hold no zero byte, because the reader takes the first one for the end.
    for (char c : v)
        out.Put(static_cast<unsigned char>(c));
    out.Put(0);
    return out;
}

oLittleEndByteStream& operator<<(oLittleEndByteStream& out, float const& v)
{
    PutLE<std::uint32_t>(out, std::bit_cast<std::uint32_t>(v));
    return out;
}

oLittleEndByteStream& operator<<(oLittleEndByteStream& out, double const& v)
{
    // The high half goes first, though each half is lowest byte first: 1.0 becomes 00 00 F0 3F 00
    // 00 00 00.
    auto bits = std::bit_cast<std::uint64_t>(v);
    PutLE<std::uint32_t>(out, static_cast<std::uint32_t>(bits >> 32));
    PutLE<std::uint32_t>(out, static_cast<std::uint32_t>(bits));
    return out;
}

iLittleEndByteStream& operator>>(iLittleEndByteStream& in, unsigned char& v)
{
    v = in.Get();
    return in;
}

iLittleEndByteStream& operator>>(iLittleEndByteStream& in, signed char& v)
{
    v = static_cast<signed char>(in.Get());
    return in;
}

iLittleEndByteStream& operator>>(iLittleEndByteStream& in, unsigned short& v)
{
    v = GetLE<std::uint16_t>(in);
    return in;
}

iLittleEndByteStream& operator>>(iLittleEndByteStream& in, short& v)
{
    v = static_cast<short>(GetLE<std::uint16_t>(in));
    return in;
}

iLittleEndByteStream& operator>>(iLittleEndByteStream& in, unsigned int& v)
{
    v = GetLE<std::uint32_t>(in);
    return in;
}

iLittleEndByteStream& operator>>(iLittleEndByteStream& in, int& v)
{
    v = static_cast<int>(GetLE<std::uint32_t>(in));
    return in;
}

iLittleEndByteStream& operator>>(iLittleEndByteStream& in, std::string& v)
{
    // A source that knows its length stops the text there, whether or not its own
    // reads would fail past the end.
    unsigned long long const length = in.Length();
    std::string text;
    for (;;) {
        // A length of 0 turns this check off and leaves the end of the data to Get.
        if (length != 0 && in.CurPos() >= length)
            throw eof_error();
        unsigned char const c = in.Get();
        if (c == 0)
            break;
        text.push_back(static_cast<char>(c));
    }
    // Assigned only once the terminator is found, so a throw leaves v as it was.
    v = std::move(text);
    return in;
}

iLittleEndByteStream& operator>>(iLittleEndByteStream& in, float& v)
{
    v = std::bit_cast<float>(GetLE<std::uint32_t>(in));
    return in;
}

iLittleEndByteStream& operator>>(iLittleEndByteStream& in, double& v)
{
    std::uint64_t high = GetLE<std::uint32_t>(in);
    // Separate statements keep the high half read first; within one expression the order would be
    // unspecified.
    std::uint64_t low = GetLE<std::uint32_t>(in);
    v = std::bit_cast<double>(high << 32 | low);
    return in;
}
