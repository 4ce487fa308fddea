#pragma once
// Little-endian typed writes for the 3DS writer. The plain OByteStream operators
// are big-endian; wrapping a stream in oLittleEndByteStream selects these.

#include <string>

#include "core/model/OByteStream.h"

// Forwards every operation to the target unchanged; owns nothing, so
// destroying it neither flushes nor destroys the target.
class oLittleEndByteStream : public OByteStream {
public:
    explicit oLittleEndByteStream(OByteStream& target) : target_(target) {}

    void Put(unsigned char byte) override { target_.Put(byte); }
    void WriteBlock(unsigned char const* data, unsigned int count) override { target_.WriteBlock(data, count); }
    unsigned long long CurPos() const override { return target_.CurPos(); }
    void CurPos(unsigned long long position) override { target_.CurPos(position); }

private:
    OByteStream& target_;
};

// Integers least significant byte first; float as its IEEE-754 bits the same
// way; double as two 32-bit words, the high-order word first, each least
// significant byte first; a string as its bytes and one NUL.
oLittleEndByteStream& operator<<(oLittleEndByteStream& out, unsigned char const& v);
oLittleEndByteStream& operator<<(oLittleEndByteStream& out, signed char const& v);
oLittleEndByteStream& operator<<(oLittleEndByteStream& out, unsigned short const& v);
oLittleEndByteStream& operator<<(oLittleEndByteStream& out, short const& v);
oLittleEndByteStream& operator<<(oLittleEndByteStream& out, unsigned int const& v);
oLittleEndByteStream& operator<<(oLittleEndByteStream& out, int const& v);
oLittleEndByteStream& operator<<(oLittleEndByteStream& out, std::string const& v);
oLittleEndByteStream& operator<<(oLittleEndByteStream& out, float const& v);
oLittleEndByteStream& operator<<(oLittleEndByteStream& out, double const& v);
// A literal would otherwise reach the big-endian, length-prefixed text form.
oLittleEndByteStream& operator<<(oLittleEndByteStream& out, char const* v) = delete;
