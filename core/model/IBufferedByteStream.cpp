/*
 * Serves reads from a window of the source that starts on a block boundary and moves only when a
 * request falls outside it. Callers advance position_, which belongs to this stream; the source is
 * repositioned before each load or direct read. The length taken at construction bounds positions,
 * reads and loads.
 */
#include "core/model/IBufferedByteStream.h"

#include <algorithm>
#include <cstring>

#include "core/model/byte_stream_exception.h"

IBufferedByteStream::IBufferedByteStream(IByteStream& source, unsigned int bufferSize, unsigned int blockSize)
    : source_(source), bufferSize_(bufferSize), blockSize_(blockSize), length_(source.Length())
{
    if (blockSize < 1 || blockSize > bufferSize)
        throw byte_stream_exception();
    buffer_ = std::make_unique<unsigned char[]>(bufferSize);
}

IBufferedByteStream::~IBufferedByteStream() = default;

unsigned char IBufferedByteStream::Get()
{
    if (position_ >= length_)
        throw eof_error();
    ReloadBufferIfNeeded(position_, 1);
    unsigned char byte = buffer_[position_ - bufferStart_];
    ++position_;
    return byte;
}

void IBufferedByteStream::ReadBlock(unsigned char* data, unsigned int count)
{
    // Subtracting avoids a wrap of position_ + count, and the first test keeps the difference from
    // going below zero.
    if (position_ > length_ || count > length_ - position_)
        throw eof_error();
    if (count == 0)
        return;
    // A request can begin up to blockSize_ - 1 bytes into its block, so this bound makes it fit a
    // window that starts there. Larger requests go straight to the caller's memory and leave the
    // window as it was.
    if (count <= bufferSize_ - blockSize_) {
        ReloadBufferIfNeeded(position_, count);
        std::memcpy(data, buffer_.get() + (position_ - bufferStart_), count);
    } else {
        source_.CurPos(position_);
        source_.ReadBlock(data, count);
    }
    position_ += count;
}

unsigned long long IBufferedByteStream::CurPos() const
{
    return position_;
}

void IBufferedByteStream::CurPos(unsigned long long position)
{
    if (position > length_)
        throw eof_error();
    position_ = position;
}

unsigned long long IBufferedByteStream::Length() const
{
    return source_.Length();
}

void IBufferedByteStream::ReloadBufferIfNeeded(unsigned long long position, unsigned int count)
{
    if (bufferStart_ <= position && position + count <= bufferStart_ + bufferFill_)
        return;
    if (count > bufferSize_)
        throw byte_stream_exception();
    if (position >= length_ || count > length_ - position)
        throw eof_error();

    unsigned long long aligned = position / blockSize_ * blockSize_;
    // With blocks of 1024 and a buffer of 4096, one byte at 5000 gives aligned 4096; 4096 - 6024 +
    // 4096 = 2168 exceeds 1, so the window starts at 3072.
    unsigned long long start = aligned;
    // Keep one block before the request when the buffer still reaches its end.
    if (aligned > blockSize_
        && static_cast<long long>(aligned) - static_cast<long long>(position + blockSize_)
                + static_cast<long long>(bufferSize_)
            > static_cast<long long>(count))
        start = aligned - blockSize_;
    unsigned int fill = static_cast<unsigned int>(std::min<unsigned long long>(length_ - start, bufferSize_));

    unsigned long long oldStart = bufferStart_;
    unsigned long long oldEnd = bufferStart_ + bufferFill_;
    unsigned long long end = start + fill;
    // Until the loads are done the buffer holds nothing trustworthy.
    bufferFill_ = 0;

    unsigned char* buffer = buffer_.get();
    unsigned long long keepFrom = std::max(start, oldStart);
    unsigned long long keepTo = std::min(end, oldEnd);
    auto load = [&](unsigned long long from, unsigned long long to) {
        if (to <= from)
            return;
        source_.CurPos(from);
        source_.ReadBlock(buffer + (from - start), static_cast<unsigned int>(to - from));
    };
    // The shared part moves first, by memmove since the ranges can overlap, before the loads
    // overwrite its old place.
    if (keepFrom < keepTo) {
        std::memmove(buffer + (keepFrom - start), buffer + (keepFrom - oldStart), keepTo - keepFrom);
        load(start, keepFrom);
        load(keepTo, end);
    } else {
        load(start, end);
    }
    // Reached only when no load threw; otherwise the fill stays 0 and the next non-empty request
    // loads afresh.
    bufferStart_ = start;
    bufferFill_ = fill;
}
