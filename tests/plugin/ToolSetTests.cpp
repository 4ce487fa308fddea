// The tool palette's ids both ways and which tools the document can use.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/editing/MarqueeModeManager.h"
#include "core/model/AddSurfaceDeed.h"
#include "core/model/MultiUndoer.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CIconSet.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "plugin/shell/ToolSet.h"
#include "support/DocumentPlanes.h"
#include "support/PlaneBoxes.h"
#include "support/ShellDocument.h"
#include "support/TestProcess.h"

using namespace Tavolin;

namespace {

// Pairs a core tool id with the framework name it must map to; the same row serves both
// directions.
struct Named {
    ToolID tool;
    const char* name;
};
const Named kNames[] = {
    {kToolEditPlane, "tavolin/tool/arrow"},     {kToolCreatePlane, "tavolin/tool/create"},
    {kToolMarquee, "tavolin/tool/marquee"},     {kToolCloneStamp, "tavolin/tool/stamp"},
    {kToolTransform, "tavolin/tool/transform"}, {kToolHand, "tavolin/tool/hand"},
    {kToolZoom, "tavolin/tool/zoom"},           {kToolEyedropper, "tavolin/tool/eyedropper"},
    {kToolBrush, "tavolin/tool/brush"},         {kToolMeasure, "tavolin/tool/measure"},
};

// Checks both directions with the same table, so the two mappings cannot drift apart unnoticed.
// Names that belong to the set or to another control, an unknown name and an empty id must all
// fall back to the edit-plane tool.
TEST(ToolIDs, EachToolMapsToItsNameAndBackAndUnknownValuesToTheEditPlaneTool)
{
    for (const Named& n : kNames) {
        EXPECT_TRUE(CoreToFramework(n.tool).EqualsName(n.name)) << n.name;
        EXPECT_EQ(n.tool, FrameworkToCore(Kalvex::CObjID(n.name))) << n.name;
    }
    EXPECT_TRUE(kTool_MainSet.EqualsName("tavolin/tool/set/main"));
    EXPECT_TRUE(kTool_MainGroup.EqualsName("tavolin/tool/group/main"));
    for (const char* other : {"tavolin/tool/set/main", "tavolin/tool/bogus", "tavolin/optionsbar/shared/Flyout"})
        EXPECT_EQ(kToolEditPlane, FrameworkToCore(Kalvex::CObjID(other))) << other;
    EXPECT_EQ(kToolEditPlane, FrameworkToCore(Kalvex::CObjID()));
    // Values just outside the range 1 to 10, and some far from it. The cast makes ids that no
    // enumerator names, and the mapping has to take them without failing.
    for (int value : {0, 11, -1, 1000})
        EXPECT_EQ(kTool_Arrow, CoreToFramework(ToolID(value))) << value;
}

// Sets bit t for tool number t, the layout the disabled masks are compared in. Mask({5}) is 32 and
// Mask({1, 3}) is 2 + 8 = 10; an empty list gives 0.
ToolMask Mask(std::initializer_list<int> tools)
{
    ToolMask m = 0;
    for (int t : tools)
        m |= ToolMask(1) << t;
    return m;
}

// Without planes the six plane tools are disabled whatever the marquee value is, and a current
// tool among them is replaced by 2. With planes only tool 5 can be disabled, and only marquee
// value 2 enables it; its replacement is 3. For example, with planes, marquee 1 and current 5, bit
// 5 is set in the mask and the answer is 3, while current 3 is not in the mask and stays.
TEST(ToolsState, PlaneToolsNeedAPlaneTransformAFloatingDuplicateAndADisabledCurrentToolIsReplaced)
{
    const ToolMask none = 0, planeTools = Mask({1, 3, 4, 5, 9, 10}), transform = Mask({5});
    struct Case {
        bool planes;
        int marquee;
        int current;
        ToolMask disabled;
        int replacement; // 0: the current tool stays
    } cases[] = {
        {false, 0, 3, planeTools, 2},  {false, 0, 1, planeTools, 2}, {false, 0, 4, planeTools, 2},
        {false, 0, 5, planeTools, 2},  {false, 2, 5, planeTools, 2}, {false, 0, 9, planeTools, 2},
        {false, 0, 10, planeTools, 2}, {false, 0, 2, planeTools, 0}, {false, 0, 6, planeTools, 0},
        {false, 0, 7, planeTools, 0},  {false, 0, 8, planeTools, 0}, {false, 0, 0, planeTools, 0},
        {true, 0, 5, transform, 3},    {true, 1, 5, transform, 3},   {true, 1, 3, transform, 0},
        {true, 0, 1, transform, 0},    {true, 1, 10, transform, 0},  {true, 2, 5, none, 0},
        {true, 2, 3, none, 0},         {true, 2, 2, none, 0},
    };
    for (const Case& c : cases) {
        // Calls the overload that takes plain values, so the whole table runs without a document.
        const ToolsState s = ToolsStateFor(c.planes, c.marquee, ToolID(c.current));
        EXPECT_EQ(c.disabled, s.disabled) << c.planes << " " << c.marquee << " " << c.current;
        EXPECT_EQ(c.replacement, s.replacement) << c.planes << " " << c.marquee << " " << c.current;
    }
}

// Covers the overload that reads planes, marquee and current tool from a document. The brush suits
// both halves: it is usable while a plane exists, and it is among the tools disabled once the
// plane is gone.
TEST(ToolsState, UndoingTheOnlyPlaneDisablesThePlaneToolsAgain)
{
    support::ShellDocument doc;
    support::DocumentPlanes planes(doc.document);
    auto group = planes.NewGroup();
    auto plane = std::make_unique<Surface>(
        support::MakeBox(Point<double>(100, 300), Point<double>(900, 250), Point<double>(-400, 200), 0.3), group,
        nullptr, false);
    // The plane is added as a deed through the undoer, not put into the document directly, so that
    // the Undo below has something to take back.
    doc.Data().GetMultiUndoer()->PostDeed(std::make_shared<AddSurfaceDeed>(doc.document, std::move(plane)));
    doc.Data().SetCurTool(kToolBrush);
    ASSERT_FALSE(doc.Planes().empty());
    EXPECT_EQ(Mask({5}), ToolsStateFor(doc.document).disabled);
    EXPECT_EQ(kNoTool, ToolsStateFor(doc.document).replacement);

    doc.Data().GetMultiUndoer()->Undo();
    ASSERT_TRUE(doc.Planes().empty());
    EXPECT_EQ(Mask({1, 3, 4, 5, 9, 10}), ToolsStateFor(doc.document).disabled);
    EXPECT_EQ(kToolCreatePlane, ToolsStateFor(doc.document).replacement);
}

TEST(ToolIcons, EachToolHasItsOwnIconResource)
{
    // Slot 0 is filled with null so that the tool number can be used as the index directly.
    const char* icons[] = {nullptr,
                           "TB_editPlane.png",
                           "TB_createPlane.png",
                           "TB_planeSelect.png",
                           "TB_clonebrush.png",
                           "TB_transform.png",
                           "TB_hand.png",
                           "TB_zoom.png",
                           "TB_eyedropper.png",
                           "TB_paintbrush.png",
                           "TB_measure.png"};
    for (int t = 1; t <= 10; ++t)
        EXPECT_STREQ(icons[t], ToolIconName(ToolID(t))) << t;
    EXPECT_EQ(nullptr, ToolIconName(kNoTool));
}

// Needs the built resource file on disk. A name that matches no resource, or an icon without a
// high-resolution image, fails here even though the name test above passes.
TEST(ToolIcons, EachToolsIconLoadsFromTheResourceFileAtBothResolutions)
{
    Native::Application::UseHeadless();
    TestSupport::TestProcess process;
    const short file = Native::ResourceManager::Get().OpenFile(ORTH_BUILD_DIR "/resources/Orthelion.rsrc");
    ASSERT_GT(file, 0);
    // The framework's remembered file number and the provider's state are dropped, so that the
    // icons are looked up with the file just opened and not with anything left by an earlier test.
    Kalvex::ClearResourceRefNum();
    Kalvex::CResourceDataProvider::Instance().Reset();
    for (int t = 1; t <= 10; ++t) {
        Kalvex::CIconSet set(ToolIconName(ToolID(t)));
        // The size is 24 by 24 for the set as a whole; the high-resolution image is only checked
        // for being there.
        EXPECT_EQ(24, set.Width()) << ToolIconName(ToolID(t));
        EXPECT_EQ(24, set.Height()) << ToolIconName(ToolID(t));
        const Kalvex::CMemoryPixmap* high = set.Normal().Pixmap(Kalvex::kIconResolutionHigh);
        ASSERT_NE(nullptr, high) << ToolIconName(ToolID(t));
    }
    // After the file is closed its number must not be used again, so the framework's state is
    // cleared a second time for the tests that follow.
    Native::ResourceManager::Get().CloseFile(file);
    Kalvex::ClearResourceRefNum();
    Kalvex::CResourceDataProvider::Instance().Reset();
}

} // namespace
