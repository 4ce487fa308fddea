/*
 * Measures strings, hashes byte keys to an index, and packs and unpacks bytes with the PackBits
 * run-length scheme. PackBytes finds runs and feeds a Packer, which gathers the other bytes into
 * literal packets; UnpackBytes reads both kinds back.
 */
#include "framework/foundation/ByteUtilities.h"

#include <cstring>

namespace Kalvex {

unsigned int SymbolLength(const char* text)
{
    return text ? static_cast<unsigned int>(std::strlen(text)) : 0;
}

// Reads the key as one big-endian number and keeps the remainder at each step: bytes 1, 2 with
// modulus 100 give 1, then 258 % 100 = 58.
unsigned int HashIndex(const void* key, unsigned int length, unsigned int modulus)
{
    if (!key || length == 0 || modulus == 0)
        return 0;
    const unsigned char* p = static_cast<const unsigned char*>(key);
    unsigned int h = 0;
    for (unsigned int i = 0; i < length; ++i)
        h = ((h << 8) | p[i]) % modulus;
    return h;
}

namespace {
class Packer {
public:
    explicit Packer(unsigned char* out) : out_(out) {}

    void Literal(unsigned char b)
    {
        pending_[count_++] = b;
        // 128 is both the size of the buffer and the longest literal packet a header can express.
        if (count_ == 128)
            FlushLiterals();
    }

    void FlushLiterals()
    {
        // A lone pair takes two bytes as a run but three as literals.
        if (count_ == 2 && pending_[0] == pending_[1]) {
            Run(pending_[0], 2);
        } else if (count_ > 0) {
            out_[written_++] = static_cast<unsigned char>(count_ - 1);
            std::memcpy(out_ + written_, pending_, count_);
            written_ += count_;
        }
        count_ = 0;
    }

    void Run(unsigned char b, unsigned int length)
    {
        // Lengths 2 to 128 give headers 255 to 129, clear of the literal headers 0 to 127.
        out_[written_++] = static_cast<unsigned char>(257 - length);
        out_[written_++] = b;
    }

    unsigned int Written() const { return written_; }

private:
    unsigned char* out_;
    unsigned char pending_[128];
    unsigned int count_ = 0;
    unsigned int written_ = 0;
};
} // namespace

// Five bytes A A A B C become 254 A 1 B C. Nothing checks the room in destination, which may need
// one byte more per started 128 input bytes.
unsigned int PackBytes(const void* source, void* destination, unsigned int length)
{
    const unsigned char* in = static_cast<const unsigned char*>(source);
    Packer packer(static_cast<unsigned char*>(destination));
    unsigned int i = 0;
    while (i < length) {
        unsigned int run = 1;
        while (i + run < length && run < 128 && in[i + run] == in[i])
            ++run;
        // Literals still waiting precede the run, so they must be written first.
        if (run >= 3) {
            packer.FlushLiterals();
            packer.Run(in[i], run);
        } else {
            for (unsigned int k = 0; k < run; ++k)
                packer.Literal(in[i + k]);
        }
        i += run;
    }
    packer.FlushLiterals();
    return packer.Written();
}

unsigned int UnpackBytes(const void* source, unsigned int sourceLength, void* destination, unsigned int length,
                         unsigned int* produced)
{
    const unsigned char* in = static_cast<const unsigned char*>(source);
    unsigned char* out = static_cast<unsigned char*>(destination);
    unsigned int read = 0;
    unsigned int written = 0;
    while (written < length && read < sourceLength) {
        unsigned int header = in[read++];
        if (header < 128) {
            unsigned int n = header + 1;
            if (n > sourceLength - read)
                n = sourceLength - read; // a cut-off literal packet
            // Output stops at length, yet the packet counts as read in full: five literals with
            // room for three consume six source bytes, header included.
            unsigned int keep = n < length - written ? n : length - written;
            std::memcpy(out + written, in + read, keep);
            written += keep;
            // Header 128 matches neither branch and is skipped.
            read += n;
        } else if (header > 128) {
            if (read >= sourceLength)
                break;
            unsigned int n = 257 - header;
            unsigned int keep = n < length - written ? n : length - written;
            std::memset(out + written, in[read++], keep);
            written += keep;
        }
    }
    if (produced)
        *produced = written;
    return read;
}

unsigned int UnpackBytes(const void* source, void* destination, unsigned int length, unsigned int sourceLength)
{
    return UnpackBytes(source, sourceLength, destination, length, nullptr);
}

} // namespace Kalvex
