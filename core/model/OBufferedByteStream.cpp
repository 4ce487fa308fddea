#include "core/model/OBufferedByteStream.h"

#include <algorithm>
#include <cstring>

#include "core/model/byte_stream_exception.h"

OBufferedByteStream::OBufferedByteStream(OByteStream& target, unsigned int bufferSize, unsigned int blockSize)
    : mTarget(target), mBufferSize(bufferSize), mBlockSize(blockSize)
{
    if (bufferSize < 1)
        throw byte_stream_exception();
    mBuffer = std::make_unique<unsigned char[]>(bufferSize);
}

OBufferedByteStream::~OBufferedByteStream()
{
    try {
        Flush();
    } catch (...) {
        // Last resort only: a destructor cannot report the failure.
    }
}

void OBufferedByteStream::Put(unsigned char byte)
{
    WriteBlock(&byte, 1);
}

void OBufferedByteStream::WriteBlock(unsigned char const* data, unsigned int count)
{
    if (mBufferFill > 0 && mPosition + count - mBufferStart > mBufferSize)
        Flush();
    if (count <= mBufferSize) {
        if (mBufferFill == 0)
            mBufferStart = mPosition;
        std::memcpy(mBuffer.get() + (mPosition - mBufferStart), data, count);
        mPosition += count;
        mBufferFill = static_cast<unsigned int>(std::max<unsigned long long>(mBufferFill, mPosition - mBufferStart));
    } else {
        mTarget.CurPos(mPosition);
        mTarget.WriteBlock(data, count);
        mPosition += count;
    }
}

unsigned long long OBufferedByteStream::CurPos() const
{
    return mPosition;
}

void OBufferedByteStream::CurPos(unsigned long long position)
{
    bool inBuffer = mBufferFill > 0 && position >= mBufferStart && position <= mBufferStart + mBufferFill;
    if (!inBuffer)
        Flush();
    mPosition = position;
}

void OBufferedByteStream::Flush()
{
    if (mBufferFill == 0)
        return;
    mTarget.CurPos(mBufferStart);
    mTarget.WriteBlock(mBuffer.get(), mBufferFill);
    mBufferFill = 0;
}
