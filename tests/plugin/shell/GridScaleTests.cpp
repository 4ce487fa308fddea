// Grids written on OK come out the same whatever the screen's backing scale: the model
// is taken to image pixels before the grids are drawn into the image.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DocumentPlanes.h"
#include "ShellFixture.h"
#include "core/exchange/HostPixels.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/tools/EditSurfaceUtils.h"
#include "platform/ui/Screen.h"

using namespace ShellTest;

namespace {

// A floor with two vanishing points, in image pixels of a 400 x 250 picture.
std::string FloorText()
{
    Tavolin::Document doc;
    support::DocumentPlanes planes(doc);
    planes.Add(planes.NewGroup(),
               Tavolin::EditSurfaceUtils::WoundPointsToSurfaceBox({138, 150}, {262, 160}, {369, 240}, {31, 240}));
    std::ostringstream out;
    Tavolin::DocumentToStream(doc, out);
    return out.str();
}

class GridScale : public ShellFixture {
protected:
    // The picture's samples after OK with Render Grids on, the screen at scale.
    std::vector<std::uint8_t> WrittenAt(double scale)
    {
        MakeSession(HostTest::Pattern(400, 250, 3, 8), false);
        Session().Resources().Replace({{Tavolin::kPlanesResourceType, {FloorText()}}});
        EXPECT_EQ(Call(kSelectorParameters), 0);
        script = {};
        script.window = true;
        script.run = [&](Project::PFilter& f) {
            f.GetDocument().GetDocumentData()->SetWriteGrids(true);
            PressOK(f, script);
        };
        Native::ScreenInfo screen;
        screen.frame = screen.visibleFrame = {{0, 0}, {1440, 900}};
        screen.backingScale = scale;
        Native::Headless::SetScreens({screen});
        EXPECT_EQ(Call(kSelectorPrepare), 0);
        Call(kSelectorStart);
        screen.backingScale = 1;
        Native::Headless::SetScreens({screen});
        std::vector<std::uint8_t> samples;
        for (const auto& channel : host->document->Layer())
            samples.insert(samples.end(), channel->samples.begin(), channel->samples.end());
        Call(kSelectorFinish);
        return samples;
    }
};

} // namespace

TEST_F(GridScale, GridsWrittenAtBackingScaleTwoMatchThoseAtOne)
{
    std::vector<std::uint8_t> original;
    MakeSession(HostTest::Pattern(400, 250, 3, 8), false);
    for (const auto& channel : host->document->Layer())
        original.insert(original.end(), channel->samples.begin(), channel->samples.end());
    const std::vector<std::uint8_t> one = WrittenAt(1.0);
    const std::vector<std::uint8_t> two = WrittenAt(2.0);
    ASSERT_EQ(one.size(), original.size());
    EXPECT_NE(one, original) << "the grid was drawn";
    EXPECT_EQ(two, one);
}
