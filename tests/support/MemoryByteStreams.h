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
        : mData(std::move(data)), mKnowsLength(knowsLength)
    {}

    unsigned char Get() override
    {
        if (mPos >= mData.size())
            throw eof_error();
        ++gets;
        return mData[mPos++];
    }
    void ReadBlock(unsigned char* data, unsigned int count) override
    {
        if (mPos > mData.size() || count > mData.size() - mPos)
            throw eof_error();
        ++blockReads;
        bytesRead += count;
        if (count > 0)
            std::memcpy(data, mData.data() + mPos, count);
        mPos += count;
    }
    unsigned long long CurPos() const override { return mPos; }
    void CurPos(unsigned long long position) override
    {
        if (position > mData.size())
            throw eof_error();
        mPos = static_cast<std::size_t>(position);
    }
    unsigned long long Length() const override { return mKnowsLength ? mData.size() : 0; }

    int gets = 0;
    int blockReads = 0;
    unsigned long long bytesRead = 0;

private:
    std::vector<unsigned char> mData;
    bool mKnowsLength;
    std::size_t mPos = 0;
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
    unsigned long long CurPos() const override { return mPos; }
    void CurPos(unsigned long long position) override { mPos = static_cast<std::size_t>(position); }

    std::vector<unsigned char> bytes;
    std::vector<unsigned int> blockSizes; // one entry per WriteBlock call
    int puts = 0;
    bool failWrites = false; // every write throws byte_stream_exception

private:
    void Write(unsigned char const* data, unsigned int count)
    {
        if (failWrites)
            throw byte_stream_exception();
        if (bytes.size() < mPos + count)
            bytes.resize(mPos + count);
        std::copy(data, data + count, bytes.begin() + static_cast<std::ptrdiff_t>(mPos));
        mPos += count;
    }
    std::size_t mPos = 0;
};

} // namespace support
