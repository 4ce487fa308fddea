/*
 * Checks the byte layout, size arithmetic and ownership of Chunk_3DS trees by writing them to
 * memory. A headed chunk starts with a 16-bit id and a 32-bit size, both little-endian; its own
 * value follows, then its sub-chunks in the order they were added. Headerless chunks contribute
 * their bare value, which is how plain numbers, texts and points become sub-chunks.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/exchange/Chunk_3DS.h"
#include "core/exchange/oLittleEndByteStream.h"
#include "support/MemoryByteStreams.h"

using namespace Tavolin;
using support::MemoryOutStream;
using Bytes = std::vector<unsigned char>;

namespace {

// Runs the chunk through the little-endian stream into memory and returns a copy of the bytes, so
// the result outlives the streams.
Bytes Serialise(Chunk_3DS& chunk)
{
    MemoryOutStream target;
    oLittleEndByteStream out(target);
    chunk.ToStream(out);
    return target.bytes;
}

// Wraps a value as a headerless chunk with id 0. The width written follows from the deduced type:
// 3u gives four bytes, an unsigned char one, hence the casts at the call sites.
template <class T>
std::shared_ptr<Chunk_3DS> Value(T v)
{
    return std::make_shared<Typed_Chunk_3DS<T>>(0, false, v);
}

} // namespace

TEST(Chunk_3DS, HeadedChunkWithHeaderlessValueIsAnOrdinaryChunk)
{
    Chunk_3DS version(0x0002, true);
    version.AddSubChunk(Value(3u));
    // The size counts the header too: 2 bytes of id, 4 of size and 4 of value make 10, the 0x0A in
    // the bytes below.
    EXPECT_EQ(version.Size(), 10u);
    EXPECT_EQ(Serialise(version), (Bytes{0x02, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00}));
}

TEST(Chunk_3DS, SizesAndBytesOfSingleChunks)
{
    struct Case {
        const char* name;
        std::shared_ptr<Chunk_3DS> chunk;
        // Serves twice: as the expected output and, by its length, as the expected Size().
        Bytes bytes;
    };
    // A text is written with a terminating zero, so "ab0.png" takes 6 + 7 + 1 = 14 bytes and an
    // empty headerless text still takes one.
    std::vector<Case> cases = {
        {"empty headed chunk", std::make_shared<Chunk_3DS>(0xB000, true), {0x00, 0xB0, 6, 0, 0, 0}},
        {"headerless empty text", Value(std::string()), {0}},
        {"headerless byte", Value(static_cast<unsigned char>(150)), {150}},
        {"headed float",
         std::make_shared<Typed_Chunk_3DS<float>>(0x1400, true, 1.0f),
         {0x00, 0x14, 10, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F}},
        {"headed short",
         std::make_shared<Typed_Chunk_3DS<short>>(0x1420, true, short(512)),
         {0x20, 0x14, 8, 0, 0, 0, 0x00, 0x02}},
        {"headed text",
         std::make_shared<Typed_Chunk_3DS<std::string>>(0xA000, true, std::string("ab0.png")),
         {0x00, 0xA0, 14, 0, 0, 0, 'a', 'b', '0', '.', 'p', 'n', 'g', 0}},
        // x, y, z as floats: 1 is 3F800000, -2 is C0000000, 0.5 is 3F000000.
        {"headerless point", Value(XYZPoint(1, -2, 0.5)), {0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0x3F}},
        {"headerless int", Value(30), {30, 0, 0, 0}},
        {"headerless unsigned short", Value(static_cast<unsigned short>(4)), {4, 0}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.chunk->Size(), c.bytes.size());
        EXPECT_EQ(Serialise(*c.chunk), c.bytes);
    }
}

TEST(Chunk_3DS, TypedChunkWritesHeaderThenValueThenSubChunks)
{
    // A point list: header, 16-bit count, then the points.
    Typed_Chunk_3DS<unsigned short> points(0x4110, true, 2);
    points.AddSubChunk(Value(XYZPoint(1, 0, 0)));
    points.AddSubChunk(Value(XYZPoint(0, 0, 1)));
    // DataSize covers only the chunk's own 16-bit value, while Size adds the header and two points
    // of 12 bytes each: 6 + 2 + 24 = 32.
    EXPECT_EQ(points.DataSize(), 2u);
    EXPECT_EQ(points.Size(), 6u + 2u + 24u);
    Bytes expected = {0x10, 0x41, 32, 0, 0, 0, 2, 0, 0, 0, 0x80, 0x3F, 0, 0, 0,    0,
                      0,    0,    0,  0, 0, 0, 0, 0, 0, 0, 0,    0,    0, 0, 0x80, 0x3F};
    EXPECT_EQ(Serialise(points), expected);
}

TEST(Chunk_3DS, SharedSubChunkIsWrittenAndCountedUnderEachParent)
{
    auto colour = std::make_shared<Chunk_3DS>(0x0011, true);
    for (int i = 0; i < 3; ++i)
        colour->AddSubChunk(Value(static_cast<unsigned char>(150)));
    auto ambient = std::make_shared<Chunk_3DS>(0xA010, true);
    auto diffuse = std::make_shared<Chunk_3DS>(0xA020, true);
    ambient->AddSubChunk(colour);
    diffuse->AddSubChunk(colour);
    Chunk_3DS material(0xAFFF, true);
    material.AddSubChunk(ambient);
    material.AddSubChunk(diffuse);
    // Gives up the test's own reference, leaving the two parents to keep the shared chunk alive.
    colour.reset();

    // The colour chunk is 6 + 3 = 9 bytes and each parent 6 + 9 = 15, so the whole is 6 + 30 = 36,
    // with the shared part counted twice.
    EXPECT_EQ(material.Size(), 6u + 2 * (6u + 9u));
    Bytes colourBytes = {0x11, 0x00, 9, 0, 0, 0, 150, 150, 150};
    Bytes expected = {0xFF, 0xAF, 36, 0, 0, 0, 0x10, 0xA0, 15, 0, 0, 0};
    expected.insert(expected.end(), colourBytes.begin(), colourBytes.end());
    expected.insert(expected.end(), {0x20, 0xA0, 15, 0, 0, 0});
    expected.insert(expected.end(), colourBytes.begin(), colourBytes.end());
    EXPECT_EQ(Serialise(material), expected);
}

TEST(Chunk_3DS, DestroyingTheLastParentReleasesItsSubChunks)
{
    // Observes the child without owning it, so it cannot prolong the child's life.
    std::weak_ptr<Chunk_3DS> watch;
    {
        Chunk_3DS parent(0x4D4D, true);
        auto child = std::make_shared<Chunk_3DS>(0x3D3D, true);
        watch = child;
        // Moving hands over the last strong reference, so the next check shows that the parent
        // alone holds the child.
        parent.AddSubChunk(std::move(child));
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}
