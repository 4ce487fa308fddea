#pragma once
// The framework's abstract byte stream: get, put, skip and pad, and on top of them
// typed readers and writers for every scalar width. With swap set every multi-byte
// value is byte-reversed between memory and the stream; without it values go as they
// lie in memory (little-endian here), so readers of big-endian data set swap.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "framework/foundation/CFlags.h"

namespace Kalvex {

class CBlock;
class CMemoryContainer;

class CStream {
public:
    CStream() = default;
    CStream(const CStream&) = default;
    CStream& operator=(const CStream&) = default;
    virtual ~CStream();

    virtual void Get(void* buffer, std::uint64_t size) = 0;
    virtual void Put(const void* buffer, std::uint64_t size) = 0;
    virtual void Skip(std::uint64_t size) = 0;
    virtual void Pad(std::uint64_t size) = 0;

    bool GetSwap() const { return swap; }
    void SetSwap(bool on) { swap = on; }

    // count copies of the byte, in pieces of at most 16384.
    void Fill(std::uint64_t count, unsigned char byte);
    // The ranges must lie inside the block (CSystemError -50 otherwise, before any
    // byte moves).
    void PutBlock(const CBlock& block);
    void PutBlock(const CBlock& block, std::uint64_t offset, std::uint64_t length);
    // Reads as many bytes as the block already has; the block is not resized.
    void GetBlock(CBlock& block);
    void GetBlock(CBlock& block, std::uint64_t offset, std::uint64_t length);
    // Makes the buffer size bytes long, reads them into it, rewinds it and gives it this
    // stream's swap flag. A size larger than what a container holds after its position
    // is the end-of-data error before the buffer is touched; a stream of no known end is
    // read in pieces, so a false size fails at its end, not by one huge allocation.
    void GetBuffer(CMemoryContainer& buffer, std::uint64_t size);
    void PutBuffer(const CMemoryContainer& buffer);

    template <int N>
    CStream& GetType(void* value)
    {
        Get(value, N);
        if (swap)
            Reverse(static_cast<unsigned char*>(value), N);
        return *this;
    }
    template <int N>
    CStream& PutType(const void* value)
    {
        if (!swap) {
            Put(value, N);
        } else {
            unsigned char copy[N];
            std::memcpy(copy, value, N);
            Reverse(copy, N);
            Put(copy, N);
        }
        return *this;
    }
    // A count whose bytes do not fit 64 bits is the end-of-data error. Without a
    // buffer the values are read past, unreversed.
    template <int N>
    CStream& GetArrayN(void* first, std::uint64_t count)
    {
        if (count == 0)
            return *this;
        if (count > std::numeric_limits<std::uint64_t>::max() / N)
            ThrowEndOfData();
        if (!first) {
            Skip(count * N);
            return *this;
        }
        Get(first, count * N);
        if (swap) {
            auto* bytes = static_cast<unsigned char*>(first);
            for (std::uint64_t i = 0; i < count; ++i)
                Reverse(bytes + i * N, N);
        }
        return *this;
    }
    template <int N>
    CStream& PutArrayN(const void* first, std::uint64_t count)
    {
        if (count == 0)
            return *this;
        if (count > std::numeric_limits<std::uint64_t>::max() / N)
            ThrowEndOfData();
        if (!swap) {
            Put(first, count * N);
        } else {
            const auto* bytes = static_cast<const unsigned char*>(first);
            for (std::uint64_t i = 0; i < count; ++i)
                PutType<N>(bytes + i * N);
        }
        return *this;
    }

    bool Get_bool8() { return Read<std::uint8_t>() != 0; }
    bool Get_bool16() { return Read<std::uint16_t>() != 0; }
    bool Get_bool32() { return Read<std::uint32_t>() != 0; }
    std::uint8_t Get_unum8() { return Read<std::uint8_t>(); }
    std::uint16_t Get_unum16() { return Read<std::uint16_t>(); }
    std::uint32_t Get_unum32() { return Read<std::uint32_t>(); }
    std::uint64_t Get_unum64() { return Read<std::uint64_t>(); }
    std::int8_t Get_num8() { return Read<std::int8_t>(); }
    std::int16_t Get_num16() { return Read<std::int16_t>(); }
    std::int32_t Get_num32() { return Read<std::int32_t>(); }
    std::int64_t Get_num64() { return Read<std::int64_t>(); }
    std::uint8_t Get_char8() { return Read<std::uint8_t>(); }
    std::uint16_t Get_char16() { return Read<std::uint16_t>(); }
    std::uint32_t Get_char32() { return Read<std::uint32_t>(); }
    std::uint8_t Get_sig8() { return Read<std::uint8_t>(); }
    std::uint16_t Get_sig16() { return Read<std::uint16_t>(); }
    std::uint32_t Get_sig32() { return Read<std::uint32_t>(); }
    float Get_float32() { return Read<float>(); }
    double Get_float64() { return Read<double>(); }

    void Put_bool8(bool v) { Write<std::uint8_t>(v ? 1 : 0); }
    void Put_bool16(bool v) { Write<std::uint16_t>(v ? 1 : 0); }
    void Put_bool32(bool v) { Write<std::uint32_t>(v ? 1 : 0); }
    void Put_unum8(std::uint8_t v) { Write(v); }
    void Put_unum16(std::uint16_t v) { Write(v); }
    void Put_unum32(std::uint32_t v) { Write(v); }
    void Put_unum64(std::uint64_t v) { Write(v); }
    void Put_num8(std::int8_t v) { Write(v); }
    void Put_num16(std::int16_t v) { Write(v); }
    void Put_num32(std::int32_t v) { Write(v); }
    void Put_num64(std::int64_t v) { Write(v); }
    void Put_char8(std::uint8_t v) { Write(v); }
    void Put_char16(std::uint16_t v) { Write(v); }
    void Put_char32(std::uint32_t v) { Write(v); }
    void Put_sig8(std::uint8_t v) { Write(v); }
    void Put_sig16(std::uint16_t v) { Write(v); }
    void Put_sig32(std::uint32_t v) { Write(v); }
    void Put_float32(float v) { Write(v); }
    void Put_float64(double v) { Write(v); }
    CFlags<std::uint8_t> Get_CFlags8() { return CFlags<std::uint8_t>(Read<std::uint8_t>()); }
    CFlags<std::uint16_t> Get_CFlags16() { return CFlags<std::uint16_t>(Read<std::uint16_t>()); }
    CFlags<std::uint32_t> Get_CFlags32() { return CFlags<std::uint32_t>(Read<std::uint32_t>()); }
    void Put_CFlags8(CFlags<std::uint8_t> v) { Write(v.Value()); }
    void Put_CFlags16(CFlags<std::uint16_t> v) { Write(v.Value()); }
    void Put_CFlags32(CFlags<std::uint32_t> v) { Write(v.Value()); }

    // Values of the scalar types in place; each is its memory image of 1, 2, 4, 8 or
    // 16 bytes (long double), reversed as a whole with swap set.
    template <typename T>
    requires std::is_arithmetic_v<T> CStream& operator>>(T& value) { return GetType<sizeof(T)>(&value); }
    template <typename T>
    requires std::is_arithmetic_v<T> CStream& operator<<(const T& value) { return PutType<sizeof(T)>(&value); }

    template <typename T>
    CStream& operator>>(CFlags<T>& flags)
    {
        flags = CFlags<T>(Read<T>());
        return *this;
    }
    template <typename T>
    CStream& operator<<(const CFlags<T>& flags)
    {
        Write(flags.Value());
        return *this;
    }

    // Plain public, as the readers set it after construction.
    bool swap = false;

private:
    static void Reverse(unsigned char* bytes, int n) { std::reverse(bytes, bytes + n); }
    // The containers' end-of-data error.
    [[noreturn]] static void ThrowEndOfData();
    template <typename T>
    T Read()
    {
        T value{};
        GetType<sizeof(T)>(&value);
        return value;
    }
    template <typename T>
    void Write(T value)
    {
        PutType<sizeof(T)>(&value);
    }
};

} // namespace Kalvex
