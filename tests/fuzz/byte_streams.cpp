// Reads arbitrary bytes through the buffered input stream and the typed
// operators: every read must either return the source's bytes or throw one of
// the byte-stream exceptions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/model/ByteStreamOperators.h"
#include "core/model/IBufferedByteStream.h"
#include "core/model/byte_stream_exception.h"
#include "support/MemoryByteStreams.h"

// Exercises a buffered byte stream over an in-memory source. Three header bytes set the buffer
// size, the block size and how many of the following bytes act as operations; what remains becomes
// the source's content. Each operation byte picks a read or a seek by its remainder modulo 6.
// Bytes returned by single and block reads are compared with the content at the position noted
// beforehand, and a mismatch aborts.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 3)
        return 0;
    // Both sizes stay at least 1 and the block never exceeds the buffer: header bytes 130 and 7
    // give a buffer of 3 and a block of 2.
    unsigned bufferSize = 1 + data[0] % 64;
    unsigned blockSize = 1 + data[1] % bufferSize;
    unsigned split = data[2];
    data += 3;
    size -= 3;
    // The first part drives the reads, the rest is the stream's content.
    size_t opsSize = std::min<size_t>(split, size);
    std::vector<unsigned char> content(data + opsSize, data + size);
    support::MemoryInStream source(content);
    IBufferedByteStream in(source, bufferSize, blockSize);
    for (size_t i = 0; i < opsSize; ++i) {
        unsigned op = data[i];
        // The handler sits inside the loop, so a refused read ends only its own operation and the
        // next one meets the stream as that failure left it.
        try {
            switch (op % 6) {
            case 0: {
                unsigned long long pos = in.CurPos();
                unsigned char b = in.Get();
                // A byte returned from beyond the content makes at() throw std::out_of_range,
                // which the handler below does not name.
                if (b != content.at(pos))
                    std::abort();
                break;
            }
            case 1: {
                unsigned long long pos = in.CurPos();
                unsigned count = op / 6;
                std::vector<unsigned char> got(count);
                in.ReadBlock(got.data(), count);
                if (count && std::memcmp(got.data(), content.data() + pos, count) != 0)
                    std::abort();
                break;
            }
            case 2:
                // The modulus reaches one past the end position: with 10 bytes of content the
                // target lies between 0 and 11.
                in.CurPos(content.empty() ? 0 : (op * 131u) % (content.size() + 2));
                break;
            case 3: {
                std::string s;
                in >> s;
                break;
            }
            case 4: {
                double d;
                in >> d;
                float f;
                in >> floatAsText(&f);
                break;
            }
            case 5: {
                long long v;
                in >> v;
                short s;
                in >> s;
                break;
            }
            }
        } catch (byte_stream_exception const&) {}
    }
    return 0;
}
