// The Block and Solvane sliders' pictures from the framework's resource file: each
// groove piece and indicator has the size of the place the slider plots it into, and
// a slider of each look draws its groove, its icon indicator and its fill from them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CVelmoraSlider.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CIcon.h"
#include "framework/pixels/CIconSet.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Screenshot.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

// A look's places, as depths from the base edge and insets along the track.
struct Look {
    // The depths are measured from the base edge, which Band turns into the bottom, right, top or
    // left edge, so one set of numbers serves four orientations. The insets along the track count
    // from both ends of the slider, and the indicator's extents count from the current position.
    ESliderStyle style;
    const char* name;
    // capLength is measured from the slider's end and not from trackEnd, so an end piece is
    // capLength - trackEnd long: 4 - 3 = 1 pixel for Block, 7 - 4 = 3 for Solvane.
    int trackEnd, trackNear, trackFar, capLength;
    // The indicator reaches iconBefore pixels before the position and iconAfter past it, the
    // position's own pixel being counted in iconAfter: Block's 4 and 5 make an icon 9 pixels long
    // with the position at its column 4.
    int iconBefore, iconAfter, iconDepth, iconGap;
    int fillEnd, fillNear, fillFar;
    int thickness;
    // The pictures are held as functions because the table is filled once, before any test's SetUp
    // has opened the resource file. Calling them inside a test fetches the picture from the
    // drawing tools of that moment.
    std::function<CIcon(CDrawTools&)> left, hmid, right, top, vmid, bottom;
    std::function<CIconSet(CDrawTools&)> up, dn, lf, rt;
};

// The entries are positional, so their order must follow the fields of Look exactly. Many
// neighbours are plain ints, and swapping two of them would still compile and move the expected
// places.
const Look kLooks[] = {
    {kSlider_Block,
     "Block",
     3,
     6,
     10,
     4,
     4,
     5,
     16,
     0,
     4,
     7,
     9,
     16,
     [](CDrawTools& t) { return t.Icon_Slider2GrooveLeft(); },
     [](CDrawTools& t) { return t.Icon_Slider2GrooveHMid(); },
     [](CDrawTools& t) { return t.Icon_Slider2GrooveRight(); },
     [](CDrawTools& t) { return t.Icon_Slider2GrooveTop(); },
     [](CDrawTools& t) { return t.Icon_Slider2GrooveVMid(); },
     [](CDrawTools& t) { return t.Icon_Slider2GrooveBottom(); },
     [](CDrawTools& t) { return t.IconSet_Slider2UpButton(); },
     [](CDrawTools& t) { return t.IconSet_Slider2DnButton(); },
     [](CDrawTools& t) { return t.IconSet_Slider2LfButton(); },
     [](CDrawTools& t) { return t.IconSet_Slider2RtButton(); }},
    {kSlider_Solvane,
     "Solvane",
     4,
     3,
     9,
     7,
     6,
     7,
     12,
     0,
     6,
     6,
     8,
     12,
     [](CDrawTools& t) { return t.Icon_Slider3GrooveLeft(); },
     [](CDrawTools& t) { return t.Icon_Slider3GrooveHMid(); },
     [](CDrawTools& t) { return t.Icon_Slider3GrooveRight(); },
     [](CDrawTools& t) { return t.Icon_Slider3GrooveTop(); },
     [](CDrawTools& t) { return t.Icon_Slider3GrooveVMid(); },
     [](CDrawTools& t) { return t.Icon_Slider3GrooveBottom(); },
     [](CDrawTools& t) { return t.IconSet_Slider3UpButton(); },
     [](CDrawTools& t) { return t.IconSet_Slider3DnButton(); },
     [](CDrawTools& t) { return t.IconSet_Slider3LfButton(); },
     [](CDrawTools& t) { return t.IconSet_Slider3RtButton(); }},
};

// The colour has no alpha bits, so it compares directly with what At answers.
struct Pixel {
    std::uint32_t rgb;
    unsigned alpha;
};

// A pixel of an icon's low-resolution map: planes red, green, blue and alpha.
Pixel IconPixel(const CIcon& icon, int x, int y)
{
    // An icon may lack the map, and a place may be larger than its picture. Both cases answer a
    // wholly transparent pixel, which ExpectPlotted passes over, so a picture that is missing
    // shows up as a low count and not as a read outside the map.
    const CMemoryPixmap* map = icon.Pixmap(kIconResolutionLow);
    if (!map || map->GetPlanes() < 4 || x < 0 || y < 0 || x >= map->GetWidth() || y >= map->GetHeight())
        return {0, 0};
    const unsigned char* base = map->Base();
    // The offset within a plane uses the row bytes and not the width, since rows may be padded.
    // The same offset then serves all four planes, which lie one after another GetPlaneBytes
    // apart.
    const std::size_t at = std::size_t(y) * std::size_t(map->GetRowBytes()) + std::size_t(x);
    const std::size_t plane = std::size_t(map->GetPlaneBytes());
    return {(std::uint32_t(base[at]) << 16) | (std::uint32_t(base[plane + at]) << 8) | base[2 * plane + at],
            base[3 * plane + at]};
}

// The band of a slider between two places along the track and two depths from its
// base edge: the bottom or right edge, the top or left edge when flipped.
CRectL Band(const CRectL& b, bool vertical, bool flipped, int from, int to, int near, int far)
{
    // from and to are coordinates along the track, already including the slider's start, while
    // near and far are distances from the base edge. Without the flip the far depth gives the
    // smaller coordinate: Solvane's fill at depths 6 to 8 in a thickness of 12 covers rows 4 to 6,
    // and flipped it covers rows 6 to 8.
    if (vertical)
        return flipped ? CRectL(b.left + near, from, b.left + far, to)
                       : CRectL(b.right - far, from, b.right - near, to);
    return flipped ? CRectL(from, b.top + near, to, b.top + far) : CRectL(from, b.bottom - far, to, b.bottom - near);
}

bool Inside(const CRectL& r, int x, int y)
{
    // The right and bottom edges are outside, which matches the half-open loops in ExpectPlotted,
    // so two bands that share an edge have no pixel in common.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Draws in the abstract slider's order, so the indicator is the icon form.
class IconSlider : public CVelmoraSlider {
public:
    using CVelmoraSlider::CVelmoraSlider;
    // The qualified call goes straight to CCustomSlider's version without virtual dispatch, so an
    // order of drawing that CVelmoraSlider has of its own is left out.
    void Draw(const CViewState& s) override { CCustomSlider::Draw(s); }
};

// The sliders are built in window coordinates through InWindow, but all expectations are in the
// slider's own coordinates, and At adds kAt back when it reads the surface. The resource file
// stays open from SetUp to TearDown, because the pictures are fetched in between.
class StyledSliderPictures : public PaneTest {
protected:
    // Where the sliders stand in the window; their own coordinates start at 0.
    const CPointL kAt = CPointL(20, 20);
    // The length is 140 in both directions, so a slider at kAt ends at 160 and lies within the 300
    // by 200 area that Paint updates.
    static CRectL Frame(const Look& look, bool vertical)
    {
        return vertical ? CRectL(0, 0, look.thickness, 140) : CRectL(0, 0, 140, look.thickness);
    }
    CRectL InWindow(const CRectL& r) const
    {
        return CRectL(r.left + kAt.h, r.top + kAt.v, r.right + kAt.h, r.bottom + kAt.v);
    }
    void SetUp() override
    {
        // The file is opened before the reference number is cleared and the two singletons are
        // reset, so that what they look up afterwards can come from it. A reset before the opening
        // could leave them filled without the pictures.
        PaneTest::SetUp();
        file_ = Native::ResourceManager::Get().OpenFile(ORTH_BUILD_DIR "/resources/Orthelion.rsrc");
        ClearResourceRefNum();
        CResourceDataProvider::Instance().Reset();
        CDrawTools::Reset();
    }
    void TearDown() override
    {
        // A file that failed to open has no number to close. The clearing and the resets still
        // run, so that the next test does not start with state built on this file, and the base
        // class is torn down last, in the reverse of SetUp.
        if (file_ > 0)
            Native::ResourceManager::Get().CloseFile(file_);
        ClearResourceRefNum();
        CResourceDataProvider::Instance().Reset();
        CDrawTools::Reset();
        PaneTest::TearDown();
    }
    void Paint()
    {
        // The update draws what has been invalidated, so the whole area is marked first; otherwise
        // an unchanged part could keep the pixels of the slider before.
        owner->InvalidateContext(viewtest::Rect(0, 0, 300, 200));
        owner->UpdateContext(viewtest::Rect(0, 0, 300, 200));
    }
    // A pixel of the surface at a point of the slider's own coordinates.
    std::uint32_t At(int x, int y) { return owner->GetOSPort()->PixelAt(x + kAt.h, y + kAt.v) & 0xFFFFFF; }
    void Keep(const std::string& name)
    {
        // Pictures are written only when the environment variable names a directory, so an
        // ordinary run leaves no files. The whole surface is saved, not just the slider's frame.
        if (const char* dir = std::getenv("ORTHELION_TEST_PICTURES")) {
            Native::GraphicsContext& s = *owner->GetOSPort();
            Native::Picture p;
            p.width = s.PixelWidth();
            p.height = s.PixelHeight();
            // The pixels are appended row by row from the top, so the order of the two loops is
            // the layout of the picture and must not be swapped.
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    p.pixels.push_back(s.PixelAt(x, y));
            Native::WritePNG(std::string(dir) + "/" + name + ".png", p);
        }
    }
    // Every opaque pixel of the icon plotted at (left, top) one to one, or its first
    // column (row) repeated along a stretched middle, shows on the surface except
    // inside the rectangles skipped; answers how many pixels were compared.
    int ExpectPlotted(const CIcon& icon, const CRectL& place, bool stretchX, bool stretchY,
                      const std::vector<CRectL>& skip)
    {
        // The count guards against a check that passes because nothing was compared: callers
        // demand a minimum, since an empty place, a missing map or a skip list that covers
        // everything would otherwise raise no failure.
        int compared = 0;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = place.left; x < place.right; ++x) {
                bool skipped = false;
                for (const CRectL& r : skip)
                    skipped = skipped || Inside(r, x, y);
                // Along a stretched direction the index stays 0, because the middle pieces are one
                // pixel long there and IconPixel would answer transparent for any further column
                // or row.
                const Pixel p = IconPixel(icon, stretchX ? 0 : x - place.left, stretchY ? 0 : y - place.top);
                // Partly transparent pixels mix with what lies beneath, so no exact colour can be
                // expected for them. Only an alpha of 255 must reach the surface unchanged.
                if (skipped || p.alpha != 255)
                    continue;
                ++compared;
                EXPECT_EQ(At(x, y), p.rgb) << "at " << x << ", " << y;
            }
        return compared;
    }
    short file_ = 0;
};

TEST_F(StyledSliderPictures, EachPictureHasTheSizeOfItsPlaceInTheSlider)
{
    // Without the file there would be no pictures to measure, so the test ends here with one clear
    // failure.
    ASSERT_GT(file_, 0);
    CDrawTools& tools = *CDrawTools::Get();
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        // For Block this gives end pieces 1 by 4 and an indicator 9 by 16; for Solvane 3 by 6 and
        // 13 by 12. The vertical pieces have the same two numbers exchanged.
        const int cap = look.capLength - look.trackEnd, thick = look.trackFar - look.trackNear;
        const int along = look.iconBefore + look.iconAfter, across = look.iconDepth - look.iconGap;
        struct Case {
            const char* piece;
            CIcon icon;
            CPointL size;
        } cases[] = {
            {"groove left", look.left(tools), CPointL(cap, thick)},
            {"groove middle across", look.hmid(tools), CPointL(1, thick)},
            {"groove right", look.right(tools), CPointL(cap, thick)},
            {"groove top", look.top(tools), CPointL(thick, cap)},
            {"groove middle down", look.vmid(tools), CPointL(thick, 1)},
            {"groove bottom", look.bottom(tools), CPointL(thick, cap)},
            {"indicator up", look.up(tools).Normal(), CPointL(along, across)},
            {"indicator down", look.dn(tools).Normal(), CPointL(along, across)},
            {"indicator left", look.lf(tools).Normal(), CPointL(across, along)},
            {"indicator right", look.rt(tools).Normal(), CPointL(across, along)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.piece);
            EXPECT_EQ(c.icon.Size(), c.size);
            // The high-resolution map must be exactly twice the size in both directions. The null
            // check is an ASSERT because the next line reads through the pointer; it ends the
            // whole test, leaving the remaining pieces unchecked.
            const CMemoryPixmap* high = c.icon.Pixmap(kIconResolutionHigh);
            ASSERT_NE(high, nullptr);
            EXPECT_EQ(CPointL(high->GetWidth(), high->GetHeight()), CPointL(2 * c.size.h, 2 * c.size.v));
            // Somewhere solid: the piece draws something.
            int solid = 0;
            for (int y = 0; y < c.size.v; ++y)
                for (int x = 0; x < c.size.h; ++x)
                    solid += IconPixel(c.icon, x, y).alpha == 255;
            EXPECT_GT(solid, 0);
        }
    }
}

TEST_F(StyledSliderPictures, AFilledSliderOfEachLookDrawsItsGrooveFromItsPieces)
{
    ASSERT_GT(file_, 0);
    CDrawTools& tools = *CDrawTools::Get();
    const std::uint32_t fillColour = 0x1060E0;
    for (const Look& look : kLooks)
        for (EControlOrient orient :
             {kControlOrient_Horizontal, kControlOrient_Vertical, kControlOrient_Down, kControlOrient_Right}) {
            SCOPED_TRACE(::testing::Message() << look.name << " orientation " << orient);
            // Right is a vertical slider and Down a horizontal one. These two are the flipped
            // forms, whose base edge is the left or the top.
            const bool vertical = orient == kControlOrient_Vertical || orient == kControlOrient_Right;
            const bool flipped = orient == kControlOrient_Down || orient == kControlOrient_Right;
            const CRectL b = Frame(look, vertical);
            // The value 10 of 0 to 100 keeps the indicator towards the start, so that most of the
            // groove and the place where the fill is sampled are free of it.
            auto* s = new CVelmoraSlider(*owner, InWindow(b), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                         CObjID("test/pictures"), look.style, kControlSize_Normal, orient, kTicks_None,
                                         0, 10, 0, 100);
            // The colour handed over needs its alpha byte, while fillColour is kept without it
            // because At masks the alpha away.
            s->SetFill(kSliderFill_SolidRGB, CColor(0xFF000000u | fillColour), CColor(0xFFFFFFFFu), nullptr, nullptr,
                       false);
            Paint();
            Keep(std::string("styled-slider-") + look.name + "-" + std::to_string(orient));
            const int start = vertical ? b.top : b.left, end = vertical ? b.bottom : b.right;
            const CRectL fill =
                Band(b, vertical, flipped, start + look.fillEnd, end - look.fillEnd, look.fillNear, look.fillFar);
            // This slider draws its own form of indicator and not the icon, so the pixels under
            // its bounds are left out, as are those of the fill, which lies over the groove.
            CRegion indicator;
            s->GetIndicatorRegion(indicator, s->CurrentPosition());
            const std::vector<CRectL> skip = {fill, indicator.GetBounds()};
            // The fill over the groove, away from the indicator.
            const int fx = vertical ? (fill.left + fill.right) / 2 : end - 20;
            const int fy = vertical ? end - 20 : (fill.top + fill.bottom) / 2;
            // With a length of 140 the sample is at 120 along the track, inside the fill, which
            // ends at 136 for Block and 134 for Solvane.
            EXPECT_EQ(At(fx, fy), fillColour);
            const CIcon first = vertical ? look.top(tools) : look.left(tools);
            const CIcon middle = vertical ? look.vmid(tools) : look.hmid(tools);
            const CIcon last = vertical ? look.bottom(tools) : look.right(tools);
            const int a = look.trackEnd, c = look.capLength, n = look.trackNear, f = look.trackFar;
            // The two end pieces are counted together, since the skipped rectangles may hide one
            // of them; at least one opaque pixel of either must have been compared.
            int compared =
                ExpectPlotted(first, Band(b, vertical, flipped, start + a, start + c, n, f), false, false, skip);
            compared += ExpectPlotted(last, Band(b, vertical, flipped, end - c, end - a, n, f), false, false, skip);
            EXPECT_GT(compared, 0);
            // The middle runs between the end pieces, from 4 to 136 for Block. With the fill taken
            // out of depths 6 to 10, the rows at depths 6 and 9 are left to compare.
            EXPECT_GT(
                ExpectPlotted(middle, Band(b, vertical, flipped, start + c, end - c, n, f), !vertical, vertical, skip),
                0);
            // The next slider takes the same place in the same pane, so this one must be gone
            // before the next Paint.
            delete s;
        }
}

TEST_F(StyledSliderPictures, InTheAbstractOrderTheIconIndicatorShowsWholeOverTheGrooveAndBlockShowsTheFillInIt)
{
    ASSERT_GT(file_, 0);
    CDrawTools& tools = *CDrawTools::Get();
    const std::uint32_t fillColour = 0xD02040;
    for (const Look& look : kLooks)
        for (EControlOrient orient :
             {kControlOrient_Horizontal, kControlOrient_Vertical, kControlOrient_Down, kControlOrient_Right}) {
            SCOPED_TRACE(::testing::Message() << look.name << " orientation " << orient);
            const bool vertical = orient == kControlOrient_Vertical || orient == kControlOrient_Right;
            const bool flipped = orient == kControlOrient_Down || orient == kControlOrient_Right;
            const CRectL b = Frame(look, vertical);
            // The value 50 puts the indicator near the middle of the track, clear of the end
            // pieces.
            auto* s =
                new IconSlider(*owner, InWindow(b), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("test/icon"),
                               look.style, kControlSize_Normal, orient, kTicks_None, 0, 50, 0, 100);
            s->SetFill(kSliderFill_SolidRGB, CColor(0xFF000000u | fillColour), CColor(0xFFFFFFFFu), nullptr, nullptr,
                       false);
            Paint();
            Keep(std::string("styled-slider-icon-") + look.name + "-" + std::to_string(orient));
            const int position = s->CurrentPosition();
            // The icon follows the base edge: up for the bottom, down for the top, left for the
            // right edge and right for the left edge.
            const CIconSet set =
                vertical ? (flipped ? look.rt(tools) : look.lf(tools)) : (flipped ? look.dn(tools) : look.up(tools));
            // The place has exactly the icon's size, so the icon is compared one to one: for Block
            // from position - 4 up to, but not including, position + 5.
            const CRectL place = Band(b, vertical, flipped, position - look.iconBefore, position + look.iconAfter,
                                      look.iconGap, look.iconDepth);
            // Only Block's indicator has a window for the value's colour: three
            // across the position, 4 to 14 from the base edge.
            std::vector<CRectL> skip;
            if (look.style == kSlider_Block) {
                // The window's pixels must all have the fill's colour, 3 by 10 of them, and they
                // are then skipped below, because there the fill shows in place of the icon's own
                // colour.
                const CRectL window = Band(b, vertical, flipped, position - 1, position + 2, 4, 14);
                skip.push_back(window);
                for (int y = window.top; y < window.bottom; ++y)
                    for (int x = window.left; x < window.right; ++x)
                        EXPECT_EQ(At(x, y), fillColour) << x << ", " << y;
            }
            // The fill's rectangle is not skipped here, unlike in the test before: in this order
            // the indicator lies on top, so a fill drawn over the icon outside the window would
            // fail.
            EXPECT_GT(ExpectPlotted(set.Normal(), place, false, false, skip), 20);
            delete s;
        }
}

} // namespace
