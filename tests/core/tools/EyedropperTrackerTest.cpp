/*
 * Samples colours with the eyedropper tool and checks the paint brush colour it sets. The
 * fixture's layer hands out an EyedropperTracker wherever the mouse goes, TrackerDriver feeds it
 * moves and presses, and the result is read from the document's PaintBrushModeManager, with
 * ColorLog recording the change messages. Inside the view port the colour comes from the
 * document's source image, outside it from the screen, and it is zero when no image is installed.
 */
#include "core/tools/EyedropperTracker.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/CanvasViewBase.h"
#include "core/tools/Layer.h"
#include "support/FakeFrameworkView.h"
#include "support/FakeShellAccess.h"
#include "support/RecordingCursors.h"
#include "support/TrackerDriver.h"

#include <gtest/gtest.h>

#include <optional>

namespace Tavolin::test {
namespace {

struct EyedropperLayer : Layer {
    EyedropperLayer(LayeredView* view, Document* document) : Layer(kBaseLayer, true), view(view), document(document) {}
    std::unique_ptr<Tracker> DoAcquireTracker(Point<double> const&, bool) override
    {
        return std::make_unique<EyedropperTracker>(view, document);
    }
    LayeredView* view;
    Document* document;
};

// Hears the paint colour.
struct ColorLog : Listener<ChangeBrushColorMessage const&> {
    void ListenToMessage(ChangeBrushColorMessage const& m) override { colors.push_back(m.color); }
    std::vector<RGBColor> colors;
};

struct EyedropperTest : ::testing::Test {
    EyedropperTest()
    {
        fake.SetLayeredView(&view);
        view.InstallLayer(std::make_unique<EyedropperLayer>(&view, &document));
        Paint().RegisterForChangeBrushColor(&log);
    }

    // A 20 x 20 image of one colour, shown at zoom 1 in a 100 x 100 pane (so it
    // is centred, 40 local units from the pane's edges).
    template <class Pixel>
    void Show(Pixel pixel, double dataScale)
    {
        auto image = std::make_unique<TiledImage<Pixel>>(Point<int>(20, 20), true);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                image->Set(pixel, x, y);
        // 8-bit pixels go in the first slot of the reference and any other type in the second; the
        // slot not used stays null.
        std::unique_ptr<ImageReference<TiledImage>> reference;
        if constexpr (std::is_same_v<Pixel, ImagePixel>)
            reference = std::make_unique<ImageReference<TiledImage>>(std::move(image), nullptr);
        else
            reference = std::make_unique<ImageReference<TiledImage>>(nullptr, std::move(image));
        document.GetDocumentData()->InstallSourceImage(std::make_unique<SourceImage>(std::move(reference), L"image"));
        // The number of data units along a side: 20 pixels at scale 2 give 10, with the view
        // centred on (5, 5).
        int const side = static_cast<int>(20 / dataScale);
        view.ResizeDataSize(Point<int>(side, side), false);
        view.SetZoom(1, Point<double>(side / 2.0, side / 2.0));
    }

    PaintBrushModeManager& Paint() { return *document.GetDocumentData()->GetPaintBrushModeManager(); }

    Document document;
    // Declaration order matters: view is given the address of fake, and driver refers to both, so
    // fake has to be built first.
    FakeFrameworkView fake{Point<int>(100, 100)};
    CanvasViewBase view{&fake};
    TrackerDriver driver{view, fake};
    RecordingCursors cursors;
    ColorLog log;
};

TEST_F(EyedropperTest, ClickOnADeepImageNarrowsItsChannels)
{
    Show(ImagePixel16{0, 16384, 32768, 32768}, 1);
    driver.Press(Point<double>(5, 5));
    driver.Release(Point<double>(5, 5));
    // 32768 is full scale, so red 32768 becomes 255 and green 16384 becomes 127.5, cut to 127.
    // Pixels list blue first and red third, while RGBColor has red second; its first field is 0
    // although the pixel's alpha is full.
    EXPECT_EQ(Paint().GetCurrentBrushColor(), (RGBColor{0, 255, 127, 0}));
    EXPECT_EQ(log.colors.size(), 1u);
}

TEST_F(EyedropperTest, DataPointsBecomeImagePixelsThroughTheBackingScale)
{
    support::FakeShellAccess shell(2.0f);
    // Left half red, right half blue, in a 20-pixel image shown as 10 data units.
    Show(ImagePixel{0, 0, 255, 255}, 2);
    auto* image = document.GetDocumentData()->GetSourceImage()->GetImage()->Get8();
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            image->Set(ImagePixel{255, 0, 0, 255}, x, y);
    driver.Press(Point<double>(2, 2)); // pixel (4, 4)
    EXPECT_EQ(Paint().GetCurrentBrushColor(), (RGBColor{0, 255, 0, 0}));
    driver.Move(Point<double>(8, 2)); // pixel (16, 4)
    EXPECT_EQ(Paint().GetCurrentBrushColor(), (RGBColor{0, 0, 0, 255}));
    driver.Move(Point<double>(8, 2), kShiftKey); // same point: not sampled again
    driver.Release(Point<double>(8, 2));
    // One message for red and one for blue; the Shift move over the same point adds none.
    EXPECT_EQ(log.colors.size(), 2u);
}

TEST_F(EyedropperTest, OutsideTheViewPortTheScreenIsRead)
{
    Show(ImagePixel{0, 0, 255, 255}, 1);
    fake.SetScreenOrigin(Point<int>(300, 200));
    fake.SetScreenColor(RGBColor{255, 1, 2, 3});
    // The view port spans data -40 .. 60; data 70 is local 110.
    driver.Press(Point<double>(5, 5));
    driver.Move(Point<double>(70, 5.4));
    // Local points are data plus 40, so (70, 5.4) is (110, 45.4); with the screen origin (300,
    // 200) that is (410, 245.4), read at whole pixel (410, 245).
    EXPECT_EQ(fake.LastScreenColorPoint(), Point<int>(410, 245));
    EXPECT_EQ(Paint().GetCurrentBrushColor(), (RGBColor{255, 1, 2, 3}));
    driver.Release(Point<double>(70, 5.4));
}

TEST_F(EyedropperTest, WithoutAnImageTheColourIsZeroAndTheProbeShowsTheDropper)
{
    // A colour other than zero beforehand shows that the probe leaves it alone and that the press
    // is what clears it.
    Paint().SetCurrentBrushColor(RGBColor{255, 9, 9, 9});
    view.ResizeDataSize(Point<int>(20, 20), false);
    view.SetZoom(1, Point<double>(10, 10));
    driver.Move(Point<double>(3, 3));
    EXPECT_EQ(cursors.Last(), kEyedropperCursor);
    EXPECT_EQ(Paint().GetCurrentBrushColor(), (RGBColor{255, 9, 9, 9}));
    driver.Press(Point<double>(3, 3));
    EXPECT_EQ(Paint().GetCurrentBrushColor(), (RGBColor{0, 0, 0, 0}));
    driver.Release(Point<double>(3, 3));
}

} // namespace
} // namespace Tavolin::test
