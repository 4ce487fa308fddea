#pragma once
// Little-endian typed reads, the counterparts of the oLittleEndByteStream writes.

#include <string>

#include "core/model/IByteStream.h"

// Forwards every operation to the source unchanged and owns nothing.
class iLittleEndByteStream : public IByteStream {
public:
    explicit iLittleEndByteStream(IByteStream& source) : source_(source) {}

    unsigned char Get() override { return source_.Get(); }
    void ReadBlock(unsigned char* data, unsigned int count) override { source_.ReadBlock(data, count); }
    unsigned long long CurPos() const override { return source_.CurPos(); }
    void CurPos(unsigned long long position) override { source_.CurPos(position); }
    unsigned long long Length() const override { return source_.Length(); }

private:
    IByteStream& source_;
};

// Each reads what the matching write wrote. At the end of the data the
// source's failure passes through; the target may then hold part of the value.
// A string is read up to and including its NUL, which is not stored; at the end
// of a source that knows its length it is eof_error, and the string is unchanged.
iLittleEndByteStream& operator>>(iLittleEndByteStream& in, unsigned char& v);
iLittleEndByteStream& operator>>(iLittleEndByteStream& in, signed char& v);
iLittleEndByteStream& operator>>(iLittleEndByteStream& in, unsigned short& v);
iLittleEndByteStream& operator>>(iLittleEndByteStream& in, short& v);
iLittleEndByteStream& operator>>(iLittleEndByteStream& in, unsigned int& v);
iLittleEndByteStream& operator>>(iLittleEndByteStream& in, int& v);
iLittleEndByteStream& operator>>(iLittleEndByteStream& in, std::string& v);
iLittleEndByteStream& operator>>(iLittleEndByteStream& in, float& v);
iLittleEndByteStream& operator>>(iLittleEndByteStream& in, double& v);
