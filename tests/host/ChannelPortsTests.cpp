/*
 * Follows pixels between the host's document and a filter's memory through channel ports. A
 * session builds linked lists of channel descriptions; a test takes a port from one of them,
 * describes its own memory in bits, and passes both with a rectangle to the acquired suite or to
 * the procs in the record. Both routes reach the same document, so a write through a target
 * channel shows up in the merged image. The later tests cover what must be refused, and that a
 * refusal changes neither the caller's memory nor the document.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HostFixtures.h"

namespace {

using HostTest::SessionOver;

// Describes tightly packed samples of one channel. Steps are counted in bits: 6 samples of 16 bits
// give a row step of 96 and a column step of 16, with no bit offset. The caller keeps ownership of
// data, which must outlive the description.
PixelMemoryDesc Memory(void* data, int width, int depth)
{
    return PixelMemoryDesc{data, width * depth, depth, 0, depth};
}

// Collects the linked descriptions in order, so that tests can check their number before indexing.
// The pointers still belong to the session, and a null start gives an empty vector.
std::vector<const ChannelReadDesc*> List(const ChannelReadDesc* first)
{
    std::vector<const ChannelReadDesc*> all;
    for (; first; first = first->next)
        all.push_back(first);
    return all;
}

TEST(DocumentDescription, OneLayerOfColourAndTransparencyIsTargetAndMerged)
{
    Host::PngImage image = HostTest::Pattern(5, 4, 4, 8);
    SessionOver s{image};
    FilterRecord& r = s.Record();
    ASSERT_NE(r.documentInfo, nullptr);
    const DocumentDesc& d = *r.documentInfo;
    EXPECT_EQ(d.maxVersion, 4);
    auto target = List(d.targetCompositeChannels);
    auto merged = List(d.mergedCompositeChannels);
    // These sizes must be asserted before the loop, since it indexes both vectors up to 2.
    ASSERT_EQ(target.size(), 3u);
    ASSERT_EQ(merged.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(target[k]->channelType, k + 1);
        EXPECT_EQ(merged[k]->channelType, k + 1);
        // The same colours appear in both lists, but the merged ones have no write port: the
        // merged image can only be read.
        EXPECT_NE(target[k]->writePort, nullptr);
        EXPECT_EQ(merged[k]->writePort, nullptr);
        EXPECT_EQ(target[k]->bounds.bottom, 4);
        EXPECT_EQ(target[k]->bounds.right, 5);
        EXPECT_EQ(target[k]->depth, 8);
    }
    ASSERT_NE(d.targetTransparency, nullptr);
    EXPECT_EQ(d.targetTransparency->channelType, 16);
    ASSERT_NE(d.mergedTransparency, nullptr);
    ASSERT_NE(d.layers, nullptr);
    // The single layer is the target, so both fields must point at the very same list, not at
    // equal copies.
    EXPECT_EQ(d.layers->compositeChannels, d.targetCompositeChannels);
    EXPECT_EQ(d.selection, nullptr);
    EXPECT_EQ(d.next, nullptr);
    EXPECT_EQ(r.imageMode, 3);
    EXPECT_EQ(r.planes, 4);
    EXPECT_EQ(r.inTransparencyMask, 1);
    EXPECT_EQ(r.hostSignature, kMarrowickSignature);
    EXPECT_EQ(r.bigDocumentData->imageSize.h, 5);
    EXPECT_EQ(r.bigDocumentData->filterRect.bottom, 4);
    EXPECT_EQ(r.hasClipboardImage, 0);
}

TEST(DocumentDescription, SelectionAndClipboardComeAsTheirChannels)
{
    // The three images differ in size, depth or channel count on purpose, so a description built
    // from the wrong one shows up in the checks below.
    Host::PngImage image = HostTest::Pattern(6, 3, 3, 16);
    Host::PngImage mask = HostTest::Pattern(6, 3, 1, 8);
    Host::PngImage clip = HostTest::Pattern(2, 7, 4, 8);
    SessionOver s{image, false, &mask, &clip};
    FilterRecord& r = s.Record();
    EXPECT_EQ(r.imageMode, 11);
    EXPECT_EQ(r.haveMask, 1);
    EXPECT_EQ(r.hasClipboardImage, 1);
    const DocumentDesc& d = *r.documentInfo;
    ASSERT_NE(d.selection, nullptr);
    EXPECT_EQ(d.selection->channelType, 19);
    EXPECT_EQ(d.selection->depth, 16) << "the selection comes at the document's depth";
    // The clipboard image is a second document description, linked behind the first through next.
    ASSERT_NE(d.next, nullptr);
    const DocumentDesc& c = *d.next;
    ASSERT_EQ(List(c.targetCompositeChannels).size(), 3u);
    EXPECT_EQ(c.targetCompositeChannels->bounds.bottom, 7);
    ASSERT_NE(c.selection, nullptr) << "the clipboard's transparency is its selection";
    EXPECT_EQ(c.selection->channelType, 19);
    EXPECT_EQ(c.targetTransparency, nullptr);

    auto* ports = HostTest::Acquire<ChannelPortsSuite3>(r, kChannelPortsSuiteName, 3);
    ASSERT_NE(ports, nullptr);
    // Mask 8-bit value m becomes the host's m * 32768 / 255, rounded.
    std::vector<std::uint16_t> sel(6 * 3);
    // The order is top, left, bottom, right, so this covers 3 rows of 6 columns, the whole
    // document.
    HostRect32 all{0, 0, 3, 6};
    PixelMemoryDesc m = Memory(sel.data(), 6, 16);
    ASSERT_EQ(ports->readPixelsFromLevel(d.selection->port, 0, &all, &m), 0);
    for (std::size_t i = 0; i < sel.size(); ++i) {
        // Multiplying by 257 widens 8 bits to 16, and 32768 / 65535 brings that to the host's
        // range, so 255 gives 32768. Adding 0.5 makes the truncating cast round: 1 gives 128.502
        // and so 129.
        double expected = mask.pixels[i] * 257.0 * 32768.0 / 65535.0;
        EXPECT_EQ(sel[i], std::uint16_t(expected + 0.5)) << i;
    }
    std::vector<std::uint8_t> alpha(2 * 7);
    HostRect32 clipAll{0, 0, 7, 2};
    PixelMemoryDesc a = Memory(alpha.data(), 2, 8);
    ASSERT_EQ(ports->readPixelsFromLevel(c.selection->port, 0, &clipAll, &a), 0);
    // The clipboard has four interleaved samples per pixel with transparency last, hence i * 4 +
    // 3.
    for (std::size_t i = 0; i < alpha.size(); ++i)
        EXPECT_EQ(alpha[i], clip.pixels[i * 4 + 3]);
}

TEST(ChannelPorts, SuiteReadsAndWritesLevelZeroAndTheMergedImageFollowsTheLayer)
{
    Host::PngImage image = HostTest::Pattern(8, 6, 3, 8);
    SessionOver s{image};
    FilterRecord& r = s.Record();
    auto* ports = HostTest::Acquire<ChannelPortsSuite3>(r, kChannelPortsSuiteName, 3);
    ASSERT_NE(ports, nullptr);
    EXPECT_EQ(ports->routineCount, 10);
    // The composite lists run red, green, blue, so one step along next reaches green.
    const ChannelReadDesc& green = *r.documentInfo->targetCompositeChannels->next;
    const ChannelReadDesc& mergedGreen = *r.documentInfo->mergedCompositeChannels->next;
    std::int32_t levels = 0;
    EXPECT_EQ(ports->countLevels(green.port, &levels), 0);
    EXPECT_EQ(levels, 1);
    // Starts at neither 0 nor 1, so the first check shows that canRead wrote an answer.
    std::uint8_t can = 9;
    EXPECT_EQ(ports->canRead(green.port, &can), 0);
    EXPECT_EQ(can, 1);
    EXPECT_EQ(ports->canWrite(green.writePort, &can), 0);
    EXPECT_EQ(can, 1);
    // Asking about a read port is not an error: the call succeeds and answers 0.
    EXPECT_EQ(ports->canWrite(green.port, &can), 0);
    EXPECT_EQ(can, 0);

    // A 3 x 2 block at (row 1, column 2).
    HostRect32 block{1, 2, 3, 5};
    std::vector<std::uint8_t> buffer(3 * 2);
    PixelMemoryDesc m = Memory(buffer.data(), 3, 8);
    ASSERT_EQ(ports->readPixelsFromLevel(green.port, 0, &block, &m), 0);
    // The image is 8 wide with 3 samples per pixel and green is sample 1. The block's first value
    // is therefore pixel 1 * 8 + 2 = 10, sample 10 * 3 + 1 = 31.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(buffer[std::size_t(y * 3 + x)], image.pixels[std::size_t(((1 + y) * 8 + 2 + x) * 3 + 1)]);

    // No byte equals 255 minus itself, so each value changes and stale merged pixels could not
    // pass. The change is made in place, which lets m describe the data to write as well.
    for (auto& v : buffer)
        v = std::uint8_t(255 - v);
    ASSERT_EQ(ports->writePixelsToBaseLevel(green.writePort, &block, &m), 0);
    std::vector<std::uint8_t> back(3 * 2);
    PixelMemoryDesc b = Memory(back.data(), 3, 8);
    ASSERT_EQ(ports->readPixelsFromLevel(mergedGreen.port, 0, &block, &b), 0);
    EXPECT_EQ(back, buffer);

    ChannelPort readPort = nullptr;
    EXPECT_EQ(ports->readPortForWritePort(&readPort, green.writePort), 0);
    EXPECT_EQ(readPort, green.port);
    // The lookup goes one way: a read port passed in as the write port is refused.
    EXPECT_NE(ports->readPortForWritePort(&readPort, green.port), 0);
}

TEST(ChannelPorts, RecordProcsReadUnscaledAndReportTheRectangle)
{
    Host::PngImage image = HostTest::Pattern(4, 4, 3, 16);
    SessionOver s{image};
    FilterRecord& r = s.Record();
    ChannelPortProcs& p = *r.channelPortProcs;
    EXPECT_EQ(p.routineCount, 3);
    const ChannelReadDesc& red = *r.documentInfo->targetCompositeChannels;
    HostRect32 rect{0, 0, 2, 4};
    std::vector<std::uint16_t> buffer(8);
    PixelMemoryDesc m = Memory(buffer.data(), 4, 16);
    // Equal rectangles mean no scaling, which is the case these procs serve; halved below maps the
    // same area to half its height and width and is refused.
    PortScaling same{rect, rect};
    HostRect32 wrote{};
    ASSERT_EQ(p.readPixels(red.port, &same, &rect, &m, &wrote), 0);
    EXPECT_EQ(wrote.bottom, 2);
    EXPECT_EQ(wrote.right, 4);
    // The rectangle spans the full width of 4, so buffer index i is also the pixel number, and red
    // is sample i * 3. The file's 16-bit values are converted first, because the ports deliver the
    // host's range.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(buffer[i], Host::FileToHost16(HostTest::Sample16(image, i * 3)));
    PortScaling halved{rect, HostRect32{0, 0, 1, 2}};
    EXPECT_EQ(p.readPixels(red.port, &halved, &rect, &m, &wrote), kHostParamError);
    for (auto& v : buffer)
        v = 32768;
    ASSERT_EQ(p.writeBasePixels(red.writePort, &rect, &m), 0);
    ChannelPort readPort = nullptr;
    EXPECT_EQ(p.readPortForWritePort(&readPort, red.writePort), 0);
    EXPECT_EQ(readPort, red.port);
}

TEST(ChannelPorts, InterleavedMemoryIsReadWithItsColumnStep)
{
    Host::PngImage image = HostTest::Pattern(3, 2, 3, 8);
    SessionOver s{image};
    auto* ports = HostTest::Acquire<ChannelPortsSuite3>(s.Record(), kChannelPortsSuiteName, 3);
    std::vector<std::uint8_t> rgb(3 * 2 * 3, 0);
    HostRect32 all{0, 0, 2, 3};
    int k = 0;
    for (const ChannelReadDesc* c = s.Record().documentInfo->targetCompositeChannels; c; c = c->next, ++k) {
        // All three reads share one buffer. Each starts k bytes in, steps 24 bits per column and
        // 72 per row, so green at row 1, column 1 lands at 1 + 9 + 3 = 13. A read that touched
        // bytes between its own samples would spoil a neighbouring channel and break the final
        // comparison.
        PixelMemoryDesc m{rgb.data() + k, 3 * 3 * 8, 3 * 8, 0, 8};
        ASSERT_EQ(ports->readPixelsFromLevel(c->port, 0, &all, &m), 0);
    }
    EXPECT_EQ(rgb, image.pixels);
}

// One transfer that must be refused. The name in what becomes part of the GoogleTest test name, so
// it must be unique and made of letters, digits and underscores.
struct BadTransfer {
    const char* what;
    HostRect32 rect;
    std::int32_t level;
    PixelMemoryDesc memory; // data filled in by the test when not null-marked
    bool nullData;
};

class BadTransferTest : public ::testing::TestWithParam<BadTransfer> {};

TEST_P(BadTransferTest, IsRefusedAndTouchesNothing)
{
    const BadTransfer& c = GetParam();
    Host::PngImage image = HostTest::Pattern(8, 8, 3, 8);
    SessionOver s{image};
    auto* ports = HostTest::Acquire<ChannelPortsSuite3>(s.Record(), kChannelPortsSuiteName, 3);
    const ChannelReadDesc& red = *s.Record().documentInfo->targetCompositeChannels;
    // The fill value makes a stray write visible: a refused read must leave all 1024 bytes as they
    // are.
    std::vector<std::uint8_t> buffer(1024, 0xAB);
    PixelMemoryDesc m = c.memory;
    m.data = c.nullData ? nullptr : buffer.data();
    EXPECT_EQ(ports->readPixelsFromLevel(red.port, c.level, &c.rect, &m), kHostParamError);
    // The write calls and the record's read take no level, so the level_one case would be an
    // ordinary valid transfer for them and has to be left out.
    if (c.level == 0) {
        ChannelPortProcs& record = *s.Record().channelPortProcs;
        // An impossible rectangle, so any report written in spite of the refusal would be noticed.
        HostRect32 wrote{-7, -7, -7, -7};
        EXPECT_EQ(ports->writePixelsToBaseLevel(red.writePort, &c.rect, &m), kHostParamError);
        EXPECT_EQ(record.readPixels(red.port, nullptr, &c.rect, &m, &wrote), kHostParamError);
        EXPECT_EQ(record.writeBasePixels(red.writePort, &c.rect, &m), kHostParamError);
        EXPECT_EQ(wrote.top, -7) << "nothing reported written";
    }
    for (auto v : buffer)
        ASSERT_EQ(v, 0xAB);
    EXPECT_EQ(s.document->ToPng().pixels, image.pixels);
}

// Each case spoils one thing about a transfer on an 8 x 8 document of 8-bit samples. In
// rows_overlap, for example, 4 columns need 32 bits but the row step is only 16; in odd_bit_steps,
// 63 bits is not a whole number of bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTransferTest,
    ::testing::Values(BadTransfer{"past_the_right", {0, 4, 2, 9}, 0, {nullptr, 64, 8, 0, 8}, false},
                      BadTransfer{"past_the_bottom", {7, 0, 9, 2}, 0, {nullptr, 64, 8, 0, 8}, false},
                      BadTransfer{"negative_top", {-1, 0, 2, 2}, 0, {nullptr, 64, 8, 0, 8}, false},
                      BadTransfer{"inverted", {4, 4, 2, 6}, 0, {nullptr, 64, 8, 0, 8}, false},
                      BadTransfer{"level_one", {0, 0, 2, 2}, 1, {nullptr, 64, 8, 0, 8}, false},
                      BadTransfer{"wrong_depth", {0, 0, 2, 2}, 0, {nullptr, 64, 16, 0, 16}, false},
                      BadTransfer{"bit_offset", {0, 0, 2, 2}, 0, {nullptr, 64, 8, 4, 8}, false},
                      BadTransfer{"rows_overlap", {0, 0, 2, 4}, 0, {nullptr, 16, 8, 0, 8}, false},
                      BadTransfer{"odd_bit_steps", {0, 0, 2, 2}, 0, {nullptr, 63, 8, 0, 8}, false},
                      BadTransfer{"no_memory", {0, 0, 2, 2}, 0, {nullptr, 64, 8, 0, 8}, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ChannelPorts, PortsTheHostDidNotMakeAndWrongDirectionsAreRefused)
{
    SessionOver s{HostTest::Pattern(4, 4, 3, 8)};
    auto* ports = HostTest::Acquire<ChannelPortsSuite3>(s.Record(), kChannelPortsSuiteName, 3);
    const ChannelReadDesc& red = *s.Record().documentInfo->targetCompositeChannels;
    const ChannelReadDesc& merged = *s.Record().documentInfo->mergedCompositeChannels;
    int stranger = 0;
    // A non-null address that never came from the host, so a mere null check would not be enough
    // to refuse it.
    ChannelPort bogus = reinterpret_cast<ChannelPort>(&stranger);
    std::uint8_t buffer[16];
    HostRect32 rect{0, 0, 1, 1};
    PixelMemoryDesc m{buffer, 8, 8, 0, 8};
    std::int32_t n = 0;
    EXPECT_EQ(ports->readPixelsFromLevel(bogus, 0, &rect, &m), kHostParamError);
    EXPECT_EQ(ports->readPixelsFromLevel(nullptr, 0, &rect, &m), kHostParamError);
    EXPECT_EQ(ports->countLevels(bogus, &n), kHostParamError);
    EXPECT_EQ(ports->readPixelsFromLevel(red.writePort, 0, &rect, &m), kHostParamError);
    EXPECT_EQ(ports->writePixelsToBaseLevel(red.port, &rect, &m), kHostParamError);
    // Merged channels have no write port, and their read port must not serve as one.
    EXPECT_EQ(ports->writePixelsToBaseLevel(merged.port, &rect, &m), kHostParamError);
    EXPECT_EQ(ports->readPixelsFromLevel(red.port, 0, nullptr, &m), kHostParamError);
    EXPECT_EQ(ports->readPixelsFromLevel(red.port, 0, &rect, nullptr), kHostParamError);
}

TEST(ChannelPorts, QueriesAnswerDepthBoundsAndTilesOfLevelZeroOnly)
{
    SessionOver s{HostTest::Pattern(7, 5, 3, 16)};
    auto* ports = HostTest::Acquire<ChannelPortsSuite3>(s.Record(), kChannelPortsSuiteName, 3);
    const ChannelReadDesc& blue = *s.Record().documentInfo->targetCompositeChannels->next->next;
    int stranger = 0;
    ChannelPort bogus = reinterpret_cast<ChannelPort>(&stranger);
    struct Port {
        const char* what;
        ChannelPort port;
        bool known;
    };
    // Read and write ports answer these queries alike, while an unknown or null port gets an error
    // from each of them.
    for (const Port& p : {Port{"read", blue.port, true}, Port{"write", blue.writePort, true},
                          Port{"unknown", bogus, false}, Port{"null", nullptr, false}}) {
        std::int32_t depth = 0;
        HostRect32 bounds{};
        HostPoint32 tile{};
        std::int16_t expected = p.known ? 0 : kHostParamError;
        EXPECT_EQ(ports->getDepth(p.port, &depth), expected) << p.what;
        EXPECT_EQ(ports->getDataBounds(p.port, &bounds), expected) << p.what;
        EXPECT_EQ(ports->getTileSize(p.port, &tile), expected) << p.what;
        if (!p.known)
            continue;
        EXPECT_EQ(depth, 16);
        EXPECT_EQ(bounds.bottom, 5);
        EXPECT_EQ(bounds.right, 7);
        EXPECT_GT(tile.h, 0);
        EXPECT_EQ(ports->getLevelBounds(p.port, 0, &bounds), 0);
        // Level 0 is the only one there is, so asking for level 1 is an error rather than an empty
        // rectangle.
        EXPECT_EQ(ports->getLevelBounds(p.port, 1, &bounds), kHostParamError);
        EXPECT_EQ(ports->getDepth(p.port, nullptr), kHostParamError);
    }
}

TEST(ChannelPorts, SuitesAreCountedPerAcquisition)
{
    SessionOver s{HostTest::Pattern(2, 2, 3, 8)};
    HostBasic& basic = *s.Record().basicSuite;
    const void* a = nullptr;
    EXPECT_EQ(basic.acquireSuite(kChannelPortsSuiteName, 3, &a), 0);
    EXPECT_EQ(basic.acquireSuite(kChannelPortsSuiteName, 3, &a), 0);
    // Version 2 is not offered, and the failed request must not raise the count kept for version
    // 3.
    EXPECT_NE(basic.acquireSuite(kChannelPortsSuiteName, 2, &a), 0);
    EXPECT_EQ(s.session->Acquisitions(kChannelPortsSuiteName, 3), 2);
    EXPECT_EQ(basic.releaseSuite(kChannelPortsSuiteName, 3), 0);
    EXPECT_EQ(s.session->Releases(kChannelPortsSuiteName, 3), 1);
}

} // namespace
