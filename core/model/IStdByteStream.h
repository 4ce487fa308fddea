#pragma once
// Input byte stream over a standard character stream.

#include <istream>

#include "core/model/IByteStream.h"

class IStdByteStream : public IByteStream {
public:
    // The stream must outlive this object.
    explicit IStdByteStream(std::istream& stream);

    // At the end of the data: eof_error.
    unsigned char Get() override;
    void ReadBlock(unsigned char* data, unsigned int count) override;
    unsigned long long CurPos() const override;
    // A failed seek throws byte_stream_exception.
    void CurPos(unsigned long long position) override;
    // 0 when the stream cannot seek.
    unsigned long long Length() const override;

private:
    std::istream& stream_;
};
