/*
 * Checks the value object that remembers where a window goes: its defaults, the bounds it works
 * out for a screen and a title bar, and the binary record it is saved as. The bounds cases go
 * through GetDefaultBounds, where negative sizes and positions are percentages and positive ones
 * plain units. The stream cases write with PutStream, set the read position back to 0 and read
 * with GetStream from the same container. Records that PutStream would not write are put together
 * by hand from a version, a length and filler.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/foundation/CContainer.h"
#include "framework/foundation/CError.h"
#include "framework/ui/CWindowState.h"

using namespace Kalvex;

namespace {

const CRectL kScreen(0, 0, 1000, 800);
const CRectL kNoFrame(0, 0, 0, 0);
// What a frame adds around its content: the top reaches 22 above it, the other sides add nothing.
const CRectL kTitleBar(0, -22, 0, 0);

void PutLE32(CMemoryContainer& c, std::uint32_t v)
{
    c.Put_unum32(v);
}

} // namespace

TEST(WindowState, DefaultsAreDefaultStateMainMonitorFullSizeAndSlopTwo)
{
    const CWindowState s;
    EXPECT_EQ(s.GetState(), kWinState_Default);
    EXPECT_EQ(s.GetMonitor(), kMonitor_Main);
    EXPECT_EQ(s.LastBounds(), CRectL());
    EXPECT_EQ(s.UserBounds(), CRectL());
    EXPECT_EQ(s.GetSize(), CPointL(-100, -100));
    EXPECT_EQ(s.GetPosition(), CPointL(0, 0));
    EXPECT_EQ(s.GetSlop(), CPointS(2, 2));
}

TEST(WindowState, DefaultStateFillsTheScreenLessTwoPixelsEachSide)
{
    CRectL r;
    CWindowState().GetDefaultBounds(kScreen, kNoFrame, r);
    EXPECT_EQ(r, CRectL(2, 2, 998, 798));
    // With a title bar the frame still fills the screen; the content starts below it.
    CWindowState().GetDefaultBounds(kScreen, kTitleBar, r);
    EXPECT_EQ(r, CRectL(2, 24, 998, 798));
}

TEST(WindowState, HalfSizeAtHalfPositionCentresTheFrame)
{
    CRectL r;
    // Negative values are percentages: -50 of 996 gives the width 498, and the position takes half
    // of the 498 left over, 249, on top of the slop of 2.
    CWindowState(kMonitor_Main, CPointL(-50, -50), CPointL(-50, -50)).GetDefaultBounds(kScreen, kNoFrame, r);
    // Inset screen 996 x 796: frame 498 x 398, free space halved: 249, 199.
    EXPECT_EQ(r, CRectL(2 + 249, 2 + 199, 2 + 249 + 498, 2 + 199 + 398));
    EXPECT_EQ((r.left - 0) - (1000 - r.right), 0);
    EXPECT_EQ((r.top - 0) - (800 - r.bottom), 0);
}

TEST(WindowState, SizesBelowOneGiveContentOfOne)
{
    struct Case {
        CPointL size;
    } cases[] = {{{0, 0}}, {{0, 5}}};
    for (const auto& c : cases) {
        CRectL r;
        // A slop of 0 leaves the screen as it is, so the frame's corner is the position itself,
        // (10, 20), and the content starts 22 lower, at 42.
        CWindowState(kMonitor_Main, c.size, CPointL(10, 20), CPointS(0, 0)).GetDefaultBounds(kScreen, kTitleBar, r);
        EXPECT_EQ(r.right - r.left, 1);
        EXPECT_EQ(r.bottom - r.top, std::max(c.size.v, 1));
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 20 + 22);
    }
}

TEST(WindowState, SetSizeIfZeroFillsOnlyZeroComponents)
{
    CWindowState s(kMonitor_Main, CPointL(0, 150), CPointL());
    s.SetSizeIfZero(CPointL(300, 200));
    EXPECT_EQ(s.GetSize(), CPointL(300, 150));
}

TEST(WindowState, StreamRecordIsVersionLengthAndSixtyBytesOfFields)
{
    CWindowState s(kWinState_Maximized, CRectL(1, 2, 3, 4), CRectL(5, 6, 7, 8));
    s.SetDefault(kMonitor_Thin, CPointL(-40, 300), CPointL(-10, 7), CPointS(-3, 32767));
    // Set last, so that the record holds this state whatever SetDefault left there.
    s.SetState(kWinState_Maximized);
    CMemoryContainer c;
    s.PutStream(c);
    // The header of version and length takes eight bytes, which the stated 60 do not count.
    ASSERT_EQ(c.GetLength(), 68u);
    const unsigned char* d = c.GetData();
    auto at32 = [&](int o) {
        std::int32_t v;
        std::memcpy(&v, d + o, 4);
        return v;
    };
    auto at16 = [&](int o) {
        std::int16_t v;
        std::memcpy(&v, d + o, 2);
        return v;
    };
    EXPECT_EQ(at32(0), 2);
    EXPECT_EQ(at32(4), 60);
    EXPECT_EQ(at32(8), 3);
    EXPECT_EQ(at32(12), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(at32(16 + 4 * i), i + 1);
    EXPECT_EQ(at32(48), -40);
    EXPECT_EQ(at32(52), 300);
    EXPECT_EQ(at32(56), -10);
    EXPECT_EQ(at32(60), 7);
    EXPECT_EQ(at16(64), -3);
    EXPECT_EQ(at16(66), 32767);

    c.SetReadPosition(0);
    CWindowState back;
    back.GetStream(c);
    EXPECT_EQ(back, s);
}

TEST(WindowState, SwappedStreamWritesAndReadsBigEndian)
{
    CWindowState s(kMonitor_Wide, CPointL(-30, 20), CPointL(4, -5), CPointS(9, -1));
    CMemoryContainer c;
    c.swap = true;
    s.PutStream(c);
    // Big-endian puts the low byte of a 32-bit number last, so version 2 shows in byte 3 and
    // length 60 in byte 7.
    EXPECT_EQ(c.GetData()[3], 2);
    EXPECT_EQ(c.GetData()[7], 60);
    c.SetReadPosition(0);
    CWindowState back;
    back.GetStream(c);
    EXPECT_EQ(back, s);
}

TEST(WindowState, OtherVersionsAndShortPayloadsAreSkippedAndTheNextRecordReads)
{
    struct Case {
        std::uint32_t version, length;
    } cases[] = {{3, 80}, {1, 0}, {2, 12}};
    // The reader has to move on by the stated length even when it cannot use the payload: for {2,
    // 12} the next record starts at 8 + 12 = 20.
    for (const auto& k : cases) {
        CMemoryContainer c;
        PutLE32(c, k.version);
        PutLE32(c, k.length);
        c.Fill(k.length, 0x7f);
        const CWindowState next(kWinState_Normal, CRectL(10, 20, 30, 40));
        next.PutStream(c);
        c.SetReadPosition(0);
        CWindowState s;
        s.GetStream(c);
        EXPECT_EQ(s, CWindowState()) << k.version << " " << k.length;
        EXPECT_EQ(c.GetPosition(), 8u + k.length);
        s.GetStream(c);
        EXPECT_EQ(s, next);
    }
}

TEST(WindowState, LongerVersionTwoPayloadReadsTheFieldsAndSkipsTheRest)
{
    const CWindowState s(kWinState_Minimized, CRectL(-1, -2, 3, 4));
    CMemoryContainer inner;
    s.PutStream(inner);
    CMemoryContainer c;
    PutLE32(c, 2);
    // 64 is the 60 known bytes and one number more; the 77 after them lies outside the record and
    // must still be there to read.
    PutLE32(c, 64);
    c.Put(inner.GetData() + 8, 60);
    c.Put_unum32(0xdeadbeef);
    c.Put_unum32(77);
    c.SetReadPosition(0);
    CWindowState back;
    back.GetStream(c);
    EXPECT_EQ(back, s);
    EXPECT_EQ(c.Get_unum32(), 77u);
}

TEST(WindowState, LengthPastTheDataIsEndOfDataAndChangesNothing)
{
    struct Case {
        std::uint32_t version, length, present;
    } cases[] = {{2, 60, 40}, {2, 0xffffffff, 60}, {5, 100, 10}};
    // Added to the position 8 in 32 bits, 0xffffffff would wrap round to 7, so that case needs the
    // length held against the bytes that are left.
    for (const auto& k : cases) {
        CMemoryContainer c;
        PutLE32(c, k.version);
        PutLE32(c, k.length);
        c.Fill(k.present, 1);
        c.SetReadPosition(0);
        CWindowState s(kWinState_Normal);
        EXPECT_THROW(s.GetStream(c), CError) << k.version << " " << k.length;
        EXPECT_EQ(s, CWindowState(kWinState_Normal));
    }
}
