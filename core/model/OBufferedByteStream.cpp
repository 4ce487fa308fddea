/*
 * Collects writes in one contiguous window of the target that begins at bufferStart_, while
 * position_ tells where the next byte goes and stays within the window or at its end as long as
 * anything is buffered.
 */
#include "core/model/OBufferedByteStream.h"

#include <algorithm>
#include <cstring>

#include "core/model/byte_stream_exception.h"

OBufferedByteStream::OBufferedByteStream(OByteStream& target, unsigned int bufferSize, unsigned int blockSize)
    : target_(target), bufferSize_(bufferSize), blockSize_(blockSize)
{
    if (bufferSize < 1)
        throw byte_stream_exception();
    buffer_ = std::make_unique<unsigned char[]>(bufferSize);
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
    // With 8 bytes of buffer starting at 100, writing 3 at 106 would span 9, so the old bytes go
    // out first.
    if (bufferFill_ > 0 && position_ + count - bufferStart_ > bufferSize_)
        Flush();
    if (count <= bufferSize_) {
        if (bufferFill_ == 0)
            bufferStart_ = position_;
        std::memcpy(buffer_.get() + (position_ - bufferStart_), data, count);
        position_ += count;
        // Patching must not shorten the fill: with 10 bytes buffered, 4 written at offset 2 end at
        // 6 and the fill stays 10.
        bufferFill_ = static_cast<unsigned int>(std::max<unsigned long long>(bufferFill_, position_ - bufferStart_));
    } else {
        // Nothing is buffered here, since a block this large has triggered the flush above.
        target_.CurPos(position_);
        target_.WriteBlock(data, count);
        position_ += count;
    }
}

unsigned long long OBufferedByteStream::CurPos() const
{
    return position_;
}

void OBufferedByteStream::CurPos(unsigned long long position)
{
    bool inBuffer = bufferFill_ > 0 && position >= bufferStart_ && position <= bufferStart_ + bufferFill_;
    if (!inBuffer)
        Flush();
    position_ = position;
}

void OBufferedByteStream::Flush()
{
    if (bufferFill_ == 0)
        return;
    target_.CurPos(bufferStart_);
    target_.WriteBlock(buffer_.get(), bufferFill_);
    // Reset only after the write returned, so the bytes stay buffered if the target throws.
    bufferFill_ = 0;
}
