/*
 * Declares output at a movable position, where a subclass must supply Put and both CurPos
 * overloads but may keep the default WriteBlock.
 */
#pragma once
// Abstract binary output: bytes, blocks and a position.

#include "core/model/ByteStream_base.h"

class OByteStream : public ByteStream_base {
public:
    OByteStream() = default;
    ~OByteStream() override;

    virtual void Put(unsigned char byte) = 0;
    virtual void WriteBlock(unsigned char const* data, unsigned int count);
    virtual unsigned long long CurPos() const = 0;
    virtual void CurPos(unsigned long long position) = 0;
};
