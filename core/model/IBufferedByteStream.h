#pragma once
// Reads another input stream through a buffer that loads whole blocks and keeps
// one block of look-behind, so that byte-at-a-time readers cost block reads.

#include <memory>

#include "core/model/IByteStream.h"

class IBufferedByteStream : public IByteStream {
public:
    // blockSize must lie in 1 .. bufferSize (byte_stream_exception otherwise).
    // The source must outlive this stream; its length is taken now.
    IBufferedByteStream(IByteStream& source, unsigned int bufferSize, unsigned int blockSize);
    ~IBufferedByteStream() override;

    // Past the end: eof_error.
    unsigned char Get() override;
    void ReadBlock(unsigned char* data, unsigned int count) override;
    unsigned long long CurPos() const override;
    // The length itself is a valid position; beyond it: eof_error.
    void CurPos(unsigned long long position) override;
    unsigned long long Length() const override;

    virtual void ReloadBufferIfNeeded(unsigned long long position, unsigned int count);

private:
    IByteStream& source_;
    unsigned long long position_ = 0;
    std::unique_ptr<unsigned char[]> buffer_;
    unsigned int bufferSize_;
    unsigned int blockSize_;
    unsigned long long bufferStart_ = 0;
    unsigned int bufferFill_ = 0;
    unsigned long long length_;
};
