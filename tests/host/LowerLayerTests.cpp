/*
 * Runs sessions over a layer with a second, opaque image beneath it and checks what the filter
 * record then shows. The merged channels are read through the channel port procs and compared with
 * a blend computed here from the document's own samples, so the host's arithmetic is not checked
 * against itself. Later writes go to the target layer's ports and the merged image is read again
 * to see it follow. The last test works on a bare document, whose lower layer is refused by
 * exception when its form does not match.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "HostFixtures.h"
#include "ScratchFolder.h"
#include "host/Commands.h"
#include "host/HostFailure.h"

namespace {

using HostTest::SessionOver;

// Returns the samples packed, with no padding between rows. A failed read is recorded without
// stopping the test, and the caller then gets the zeros the buffer started with.
std::vector<std::uint8_t> ReadChannel(FilterRecord& r, const ChannelReadDesc* d, int w, int h)
{
    const int bytes = d->depth / 8;
    std::vector<std::uint8_t> out(std::size_t(w * h * bytes));
    // Steps are in bits, not bytes: a 16-bit row of 5 samples is 80 bits long, with 16 from one
    // sample to the next.
    PixelMemoryDesc m{out.data(), w * bytes * 8, d->depth, 0, d->depth};
    HostRect32 rect{0, 0, h, w};
    EXPECT_EQ(r.channelPortProcs->readPixels(d->port, nullptr, &rect, &m, nullptr), 0);
    return out;
}

// The layer over the opaque lower one, computed here from the host's samples.
std::uint32_t Over(std::uint32_t top, std::uint32_t alpha, std::uint32_t under, std::uint32_t full)
{
    // Adding half of full rounds to nearest: 200 at alpha 128 over 100, with full 255, gives 38427
    // / 255 = 150. At full 32768 the weighted sum is at most 2^30, so 32 bits hold it.
    return (top * alpha + under * (full - alpha) + full / 2) / full;
}

TEST(LowerLayer, TheMergedImageIsTheLayerOverItAndOpaque)
{
    for (int depth : {8, 16}) {
        SCOPED_TRACE(depth);
        const Host::PngImage image = HostTest::Pattern(5, 3, 4, depth);
        const Host::PngImage lower = HostTest::Pattern(5, 3, 3, depth == 8 ? 8 : 16);
        Host::PngImage shifted = lower;
        // Were the lower samples equal to the layer's, the blend would return the layer unchanged
        // and the check on differs would fail.
        for (auto& b : shifted.pixels)
            b = std::uint8_t(b ^ 0x5A);
        SessionOver s{image, false, nullptr, nullptr, "a.png", {}, &shifted};
        FilterRecord& r = s.Record();
        DocumentDesc& d = *r.documentInfo;
        EXPECT_EQ(d.mergedTransparency, nullptr);
        ASSERT_NE(d.targetTransparency, nullptr);
        ASSERT_NE(d.layers, nullptr);
        ASSERT_NE(d.layers->next, nullptr) << "two layers, the lower first";
        EXPECT_STREQ(d.layers->name, "Background");
        EXPECT_EQ(d.layers->next->compositeChannels, d.targetCompositeChannels);

        Host::HostDocument& doc = *s.document;
        // Full scale at 16 bits is 32768 here, not 65535.
        const std::uint32_t full = depth == 8 ? 255 : 32768;
        bool differs = false;
        const ChannelReadDesc* m = d.mergedCompositeChannels;
        for (int k = 0; k < 3; ++k, m = m->next) {
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->writePort, nullptr);
            const std::vector<std::uint8_t> got = ReadChannel(r, m, 5, 3);
            for (std::size_t i = 0; i < 15; ++i) {
                const std::uint32_t expected =
                    Over(doc.Layer()[std::size_t(k)]->HostValue(i), doc.Layer()[3]->HostValue(i),
                         doc.LowerLayer()[std::size_t(k)]->HostValue(i), full);
                std::uint32_t v = got[i];
                // The buffer holds bytes, so got[i] is a whole sample only at depth 8; at 16,
                // sample i starts at byte 2 * i.
                if (depth == 16) {
                    std::uint16_t u;
                    std::memcpy(&u, got.data() + 2 * i, 2);
                    v = u;
                }
                ASSERT_EQ(v, expected) << "channel " << k << " sample " << i;
                differs = differs || v != doc.Layer()[std::size_t(k)]->HostValue(i);
            }
        }
        EXPECT_TRUE(differs) << "merged and target differ";
    }
}

TEST(LowerLayer, WritesToTheLayerShowInTheMergedImage)
{
    const Host::PngImage image = HostTest::Pattern(4, 2, 4, 8);
    const Host::PngImage lower = HostTest::Pattern(4, 2, 3, 8);
    SessionOver s{image, false, nullptr, nullptr, "a.png", {}, &lower};
    FilterRecord& r = s.Record();
    const std::vector<std::uint8_t> before = ReadChannel(r, r.documentInfo->mergedCompositeChannels, 4, 2);
    // An opaque white layer over the left half hides the lower one there.
    std::vector<std::uint8_t> white(8, 255);
    PixelMemoryDesc half{white.data(), 2 * 8, 8, 0, 8};
    HostRect32 left{0, 0, 2, 2};
    for (const ChannelReadDesc* c = r.documentInfo->targetCompositeChannels; c; c = c->next)
        ASSERT_EQ(r.channelPortProcs->writeBasePixels(c->writePort, &left, &half), 0);
    // Transparency is not in the colour list walked above; without this write the white would
    // still be blended by the old alpha.
    ASSERT_EQ(r.channelPortProcs->writeBasePixels(r.documentInfo->targetTransparency->writePort, &left, &half), 0);
    const std::vector<std::uint8_t> after = ReadChannel(r, r.documentInfo->mergedCompositeChannels, 4, 2);
    // Rows are 4 wide, so the left half is samples 0, 1, 4 and 5; the others must not change.
    EXPECT_EQ(after, (std::vector<std::uint8_t>{255, 255, before[2], before[3], 255, 255, before[6], before[7]}));

    // Then over all of it.
    PixelMemoryDesc m{white.data(), 4 * 8, 8, 0, 8};
    HostRect32 all{0, 0, 2, 4};
    for (const ChannelReadDesc* c = r.documentInfo->targetCompositeChannels; c; c = c->next)
        ASSERT_EQ(r.channelPortProcs->writeBasePixels(c->writePort, &all, &m), 0);
    ASSERT_EQ(r.channelPortProcs->writeBasePixels(r.documentInfo->targetTransparency->writePort, &all, &m), 0);
    EXPECT_EQ(ReadChannel(r, r.documentInfo->mergedCompositeChannels, 4, 2), white);
}

TEST(LowerLayer, OnlyAnOpaqueImageOfTheSameSizeAndDepth)
{
    auto doc = Host::HostDocument::FromPng(HostTest::Pattern(4, 2, 4, 8), "a");
    // Each call breaks one condition: height 3 instead of 2, a fourth channel, then 16 bits
    // instead of 8.
    EXPECT_THROW(doc->SetLowerLayer(HostTest::Pattern(4, 3, 3, 8), "l"), Host::HostFailure);
    EXPECT_THROW(doc->SetLowerLayer(HostTest::Pattern(4, 2, 4, 8), "l"), Host::HostFailure);
    EXPECT_THROW(doc->SetLowerLayer(HostTest::Pattern(4, 2, 3, 16), "l"), Host::HostFailure);
    EXPECT_FALSE(doc->HasLowerLayer());
    // Addresses are compared, so an equal copy would not pass.
    EXPECT_EQ(&doc->Merged(), &doc->Layer()) << "without a lower layer the merged image is the layer";
}

} // namespace
