#pragma once
// Byte streams over memory for tests: an input over a byte vector and an output
// that records every byte and every call it receives.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/model/IByteStream.h"
#include "core/model/OByteStream.h"
#include "core/model/byte_stream_exception.h"

namespace support {

class MemoryInStream : public IByteStream {
public:
    // knowsLength false: Length() answers 0, as a stream of unknown length does.
    explicit MemoryInStream(std::vector<unsigned char> data, bool knowsLength = true)
        : data_(std::move(data)), knowsLength_(knowsLength)
    {}

    unsigned char Get() override
    {
        if (pos_ >= data_.size())
            throw eof_error();
        ++gets;
        return data_[pos_++];
    }
    void ReadBlock(unsigned char* data, unsigned int count) override
    {
        if (pos_ > data_.size() || count > data_.size() - pos_)
            throw eof_error();
        ++blockReads;
        bytesRead += count;
        if (count > 0)
            std::memcpy(data, data_.data() + pos_, count);
        pos_ += count;
    }
    unsigned long long CurPos() const override { return pos_; }
    void CurPos(unsigned long long position) override
    {
        if (position > data_.size())
            throw eof_error();
        pos_ = static_cast<std::size_t>(position);
    }
    unsigned long long Length() const override { return knowsLength_ ? data_.size() : 0; }

    int gets = 0;
    int blockReads = 0;
    unsigned long long bytesRead = 0;

private:
    std::vector<unsigned char> data_;
    bool knowsLength_;
    std::size_t pos_ = 0;
};

class MemoryOutStream : public OByteStream {
public:
    void Put(unsigned char byte) override
    {
        Write(&byte, 1);
        ++puts;
    }
    void WriteBlock(unsigned char const* data, unsigned int count) override
    {
        Write(data, count);
        blockSizes.push_back(count);
    }
    unsigned long long CurPos() const override { return pos_; }
    void CurPos(unsigned long long position) override { pos_ = static_cast<std::size_t>(position); }

    std::vector<unsigned char> bytes;
    std::vector<unsigned int> blockSizes; // one entry per WriteBlock call
    int puts = 0;
    bool failWrites = false; // every write throws byte_stream_exception
    // A write that would take the stream past this many bytes throws instead.
    std::size_t failPast = static_cast<std::size_t>(-1);

private:
    void Write(unsigned char const* data, unsigned int count)
    {
        if (failWrites || count > failPast || pos_ > failPast - count)
            throw byte_stream_exception();
        if (bytes.size() < pos_ + count)
            bytes.resize(pos_ + count);
        std::copy(data, data + count, bytes.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ += count;
    }
    std::size_t pos_ = 0;
};

} // namespace support
