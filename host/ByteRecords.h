#pragma once
// The host's own binary files (the sidecar, the state file, a commit's records):
// little-endian, a magic first, then values and lengths, each checked against what is
// left of the bytes.
#include <limits.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "host/HostFailure.h"

namespace Host {

// A name of one entry in a folder, never a path: what the files name their files by.
inline bool IsPlainName(const std::string& name)
{
    return !name.empty() && name.size() <= NAME_MAX && name != "." && name != ".."
        && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

inline void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

inline void PutU64(std::string& out, std::uint64_t v)
{
    PutU32(out, std::uint32_t(v & 0xFFFFFFFFu));
    PutU32(out, std::uint32_t(v >> 32));
}

// Reads the values in turn; whatever does not fit, and Fail, throw HostFailure
// naming `what`.
class ByteReader {
public:
    ByteReader(const std::string& bytes, const char* what) : bytes_(bytes), what_(what) {}
    void Magic(const char (&magic)[8])
    {
        if (bytes_.size() < 8 || std::memcmp(bytes_.data(), magic, 8) != 0)
            Fail("not a file of this kind");
        at_ = 8;
    }
    std::uint32_t U32()
    {
        Need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(bytes_[at_ + std::size_t(i)])) << (8 * i);
        at_ += 4;
        return v;
    }
    std::uint64_t U64()
    {
        const std::uint64_t low = U32();
        return low | (std::uint64_t(U32()) << 32);
    }
    std::uint8_t U8()
    {
        Need(1);
        return std::uint8_t(bytes_[at_++]);
    }
    std::string Bytes(std::uint32_t n)
    {
        Need(n);
        std::string s = bytes_.substr(at_, n);
        at_ += n;
        return s;
    }
    void End()
    {
        if (at_ != bytes_.size())
            Fail("bytes after the end of the data");
    }
    [[noreturn]] void Fail(const std::string& why) { throw HostFailure(std::string(what_) + ": " + why); }
    // Whether a read failed for want of bytes: the data was cut short.
    bool Truncated() const { return truncated_; }
    // How many bytes were read so far.
    std::size_t At() const { return at_; }

private:
    void Need(std::size_t n)
    {
        if (bytes_.size() - at_ < n) {
            truncated_ = true;
            Fail("truncated at byte " + std::to_string(at_));
        }
    }
    const std::string& bytes_;
    const char* what_;
    std::size_t at_ = 0;
    bool truncated_ = false;
};

} // namespace Host
