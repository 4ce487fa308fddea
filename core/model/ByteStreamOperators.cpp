/*
 * Turns values into stream bytes and back, with readers that mirror the writers' layouts. Integers
 * pass through PutBigEndian and GetBigEndian; floating-point values become decimal text and share
 * the length-prefixed form of strings through PutText and GetText. No type tags are written, so a
 * reader must extract the same types in the same order as they were written.
 */
#include "core/model/ByteStreamOperators.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/model/byte_stream_exception.h"

namespace {

// Writes the top byte first by shifting it down to the low eight bits: 0x1234 as a 16-bit value
// goes out as 0x12 (shift 8), then 0x34 (shift 0). U must be unsigned so that the shifts bring in
// no sign bits.
template <class U>
void PutBigEndian(OByteStream& out, U v)
{
    unsigned char bytes[sizeof(U)];
    for (std::size_t i = 0; i < sizeof(U); ++i)
        bytes[i] = static_cast<unsigned char>(v >> (8 * (sizeof(U) - 1 - i)));
    out.WriteBlock(bytes, sizeof(U));
}

template <class U>
U GetBigEndian(IByteStream& in)
{
    U v = 0;
    // Each byte pushes the earlier ones up by eight bits: 0x12, then 0x34 gives 0x1200 | 0x34 =
    // 0x1234.
    for (std::size_t i = 0; i < sizeof(U); ++i)
        v = static_cast<U>((v << 8) | in.Get());
    return v;
}

template <class T>
IByteStream& ReadSigned(IByteStream& in, T& v)
{
    using U = std::make_unsigned_t<T>;
    // Assembled unsigned and converted last, so the bytes FF FE read as a short give 0xFFFE, that
    // is -2.
    v = static_cast<T>(GetBigEndian<U>(in));
    return in;
}

void PutText(OByteStream& out, char const* data, std::size_t size)
{
    // The prefix holds 16 bits: without this check 65536 would be written as length 0, and a
    // reader would take the text's bytes for the next values.
    if (size > 0xFFFF)
        throw byte_stream_exception();
    PutBigEndian(out, static_cast<unsigned short>(size));
    out.WriteBlock(reinterpret_cast<unsigned char const*>(data), static_cast<unsigned int>(size));
}

std::string GetText(IByteStream& in)
{
    unsigned short n = GetBigEndian<unsigned short>(in);
    std::string text(n, '\0');
    if (n > 0)
        in.ReadBlock(reinterpret_cast<unsigned char*>(text.data()), n);
    return text;
}

bool IsClassicSpace(char c)
{
    // A fixed set, unlike isspace, so the process locale cannot change what is skipped.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading white space skipped, trailing characters ignored, no number gives 0;
// out of range saturates like the C library's conversion.
template <class T>
T ParseDecimal(std::string const& text)
{
    char const* p = text.data();
    char const* end = p + text.size();
    while (p != end && IsClassicSpace(*p))
        ++p;
    // from_chars accepts a minus but no plus, so the plus is stepped over here; "+-5" must then be
    // refused, or it would parse as -5.
    if (p != end && *p == '+') {
        ++p;
        if (p != end && *p == '-')
            return 0;
    }
    T value = 0;
    auto [ptr, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec == std::errc())
        return value;
    if (ec != std::errc::result_out_of_range)
        return 0;
    // A range error leaves value unset and does not tell too large from too small. The wider type
    // can: where it has the range, "1e400" parsed for a double exceeds the maximum and gives
    // infinity, while "1e-400" does not and gives zero.
    long double wide = 0;
    auto [wptr, wec] = std::from_chars(p, end, wide, std::chars_format::general);
    (void)wptr;
    bool negative = *p == '-';
    if (wec == std::errc()) {
        if (std::fabs(wide) > static_cast<long double>(std::numeric_limits<T>::max()))
            return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return negative ? -T(0) : T(0);
    }
    // Beyond even the wide range: the sign of the exponent tells which way.
    for (char const* q = p; q != ptr && q != end; ++q)
        if ((*q == 'e' || *q == 'E') && q + 1 != end && q[1] == '-')
            return negative ? -T(0) : T(0);
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
}

} // namespace

std::string DecimalText(double value)
{
    char buffer[128];
    // General notation drops trailing zeros, so 0.5 gives "0.5"; 36 digits are more than the 17
    // that bring a double back exactly.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 36);
    if (ec != std::errc())
        throw byte_stream_exception();
    return std::string(buffer, ptr);
}

OByteStream& operator<<(OByteStream& out, bool const& v)
{
    out.Put(v ? 1 : 0);
    return out;
}
OByteStream& operator<<(OByteStream& out, char const& v)
{
    out.Put(static_cast<unsigned char>(v));
    return out;
}
OByteStream& operator<<(OByteStream& out, signed char const& v)
{
    out.Put(static_cast<unsigned char>(v));
    return out;
}
OByteStream& operator<<(OByteStream& out, unsigned char const& v)
{
    out.Put(v);
    return out;
}
OByteStream& operator<<(OByteStream& out, short const& v)
{
    PutBigEndian(out, static_cast<unsigned short>(v));
    return out;
}
OByteStream& operator<<(OByteStream& out, unsigned short const& v)
{
    PutBigEndian(out, v);
    return out;
}
OByteStream& operator<<(OByteStream& out, int const& v)
{
    PutBigEndian(out, static_cast<unsigned int>(v));
    return out;
}
OByteStream& operator<<(OByteStream& out, unsigned int const& v)
{
    PutBigEndian(out, v);
    return out;
}
OByteStream& operator<<(OByteStream& out, long long const& v)
{
    PutBigEndian(out, static_cast<unsigned long long>(v));
    return out;
}
OByteStream& operator<<(OByteStream& out, unsigned long long const& v)
{
    PutBigEndian(out, v);
    return out;
}
OByteStream& operator<<(OByteStream& out, double const& v)
{
    // 0.5 goes out as five bytes: the length 00 03, then the characters "0.5".
    std::string text = DecimalText(v);
    PutText(out, text.data(), text.size());
    return out;
}
OByteStream& operator<<(OByteStream& out, constDoubleAsText const& v)
{
    return out << *v.value;
}
OByteStream& operator<<(OByteStream& out, constFloatAsText const& v)
{
    return out << static_cast<double>(*v.value);
}
OByteStream& operator<<(OByteStream& out, doubleAsText const& v)
{
    return out << *v.value;
}
OByteStream& operator<<(OByteStream& out, floatAsText const& v)
{
    return out << static_cast<double>(*v.value);
}
OByteStream& operator<<(OByteStream& out, std::string const& v)
{
    PutText(out, v.data(), v.size());
    return out;
}
OByteStream& operator<<(OByteStream& out, char const* v)
{
    PutText(out, v, std::char_traits<char>::length(v));
    return out;
}

IByteStream& operator>>(IByteStream& in, bool& v)
{
    v = in.Get() != 0;
    return in;
}
IByteStream& operator>>(IByteStream& in, char& v)
{
    v = static_cast<char>(in.Get());
    return in;
}
IByteStream& operator>>(IByteStream& in, signed char& v)
{
    v = static_cast<signed char>(in.Get());
    return in;
}
IByteStream& operator>>(IByteStream& in, unsigned char& v)
{
    v = in.Get();
    return in;
}
IByteStream& operator>>(IByteStream& in, short& v)
{
    return ReadSigned(in, v);
}
IByteStream& operator>>(IByteStream& in, unsigned short& v)
{
    v = GetBigEndian<unsigned short>(in);
    return in;
}
IByteStream& operator>>(IByteStream& in, int& v)
{
    return ReadSigned(in, v);
}
IByteStream& operator>>(IByteStream& in, unsigned int& v)
{
    v = GetBigEndian<unsigned int>(in);
    return in;
}
IByteStream& operator>>(IByteStream& in, long long& v)
{
    return ReadSigned(in, v);
}
IByteStream& operator>>(IByteStream& in, unsigned long long& v)
{
    v = GetBigEndian<unsigned long long>(in);
    return in;
}
IByteStream& operator>>(IByteStream& in, double& v)
{
    v = ParseDecimal<double>(GetText(in));
    return in;
}
IByteStream& operator>>(IByteStream& in, doubleAsText const& v)
{
    return in >> *v.value;
}
// Parsed straight to float rather than through double, so the decimal is rounded only once and
// float's own limits decide between a number, infinity and zero.
IByteStream& operator>>(IByteStream& in, floatAsText const& v)
{
    *v.value = ParseDecimal<float>(GetText(in));
    return in;
}
IByteStream& operator>>(IByteStream& in, std::string& v)
{
    v = GetText(in);
    return in;
}

OByteStream& operator<<(OByteStream& out, IByteStream& in)
{
    unsigned long long length = in.Length();
    if (length != 0) {
        for (unsigned long long i = 0; i < length; ++i)
            out.Put(in.Get());
        return out;
    }
    // Here the end of the input is the normal way out, so eof_error is swallowed; in the counted
    // copy above it reaches the caller.
    try {
        for (;;)
            out.Put(in.Get());
    } catch (eof_error const&) {}
    return out;
}
