#pragma once
// Writes another output stream through a buffer: bytes reach the target only
// on Flush, a seek outside the buffered range, an overflowing write or
// destruction. A writer may seek back and patch bytes not yet flushed.

#include <memory>

#include "core/model/OByteStream.h"

class OBufferedByteStream : public OByteStream {
public:
    // bufferSize must be at least 1 (byte_stream_exception otherwise). The
    // target must outlive this stream.
    OBufferedByteStream(OByteStream& target, unsigned int bufferSize, unsigned int blockSize);
    // Writes what is still buffered but swallows the target's errors: call
    // Flush() first wherever a failed write must be noticed.
    ~OBufferedByteStream() override;

    void Put(unsigned char byte) override;
    void WriteBlock(unsigned char const* data, unsigned int count) override;
    unsigned long long CurPos() const override;
    void CurPos(unsigned long long position) override;

    virtual void Flush();

private:
    OByteStream& target_;
    unsigned long long position_ = 0;
    std::unique_ptr<unsigned char[]> buffer_;
    unsigned int bufferSize_;
    [[maybe_unused]] unsigned int blockSize_; // kept for symmetry with the input side
    unsigned long long bufferStart_ = 0;
    unsigned int bufferFill_ = 0;
};
