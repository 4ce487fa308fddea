#pragma once
// Typed big-endian reads and writes on byte streams. Integers are written most
// significant byte first; texts and floating-point values as an unsigned 16-bit
// length and that many bytes (a floating-point value as its decimal text).

#include <string>

#include "core/model/IByteStream.h"
#include "core/model/OByteStream.h"

// Select the decimal text form for a float or double held elsewhere.
struct floatAsText {
    explicit floatAsText(float* v) : value(v) {}
    float* value;
};
struct doubleAsText {
    explicit doubleAsText(double* v) : value(v) {}
    double* value;
};
struct constFloatAsText {
    explicit constFloatAsText(float const* v) : value(v) {}
    float const* value;
};
struct constDoubleAsText {
    explicit constDoubleAsText(double const* v) : value(v) {}
    double const* value;
};

OByteStream& operator<<(OByteStream& out, bool const& v);
OByteStream& operator<<(OByteStream& out, char const& v);
OByteStream& operator<<(OByteStream& out, signed char const& v);
OByteStream& operator<<(OByteStream& out, unsigned char const& v);
OByteStream& operator<<(OByteStream& out, short const& v);
OByteStream& operator<<(OByteStream& out, unsigned short const& v);
OByteStream& operator<<(OByteStream& out, int const& v);
OByteStream& operator<<(OByteStream& out, unsigned int const& v);
OByteStream& operator<<(OByteStream& out, long long const& v);
OByteStream& operator<<(OByteStream& out, unsigned long long const& v);
OByteStream& operator<<(OByteStream& out, double const& v);
OByteStream& operator<<(OByteStream& out, constDoubleAsText const& v);
OByteStream& operator<<(OByteStream& out, constFloatAsText const& v);
OByteStream& operator<<(OByteStream& out, doubleAsText const& v);
OByteStream& operator<<(OByteStream& out, floatAsText const& v);
// A text longer than 65535 bytes throws byte_stream_exception before anything
// is written.
OByteStream& operator<<(OByteStream& out, std::string const& v);
// Without it a string literal would pick the bool overload.
OByteStream& operator<<(OByteStream& out, char const* v);

// A read that hits the end throws from the byte where it happened; the target
// may then hold part of the value.
IByteStream& operator>>(IByteStream& in, bool& v);
IByteStream& operator>>(IByteStream& in, char& v);
IByteStream& operator>>(IByteStream& in, signed char& v);
IByteStream& operator>>(IByteStream& in, unsigned char& v);
IByteStream& operator>>(IByteStream& in, short& v);
IByteStream& operator>>(IByteStream& in, unsigned short& v);
IByteStream& operator>>(IByteStream& in, int& v);
IByteStream& operator>>(IByteStream& in, unsigned int& v);
IByteStream& operator>>(IByteStream& in, long long& v);
IByteStream& operator>>(IByteStream& in, unsigned long long& v);
IByteStream& operator>>(IByteStream& in, double& v);
IByteStream& operator>>(IByteStream& in, doubleAsText const& v);
IByteStream& operator>>(IByteStream& in, floatAsText const& v);
IByteStream& operator>>(IByteStream& in, std::string& v);

// Copies the input into the output: exactly Length() bytes when the input knows
// its length, otherwise until eof_error ends the copy.
OByteStream& operator<<(OByteStream& out, IByteStream& in);

// The decimal text of a floating-point value as the streams write it: 36
// significant digits, general notation, classic locale.
std::string DecimalText(double value);
