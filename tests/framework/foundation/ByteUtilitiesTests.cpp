#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "framework/foundation/ByteUtilities.h"

namespace {

using namespace Kalvex;
using Bytes = std::vector<unsigned char>;

Bytes Repeat(unsigned char b, unsigned int n)
{
    return Bytes(n, b);
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Distinct(unsigned int n)
{
    Bytes out(n);
    for (unsigned int i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(i % 251);
    return out;
}

Bytes Pack(const Bytes& in)
{
    Bytes out(in.size() + in.size() / 128 + 2);
    out.resize(PackBytes(in.data(), out.data(), static_cast<unsigned int>(in.size())));
    return out;
}

TEST(HashIndex, ReadsTheKeyAsABigEndianNumber)
{
    const unsigned char key[] = {0x01, 0x02};
    EXPECT_EQ(HashIndex(key, 2, 1021), 258u);
    EXPECT_EQ(HashIndex(nullptr, 2, 1021), 0u);
    EXPECT_EQ(HashIndex(key, 0, 1021), 0u);
    const char name[] = "Kalvex/Alert/Ok";
    std::uint64_t expected = 0;
    for (unsigned int i = 0; i < SymbolLength(name); ++i)
        expected = (expected * 256 + static_cast<unsigned char>(name[i])) % 1021;
    EXPECT_EQ(HashIndex(name, SymbolLength(name), 1021), expected);
    EXPECT_EQ(SymbolLength(nullptr), 0u);
}

TEST(PackBits, PacketsFollowTheRunAndLiteralRules)
{
    const unsigned char b = 0x5A;
    struct Case {
        const char* name;
        Bytes input, packed;
    };
    const Bytes d128 = Distinct(128);
    const Case cases[] = {
        {"five equal", Repeat(b, 5), {252, b}},
        {"three distinct", {1, 2, 3}, {2, 1, 2, 3}},
        {"130 equal", Repeat(b, 130), {129, b, 255, b}},
        {"128 equal", Repeat(b, 128), {129, b}},
        {"129 equal", Repeat(b, 129), {129, b, 0, b}},
        {"two equal", Repeat(b, 2), {255, b}},
        {"three equal", Repeat(b, 3), {254, b}},
        {"pair before run", Concat({Repeat(7, 2), Repeat(b, 3)}), {255, 7, 254, b}},
        {"literal then pair", {1, 7, 7}, {2, 1, 7, 7}},
        {"128 distinct", d128, Concat({{127}, d128})},
        {"129 distinct", Distinct(129), Concat({{127}, d128, {0, 128}})},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes packed = Pack(c.input);
        EXPECT_EQ(packed, c.packed);
        Bytes out(c.input.size());
        unsigned int produced = 0;
        unsigned int used = UnpackBytes(packed.data(), static_cast<unsigned int>(packed.size()), out.data(),
                                        static_cast<unsigned int>(out.size()), &produced);
        EXPECT_EQ(used, packed.size());
        EXPECT_EQ(produced, c.input.size());
        EXPECT_EQ(out, c.input);
    }
}

TEST(PackBits, RandomRunsSurviveARoundTrip)
{
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        Bytes input;
        while (input.size() < 2000) {
            unsigned int run = random() % 3 == 0 ? 1 + random() % 300 : 1 + random() % 3;
            input.insert(input.end(), run, static_cast<unsigned char>(random() % 4));
        }
        Bytes packed = Pack(input);
        Bytes out(input.size());
        UnpackBytes(packed.data(), static_cast<unsigned int>(packed.size()), out.data(),
                    static_cast<unsigned int>(out.size()));
        ASSERT_EQ(out, input);
    }
}

TEST(PackBits, UnpackWritesNoMoreThanAskedAndStopsAtTheSourceEnd)
{
    const unsigned char run[] = {129, 0x11}; // 128 copies
    unsigned char out[8];
    std::fill(std::begin(out), std::end(out), 0xEE);
    unsigned int produced = 0;
    EXPECT_EQ(UnpackBytes(run, 2, out, 5, &produced), 2u);
    EXPECT_EQ(produced, 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out[i], 0x11);
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ(out[i], 0xEE);

    const unsigned char cut[] = {5, 'a', 'b'}; // promises six literals, holds two
    unsigned char into[6] = {};
    EXPECT_EQ(UnpackBytes(cut, 3, into, 6, &produced), 3u);
    EXPECT_EQ(produced, 2u);
    const unsigned char header[] = {200}; // a run header without its byte
    EXPECT_EQ(UnpackBytes(header, 1, into, 6, &produced), 1u);
    EXPECT_EQ(produced, 0u);
    EXPECT_EQ(UnpackBytes(run, 2, into, 0, &produced), 0u);
    EXPECT_EQ(UnpackBytes(run, into, 6, 2), 2u); // the source length given last
    EXPECT_EQ(into[5], 0x11);
    const unsigned char skipped[] = {128, 0, 'z'};
    EXPECT_EQ(UnpackBytes(skipped, 3, into, 1, &produced), 3u);
    EXPECT_EQ(into[0], 'z');
}

} // namespace
