#include "core/model/IBufferedByteStream.h"

#include <algorithm>
#include <cstring>

#include "core/model/byte_stream_exception.h"

IBufferedByteStream::IBufferedByteStream(IByteStream& source, unsigned int bufferSize, unsigned int blockSize)
    : mSource(source), mBufferSize(bufferSize), mBlockSize(blockSize), mLength(source.Length())
{
    if (blockSize < 1 || blockSize > bufferSize)
        throw byte_stream_exception();
    mBuffer = std::make_unique<unsigned char[]>(bufferSize);
}

IBufferedByteStream::~IBufferedByteStream() = default;

unsigned char IBufferedByteStream::Get()
{
    if (mPosition >= mLength)
        throw eof_error();
    ReloadBufferIfNeeded(mPosition, 1);
    unsigned char byte = mBuffer[mPosition - mBufferStart];
    ++mPosition;
    return byte;
}

void IBufferedByteStream::ReadBlock(unsigned char* data, unsigned int count)
{
    if (mPosition > mLength || count > mLength - mPosition)
        throw eof_error();
    if (count == 0)
        return;
    if (count <= mBufferSize - mBlockSize) {
        ReloadBufferIfNeeded(mPosition, count);
        std::memcpy(data, mBuffer.get() + (mPosition - mBufferStart), count);
    } else {
        mSource.CurPos(mPosition);
        mSource.ReadBlock(data, count);
    }
    mPosition += count;
}

unsigned long long IBufferedByteStream::CurPos() const
{
    return mPosition;
}

void IBufferedByteStream::CurPos(unsigned long long position)
{
    if (position > mLength)
        throw eof_error();
    mPosition = position;
}

unsigned long long IBufferedByteStream::Length() const
{
    return mSource.Length();
}

void IBufferedByteStream::ReloadBufferIfNeeded(unsigned long long position, unsigned int count)
{
    if (mBufferStart <= position && position + count <= mBufferStart + mBufferFill)
        return;
    if (count > mBufferSize)
        throw byte_stream_exception();
    if (position >= mLength || count > mLength - position)
        throw eof_error();

    unsigned long long aligned = position / mBlockSize * mBlockSize;
    unsigned long long start = aligned;
    // Keep one block before the request when the buffer still reaches its end.
    if (aligned > mBlockSize
        && static_cast<long long>(aligned) - static_cast<long long>(position + mBlockSize)
                + static_cast<long long>(mBufferSize)
            > static_cast<long long>(count))
        start = aligned - mBlockSize;
    unsigned int fill = static_cast<unsigned int>(std::min<unsigned long long>(mLength - start, mBufferSize));

    unsigned long long oldStart = mBufferStart;
    unsigned long long oldEnd = mBufferStart + mBufferFill;
    unsigned long long end = start + fill;
    // Until the loads are done the buffer holds nothing trustworthy.
    mBufferFill = 0;

    unsigned char* buffer = mBuffer.get();
    unsigned long long keepFrom = std::max(start, oldStart);
    unsigned long long keepTo = std::min(end, oldEnd);
    auto load = [&](unsigned long long from, unsigned long long to) {
        if (to <= from)
            return;
        mSource.CurPos(from);
        mSource.ReadBlock(buffer + (from - start), static_cast<unsigned int>(to - from));
    };
    if (keepFrom < keepTo) {
        std::memmove(buffer + (keepFrom - start), buffer + (keepFrom - oldStart), keepTo - keepFrom);
        load(start, keepFrom);
        load(keepTo, end);
    } else {
        load(start, end);
    }
    mBufferStart = start;
    mBufferFill = fill;
}
