/*
 * Computes lengths by walking the chunk tree and writes it depth first, parents before children.
 * Each header needs the length of its whole subtree, so Size must count exactly the bytes that
 * ToStream emits.
 */
#include "core/exchange/Chunk_3DS.h"

namespace Tavolin {

Chunk_3DS::~Chunk_3DS() = default;

std::uint32_t Chunk_3DS::Size()
{
    // The 6 bytes are a 2 byte id and a 4 byte length. A plain parent holding one float chunk,
    // both with headers, is 6 + (6 + 4) = 16.
    return SubChunksSize() + (hasHeader_ ? 6u : 0u);
}

void Chunk_3DS::ToStream(oLittleEndByteStream& stream)
{
    WriteHeader(stream);
    WriteSubChunks(stream);
}

void Chunk_3DS::AddSubChunk(std::shared_ptr<Chunk_3DS> chunk)
{
    subChunks_.push_back(std::move(chunk));
}

std::uint32_t Chunk_3DS::SubChunksSize()
{
    std::uint32_t size = 0;
    for (auto const& chunk : subChunks_)
        size += chunk->Size();
    return size;
}

void Chunk_3DS::WriteHeader(oLittleEndByteStream& stream)
{
    if (!hasHeader_)
        return;
    // The virtual call makes a typed chunk's length include its value.
    unsigned int size = Size();
    stream << id_ << size;
}

void Chunk_3DS::WriteSubChunks(oLittleEndByteStream& stream)
{
    for (auto const& chunk : subChunks_)
        chunk->ToStream(stream);
}

template <class T>
std::uint32_t Typed_Chunk_3DS<T>::Size()
{
    return Chunk_3DS::Size() + DataSize();
}

template <class T>
void Typed_Chunk_3DS<T>::ToStream(oLittleEndByteStream& stream)
{
    WriteHeader(stream);
    DataWrite(stream);
    WriteSubChunks(stream);
}

template <class T>
std::uint32_t Typed_Chunk_3DS<T>::DataSize() const
{
    return sizeof(T);
}

template <class T>
void Typed_Chunk_3DS<T>::DataWrite(oLittleEndByteStream& stream) const
{
    stream << value_;
}

template <>
std::uint32_t Typed_Chunk_3DS<std::string>::DataSize() const
{
    // The extra byte is the closing NUL: "abc" takes 4.
    return static_cast<std::uint32_t>(value_.size() + 1);
}

template <>
std::uint32_t Typed_Chunk_3DS<XYZPoint>::DataSize() const
{
    // Three 4 byte floats, matching the casts in DataWrite rather than the size of XYZPoint in
    // memory.
    return 12;
}

template <>
void Typed_Chunk_3DS<XYZPoint>::DataWrite(oLittleEndByteStream& stream) const
{
    stream << static_cast<float>(value_.x) << static_cast<float>(value_.y) << static_cast<float>(value_.z);
}

// The template bodies are visible only here, so a new value type needs a line in this list.
template class Typed_Chunk_3DS<unsigned char>;
template class Typed_Chunk_3DS<short>;
template class Typed_Chunk_3DS<unsigned short>;
template class Typed_Chunk_3DS<int>;
template class Typed_Chunk_3DS<unsigned int>;
template class Typed_Chunk_3DS<float>;
template class Typed_Chunk_3DS<std::string>;
template class Typed_Chunk_3DS<XYZPoint>;

} // namespace Tavolin
