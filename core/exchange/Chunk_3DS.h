#pragma once
// The in-memory chunk tree of a 3DS file. A chunk is a little-endian header
// (16-bit id, 32-bit length of the whole chunk) followed by its value and its
// sub-chunks; a headerless chunk is a plain value holder whose bytes count as
// part of its parent's data. The tree is built whole, then written in one
// pass, because every length covers everything below it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/exchange/oLittleEndByteStream.h"
#include "core/model/XYZPoint.h"

namespace Tavolin {

class Chunk_3DS {
public:
    Chunk_3DS(unsigned short id, bool hasHeader) : id_(id), hasHeader_(hasHeader) {}
    Chunk_3DS(Chunk_3DS const&) = delete;
    Chunk_3DS& operator=(Chunk_3DS const&) = delete;
    virtual ~Chunk_3DS();

    // Header, value and every sub-chunk, in bytes (32-bit arithmetic).
    virtual std::uint32_t Size();
    virtual void ToStream(oLittleEndByteStream& stream);

    unsigned short ID() const { return id_; }
    bool HasHeader() const { return hasHeader_; }

    // Appended last. One chunk may sit under several parents: each writes it.
    void AddSubChunk(std::shared_ptr<Chunk_3DS> chunk);

protected:
    std::uint32_t SubChunksSize();
    void WriteHeader(oLittleEndByteStream& stream);
    void WriteSubChunks(oLittleEndByteStream& stream);

private:
    unsigned short id_;
    bool hasHeader_;
    std::vector<std::shared_ptr<Chunk_3DS>> subChunks_;
};

// A chunk carrying one value of T, written after the header and before the
// sub-chunks. T is one of unsigned char, short, unsigned short, int,
// unsigned int, float, std::string (its bytes and a NUL) and XYZPoint (three
// floats x, y, z).
template <class T>
class Typed_Chunk_3DS : public Chunk_3DS {
public:
    Typed_Chunk_3DS(unsigned short id, bool hasHeader, T value) : Chunk_3DS(id, hasHeader), value_(std::move(value)) {}

    std::uint32_t Size() override;
    void ToStream(oLittleEndByteStream& stream) override;

    std::uint32_t DataSize() const;
    void DataWrite(oLittleEndByteStream& stream) const;

    T const& Value() const { return value_; }

private:
    T value_;
};

template <>
std::uint32_t Typed_Chunk_3DS<std::string>::DataSize() const;
template <>
std::uint32_t Typed_Chunk_3DS<XYZPoint>::DataSize() const;
template <>
void Typed_Chunk_3DS<XYZPoint>::DataWrite(oLittleEndByteStream& stream) const;

extern template class Typed_Chunk_3DS<unsigned char>;
extern template class Typed_Chunk_3DS<short>;
extern template class Typed_Chunk_3DS<unsigned short>;
extern template class Typed_Chunk_3DS<int>;
extern template class Typed_Chunk_3DS<unsigned int>;
extern template class Typed_Chunk_3DS<float>;
extern template class Typed_Chunk_3DS<std::string>;
extern template class Typed_Chunk_3DS<XYZPoint>;

} // namespace Tavolin
