#pragma once
// Output byte stream over a standard character stream.

#include <ostream>

#include "core/model/OByteStream.h"

class OStdByteStream : public OByteStream {
public:
    // The stream must outlive this object.
    explicit OStdByteStream(std::ostream& stream);

    // A failed write or seek throws byte_stream_exception.
    void Put(unsigned char byte) override;
    void WriteBlock(unsigned char const* data, unsigned int count) override;
    unsigned long long CurPos() const override;
    void CurPos(unsigned long long position) override;

private:
    std::ostream& stream_;
};
