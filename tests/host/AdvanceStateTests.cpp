/*
 * Drives a filter record the way a plug-in does: fill in a rectangle and a plane range, call
 * advanceState, change the buffer it hands out, then advance again so the host stores the changes.
 * An empty rectangle on the second call takes the changes in without asking for more. A refused or
 * cancelled advance leaves outData null. The last test leaves advancing aside and follows settings
 * text to the signature, version and foreground colour that a record carries.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "HostFixtures.h"
#include "host/HostFailure.h"

namespace {

using HostTest::SessionOver;

// Samples are kept as bytes, so memcpy reads a 16-bit value without alignment or aliasing trouble.
// In a channel 70 wide, x 69 and y 2 give the byte offset 2 * (2 * 70 + 69) = 418. The coordinates
// are not checked and must lie inside the channel.
std::uint16_t HostSample16(Host::Channel& c, int x, int y)
{
    std::uint16_t v;
    std::memcpy(&v, c.samples.data() + 2 * (std::size_t(y) * std::size_t(c.width) + std::size_t(x)), 2);
    return v;
}

TEST(AdvanceState, HandsOutTheRequestedPlanesInterleavedAndTakesThemInAtTheNextAdvance)
{
    SessionOver s{HostTest::Pattern(5, 4, 4, 8)};
    FilterRecord& r = s.Record();
    Host::HostDocument& doc = *s.document;
    auto sample = [&](int k, int x, int y) { return doc.Layer()[std::size_t(k)]->samples[std::size_t(y * 5 + x)]; };
    // This sample lies inside the rectangle below but in plane 3, outside the requested range, so
    // it must survive both advances.
    const std::uint8_t before = sample(3, 1, 2);
    r.outRect = HostRect{1, 1, 3, 4}; // 3 x 2
    // Both ends of the plane range are included, so 1 to 2 asks for two planes.
    r.outLoPlane = 1;
    r.outHiPlane = 2;
    ASSERT_EQ(r.advanceState(), 0);
    ASSERT_NE(r.outData, nullptr);
    EXPECT_EQ(r.outRowBytes, 3 * 2);
    auto* out = static_cast<std::uint8_t*>(r.outData);
    // The buffer starts as the layer is.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int p = 0; p < 2; ++p)
                EXPECT_EQ(out[y * 6 + x * 2 + p], sample(1 + p, 1 + x, 1 + y));
    // Byte y * 6 + x * 2 + p belongs to plane 1 + p at column 1 + x, row 1 + y. Byte 11 is y 1, x
    // 2, p 1, so 211 must arrive in plane 2 at column 3, row 2.
    for (int i = 0; i < 12; ++i)
        out[i] = std::uint8_t(200 + i);
    EXPECT_EQ(sample(1, 1, 1), doc.Layer()[1]->samples[6]) << "nothing taken yet";
    r.outRect = HostRect{};
    ASSERT_EQ(r.advanceState(), 0);
    EXPECT_EQ(r.outData, nullptr);
    EXPECT_EQ(sample(1, 1, 1), 200);
    EXPECT_EQ(sample(2, 1, 1), 201);
    EXPECT_EQ(sample(2, 3, 2), 211);
    EXPECT_EQ(sample(3, 1, 2), before) << "transparency was not asked for";
    EXPECT_EQ(s.session->Advances(), 2);
}

TEST(AdvanceState, SixteenBitSamplesAndBigCoordinates)
{
    SessionOver s{HostTest::Pattern(70000 / 1000, 3, 3, 16)};
    FilterRecord& r = s.Record();
    s.session->BigData().usingBigCoordinates = 1;
    // Row 2, columns 60 to 69: ten samples of two bytes each, so out[9] is column 69, the last one
    // of the document.
    s.session->BigData().outRect = HostRect32{2, 60, 3, 70};
    r.outRect = HostRect{0, 0, 1, 1}; // not used while big coordinates are
    r.outLoPlane = r.outHiPlane = 0;
    ASSERT_EQ(r.advanceState(), 0);
    EXPECT_EQ(r.outRowBytes, 10 * 2);
    auto* out = static_cast<std::uint16_t*>(r.outData);
    out[9] = 32768;
    // The big rectangle has to be emptied here because it is the one in use; clearing outRect
    // would leave the request standing.
    s.session->BigData().outRect = HostRect32{};
    ASSERT_EQ(r.advanceState(), 0);
    EXPECT_EQ(HostSample16(*s.document->Layer()[0], 69, 2), 32768);
}

TEST(AdvanceState, RequestsOutsideTheDocumentOrItsPlanesAreRefused)
{
    // Each case breaks one limit of a 4 x 4 document with planes 0 to 2.
    const struct {
        const char* what;
        HostRect rect;
        int lo, hi;
    } cases[] = {{"past the right", {0, 0, 1, 5}, 0, 0},
                 {"above", {-1, 0, 1, 1}, 0, 0},
                 {"plane 3 of three", {0, 0, 1, 1}, 0, 3},
                 {"backwards planes", {0, 0, 1, 1}, 2, 1},
                 {"negative plane", {0, 0, 1, 1}, -1, 0}};
    for (const auto& c : cases) {
        // A new session for each case keeps one refused request from affecting the next.
        SessionOver s{HostTest::Pattern(4, 4, 3, 8)};
        FilterRecord& r = s.Record();
        r.outRect = c.rect;
        r.outLoPlane = std::int16_t(c.lo);
        r.outHiPlane = std::int16_t(c.hi);
        EXPECT_EQ(r.advanceState(), kHostParamError) << c.what;
        EXPECT_EQ(r.outData, nullptr) << c.what;
    }
}

TEST(AdvanceState, ACancelDropsWhatIsPendingAndAnswersUserCanceled)
{
    SessionOver s{HostTest::Pattern(4, 4, 3, 8)};
    FilterRecord& r = s.Record();
    const std::vector<std::uint8_t> kept = s.document->Layer()[0]->samples;
    r.outRect = HostRect{0, 0, 4, 4};
    r.outLoPlane = r.outHiPlane = 0;
    ASSERT_EQ(r.advanceState(), 0);
    // Sixteen bytes are the whole buffer, 4 x 4 samples of one plane.
    std::memset(r.outData, 0, 16);
    s.session->SetAdvanceCancel(true);
    EXPECT_EQ(r.advanceState(), kHostUserCanceled);
    EXPECT_EQ(r.outData, nullptr);
    s.session->SetAdvanceCancel(false);
    // Nothing is pending after the cancel, so this advance succeeds but must not bring the zeros
    // into the layer.
    r.outRect = HostRect{};
    EXPECT_EQ(r.advanceState(), 0);
    EXPECT_EQ(s.document->Layer()[0]->samples, kept);
}

TEST(HostSettings, SignatureAndVersionOfTheHost)
{
    // Each version part fills one byte: 8.0.1 becomes 8 * 65536 + 0 * 256 + 1 = 0x080001.
    Host::HostSettings s = Host::ParseSettings("signature = RWKd\nversion = 8.0.1\nforeground = #FF8000\n");
    EXPECT_EQ(s.signature, HOST_FOURCC('R', 'W', 'K', 'd'));
    EXPECT_EQ(s.version, std::optional<std::intptr_t>(0x080001));
    EXPECT_EQ(Host::ParseSettings("version = none\n").version, std::nullopt);
    EXPECT_EQ(Host::ParseSettings("").signature, kMarrowickSignature);
    // A signature needs exactly four characters and a version exactly three parts that each fit a
    // byte, so 256, -1 and an empty part all fail.
    for (const char* bad : {"signature = ABC", "signature = ABCDE", "version = 8.0", "version = 8.0.1.2",
                            "version = 256.0.0", "version = 8.-1.0", "version = 8..0"})
        EXPECT_THROW(Host::ParseSettings(std::string(bad) + "\n"), Host::HostFailure) << bad;

    SessionOver session{HostTest::Pattern(2, 2, 3, 8), false, nullptr, nullptr, "a.png", s};
    FilterRecord& r = session.Record();
    EXPECT_EQ(r.hostSignature, HOST_FOURCC('R', 'W', 'K', 'd'));
    EXPECT_EQ(r.foreColor[0], 0xFF);
    EXPECT_EQ(r.foreColor[1], 0x80);
    EXPECT_EQ(r.foreColor[2], 0x00);
    std::intptr_t v = 0;
    EXPECT_EQ(r.propertyProcs->getProperty(kMarrowickSignature, kPropVersion, 0, &v, nullptr), 0);
    EXPECT_EQ(v, 0x080001);
    SessionOver without{HostTest::Pattern(2, 2, 3, 8),          false, nullptr, nullptr, "a.png",
                        Host::ParseSettings("version = none\n")};
    // v still holds the answer of the other session, so the return code is what shows that there
    // is no version.
    EXPECT_EQ(without.Record().propertyProcs->getProperty(kMarrowickSignature, kPropVersion, 0, &v, nullptr),
              kHostParamError);
}

} // namespace
