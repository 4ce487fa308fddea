#pragma once
// Abstract binary input: bytes, blocks, a position and, when known, a length.

#include "core/model/ByteStream_base.h"

class IByteStream : public ByteStream_base {
public:
    IByteStream() = default;
    ~IByteStream() override;

    virtual unsigned char Get() = 0;
    virtual void ReadBlock(unsigned char* data, unsigned int count);
    virtual unsigned long long CurPos() const = 0;
    virtual void CurPos(unsigned long long position) = 0;
    // 0 means that the stream does not know its length.
    virtual unsigned long long Length() const;
};
