// The tool palette's ids both ways and which tools the document can use.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/editing/MarqueeModeManager.h"
#include "core/model/AddSurfaceDeed.h"
#include "core/model/MultiUndoer.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CIconSet.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "plugin/shell/ToolSet.h"
#include "support/DocumentPlanes.h"
#include "support/PlaneBoxes.h"
#include "support/ShellDocument.h"
#include "support/TestProcess.h"

using namespace Tavolin;

namespace {

// Pairs each core tool with its framework name. The mapping test reads the table both ways, and
// the Palette fixture makes one button from each row.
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

TEST(ToolIDs, EachToolMapsToItsNameAndBackAndUnknownValuesToTheEditPlaneTool)
{
    for (const Named& n : kNames) {
        EXPECT_TRUE(CoreToFramework(n.tool).EqualsName(n.name)) << n.name;
        EXPECT_EQ(n.tool, FrameworkToCore(Kalvex::CObjID(n.name))) << n.name;
    }
    EXPECT_TRUE(kTool_MainSet.EqualsName("tavolin/tool/set/main"));
    EXPECT_TRUE(kTool_MainGroup.EqualsName("tavolin/tool/group/main"));
    // A set's id or a control's id is not a tool, even when it is a real name, and falls back to
    // the edit plane tool.
    for (const char* other : {"tavolin/tool/set/main", "tavolin/tool/bogus", "tavolin/optionsbar/shared/Flyout"})
        EXPECT_EQ(kToolEditPlane, FrameworkToCore(Kalvex::CObjID(other))) << other;
    EXPECT_EQ(kToolEditPlane, FrameworkToCore(Kalvex::CObjID()));
    // 0 and 11 lie just outside the tool numbers 1 to 10.
    for (int value : {0, 11, -1, 1000})
        EXPECT_EQ(kTool_Arrow, CoreToFramework(ToolID(value))) << value;
}

// Sets bit t for tool t, so bit 0 stays clear for the tools 1 to 10: Mask({1, 3}) is 2 + 8 = 10
// and Mask({5}) is 32.
ToolMask Mask(std::initializer_list<int> tools)
{
    ToolMask m = 0;
    for (int t : tools)
        m |= ToolMask(1) << t;
    return m;
}

TEST(ToolsState, PlaneToolsNeedAPlaneTransformAFloatingDuplicateAndADisabledCurrentToolIsReplaced)
{
    // Tools 2, 6, 7 and 8 (create plane, hand, zoom, eyedropper) are in neither mask: they work
    // with no plane at all.
    const ToolMask none = 0, planeTools = Mask({1, 3, 4, 5, 9, 10}), transform = Mask({5});
    // Of the marquee values tried, only 2 enables transform, and only with planes. With {true, 1,
    // 5} transform gives way to 3, the marquee; with {false, 2, 5} the missing plane decides and
    // the replacement is 2, create plane.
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
        const ToolsState s = ToolsStateFor(c.planes, c.marquee, ToolID(c.current));
        EXPECT_EQ(c.disabled, s.disabled) << c.planes << " " << c.marquee << " " << c.current;
        EXPECT_EQ(c.replacement, s.replacement) << c.planes << " " << c.marquee << " " << c.current;
    }
}

// Checks the same rules on a real document, where the answer has to come from its planes and its
// current tool.
TEST(ToolsState, UndoingTheOnlyPlaneDisablesThePlaneToolsAgain)
{
    support::ShellDocument doc;
    support::DocumentPlanes planes(doc.document);
    auto group = planes.NewGroup();
    auto plane = std::make_unique<Surface>(
        support::MakeBox(Point<double>(100, 300), Point<double>(900, 250), Point<double>(-400, 200), 0.3), group,
        nullptr, false);
    doc.Data().GetMultiUndoer()->PostDeed(std::make_shared<AddSurfaceDeed>(doc.document, std::move(plane)));
    // The brush needs a plane, so it stays while there is one and has to be replaced after the
    // undo; a tool such as the hand would show no difference.
    doc.Data().SetCurTool(kToolBrush);
    ASSERT_FALSE(doc.Planes().empty());
    EXPECT_EQ(Mask({5}), ToolsStateFor(doc.document).disabled);
    EXPECT_EQ(kNoTool, ToolsStateFor(doc.document).replacement);

    doc.Data().GetMultiUndoer()->Undo();
    ASSERT_TRUE(doc.Planes().empty());
    EXPECT_EQ(Mask({1, 3, 4, 5, 9, 10}), ToolsStateFor(doc.document).disabled);
    EXPECT_EQ(kToolCreatePlane, ToolsStateFor(doc.document).replacement);
}

// The tools' icons as the plug-in's resource file holds them.
class ToolIcons : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        file = Native::ResourceManager::Get().OpenFile(ORTH_BUILD_DIR "/resources/Orthelion.rsrc");
        ASSERT_GT(file, 0);
        // Both are cleared once the file is open and again after it is closed, so that nothing
        // kept from before either step is carried past it.
        Kalvex::ClearResourceRefNum();
        Kalvex::CResourceDataProvider::Instance().Reset();
    }
    void TearDown() override
    {
        // TearDown runs even when the assertion in SetUp fails, and then there is no open file to
        // close.
        if (file > 0)
            Native::ResourceManager::Get().CloseFile(file);
        Kalvex::ClearResourceRefNum();
        Kalvex::CResourceDataProvider::Instance().Reset();
    }
    TestSupport::TestProcess process;
    short file = 0;
};

TEST_F(ToolIcons, EachToolHasItsOwnIconResource)
{
    // The null in front makes the index equal to the tool number.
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

TEST_F(ToolIcons, EachToolsIconLoadsFromTheResourceFileAtBothResolutions)
{
    for (int t = 1; t <= 10; ++t) {
        // The set is made from the name ToolIconName gives, so a name with no matching resource
        // shows up here.
        Kalvex::CIconSet set(ToolIconName(ToolID(t)));
        EXPECT_EQ(24, set.Width()) << ToolIconName(ToolID(t));
        EXPECT_EQ(24, set.Height()) << ToolIconName(ToolID(t));
        const Kalvex::CMemoryPixmap* high = set.Normal().Pixmap(Kalvex::kIconResolutionHigh);
        ASSERT_NE(nullptr, high) << ToolIconName(ToolID(t));
    }
}

// The share of the pixels a map covers (alpha at least half) that stand out from a
// background gray by 40 levels of luma once laid over it; maps of planes red, green,
// blue and alpha.
double ShareStandingOut(const Kalvex::CMemoryPixmap& map, double background)
{
    const unsigned char* base = map.Base();
    const std::size_t plane = std::size_t(map.GetPlaneBytes());
    int covered = 0, standing = 0;
    for (int y = 0; y < map.GetHeight(); ++y)
        for (int x = 0; x < map.GetWidth(); ++x) {
            // Rows advance by the row bytes, which may exceed the width. The same offset serves
            // each plane: red at at, green at plane + at, alpha at 3 * plane + at.
            const std::size_t at = std::size_t(y) * std::size_t(map.GetRowBytes()) + std::size_t(x);
            const double a = base[3 * plane + at] / 255.0;
            // Alpha 128 of 255 counts as covered, 127 does not.
            if (a < 0.5)
                continue;
            ++covered;
            const double luma = 0.299 * base[at] + 0.587 * base[plane + at] + 0.114 * base[2 * plane + at];
            // The difference comes to a * (luma - background). Opaque black on 0x1F differs by 31
            // and does not count, opaque white differs by 224 and does. At half alpha the luma has
            // to be about 80 away to reach 40.
            standing += std::abs(luma * a + background * (1 - a) - background) >= 40;
        }
    // A map with no covered pixel gives 0 instead of a division by zero, and so fails the
    // one-fifth test.
    return covered ? double(standing) / covered : 0;
}

// The current tool's button is lit with the darker fill of a pressed button, and the
// dialog may take any of the four colour themes: on every theme's face (0xF0F0F0,
// 0xB8B8B8, 0x535353, 0x323232) and lit fill (0xBFBFBF, 0x808080, 0x363636, 0x1F1F1F)
// a fifth of each icon at least stands out, so no tool's picture sinks into its button.
TEST_F(ToolIcons, EachToolsIconStandsOutOnEveryThemesFaceAndLitButton)
{
    // The faces come first, then the lit fills. Each colour has equal channels, so one number is
    // also its luma.
    const double backgrounds[] = {0xF0, 0xB8, 0x53, 0x32, 0xBF, 0x80, 0x36, 0x1F};
    for (int t = 1; t <= 10; ++t) {
        Kalvex::CIconSet set(ToolIconName(ToolID(t)));
        for (Kalvex::ResourceIconResolution r : {Kalvex::kIconResolutionLow, Kalvex::kIconResolutionHigh}) {
            const Kalvex::CMemoryPixmap* map = set.Normal().Pixmap(r);
            ASSERT_NE(nullptr, map) << ToolIconName(ToolID(t));
            ASSERT_GE(map->GetPlanes(), 4);
            for (double gray : backgrounds)
                EXPECT_GE(ShareStandingOut(*map, gray), 0.2)
                    << ToolIconName(ToolID(t)) << " at resolution " << int(r) << " on gray " << gray;
        }
    }
}

} // namespace

#include "framework/controls/drawn/CToolButton.h"
#include "framework/ui/ViewFixture.h"

namespace {

using Kalvex::CObjID;

// Keeps the announced tools in the order they arrive, so a test can check both which ones came and
// that no others did.
struct DoubleClicks : Listener<ToolID const> {
    void ListenToMessage(ToolID tool) override { heard.push_back(tool); }
    std::vector<ToolID> heard;
};

// The palette over a document, with one button per tool in a window.
class Palette : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        window = std::make_unique<viewtest::TestContext>(Kalvex::CRectL(0, 0, 40, 400));
        window->Open();
        // Made before the buttons, which refer to it only by the id kTool_MainSet.
        set = std::make_unique<ToolSet>(&doc.document);
        int top = 0;
        for (const Named& n : kNames) {
            // The array is indexed by tool number, so slot 0 stays null. Buttons are 28 high at
            // steps of 30; the last one ends at 298, inside the window's 400.
            buttons[n.tool] =
                new Kalvex::CToolButton(*window, Kalvex::CRectL(0, top, 30, top + 28), Kalvex::CFlags<unsigned int>(),
                                        Kalvex::CFlags<unsigned int>(), CObjID(n.name), kTool_MainSet);
            top += 30;
        }
    }
    void TearDown() override
    {
        // The window goes first, while the set its buttons name still exists. The document is a
        // member and outlives both.
        window.reset();
        set.reset();
        ViewTest::TearDown();
    }
    // Reads the buttons themselves and not the computed mask, so it shows what the palette really
    // applied. The tool numbers come out in ascending order.
    std::vector<int> EnabledTools() const
    {
        std::vector<int> on;
        for (int t = 1; t <= 10; ++t)
            if (buttons[t]->IsEnabled())
                on.push_back(t);
        return on;
    }
    // Adds the plane as an undoable deed, so Undoer().Undo() takes it away again and Redo() brings
    // it back.
    void PostPlane()
    {
        support::DocumentPlanes planes(doc.document);
        auto plane = std::make_unique<Surface>(
            support::MakeBox(Point<double>(100, 300), Point<double>(900, 250), Point<double>(-400, 200), 0.3),
            planes.NewGroup(), nullptr, false);
        doc.Data().GetMultiUndoer()->PostDeed(std::make_shared<AddSurfaceDeed>(doc.document, std::move(plane)));
    }
    MultiUndoer& Undoer() { return *doc.Data().GetMultiUndoer(); }

    support::ShellDocument doc;
    std::unique_ptr<viewtest::TestContext> window;
    std::unique_ptr<ToolSet> set;
    Kalvex::CToolButton* buttons[11] = {};
};

TEST_F(Palette, TenToolsInOneGroupInPaletteOrderWithTheirIcons)
{
    EXPECT_EQ(kTool_MainSet, set->ID());
    ASSERT_NE(nullptr, set->GetGroup());
    EXPECT_EQ(kTool_MainGroup, set->GetGroup()->ID());
    // The palette's order is not that of the tool numbers: the brush (9) stands fifth, ahead of
    // transform (5).
    const char* order[] = {"tavolin/tool/arrow",      "tavolin/tool/create",  "tavolin/tool/marquee",
                           "tavolin/tool/stamp",      "tavolin/tool/brush",   "tavolin/tool/transform",
                           "tavolin/tool/eyedropper", "tavolin/tool/measure", "tavolin/tool/hand",
                           "tavolin/tool/zoom"};
    ASSERT_EQ(10u, set->GetGroup()->Tools().size());
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_TRUE(set->GetGroup()->Tools()[i]->ID().EqualsName(order[i])) << i;
        // The palette's tools have to be of this type, as it is the one that handles a double
        // click on the button.
        EXPECT_NE(nullptr, dynamic_cast<DblClickTool*>(set->GetGroup()->Tools()[i]));
    }
    EXPECT_EQ(set.get(), Kalvex::CToolSet::FindSet(kTool_MainSet));
    EXPECT_EQ(10u, set->Buttons().size());
}

TEST_F(Palette, TheSelectionFollowsTheCoresToolAndBack)
{
    // No KickToolsState is needed in either direction: setting the core's tool moves the
    // selection, and selecting a tool sets the core's.
    doc.Data().SetCurTool(kToolEyedropper);
    ASSERT_NE(nullptr, set->SelectedTool());
    EXPECT_EQ(kTool_Eyedropper, set->SelectedTool()->ID());
    set->SelectTool(set->GetGroup()->FindTool(kTool_Zoom));
    EXPECT_EQ(kToolZoom, doc.Data().GetCurTool());
    EXPECT_EQ(kTool_Zoom, set->SelectedTool()->ID());
}

TEST_F(Palette, EveryUndoNotificationSettlesTheButtonsAndTheCurrentTool)
{
    // The hand stays as it was: only plane tools are switched.
    buttons[kToolHand]->Disable();
    // The marquee needs a plane and the document has none yet, so the state has to be settled on
    // create plane.
    doc.Data().SetCurTool(kToolMarquee);
    set->KickToolsState();
    EXPECT_EQ(kToolCreatePlane, doc.Data().GetCurTool());
    EXPECT_EQ(kTool_Create, set->SelectedTool()->ID());
    // The hand, 6, is missing only because the test disabled it; a palette that switched every
    // button would list it here.
    EXPECT_EQ((std::vector<int>{2, 7, 8}), EnabledTools());

    PostPlane();
    // Posting the deed is enough to refresh the buttons, with no call to KickToolsState.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 7, 8, 9, 10}), EnabledTools()) << "transform needs a floating copy";
    doc.Data().SetCurTool(kToolBrush);

    Undoer().Undo();
    EXPECT_EQ(kToolCreatePlane, doc.Data().GetCurTool()) << "undoing the only plane";
    EXPECT_EQ((std::vector<int>{2, 7, 8}), EnabledTools());
    Undoer().Redo();
    // Redo brings the plane back but not the brush: the replacement made on undo stays until
    // another tool is chosen.
    EXPECT_EQ(kToolCreatePlane, doc.Data().GetCurTool());
    doc.Data().SetCurTool(kToolTransform);
    // Changing the tool posts no deed, so the test asks for the state itself. Transform has a
    // plane here but no floating copy.
    set->KickToolsState();
    EXPECT_EQ(kToolMarquee, doc.Data().GetCurTool()) << "transform gives way to the marquee";
}

TEST_F(Palette, ADoubleClickOnAToolButtonIsAnnouncedAndATripleClickIsNot)
{
    DoubleClicks clicks;
    doc.Data().RegisterForToolDblClick(&clicks);
    Kalvex::CMouseClick click;
    EXPECT_TRUE(buttons[kToolHand]->MultiClick(click, 2));
    EXPECT_TRUE(buttons[kToolCreatePlane]->MultiClick(click, 2));
    // The triple click is refused, and the list below shows that it was not announced either.
    EXPECT_FALSE(buttons[kToolZoom]->MultiClick(click, 3));
    EXPECT_EQ((std::vector<ToolID>{kToolHand, kToolCreatePlane}), clicks.heard);
}

TEST(DblClickTools, OutsideThePaletteADoubleClickIsHandledAndDoesNothing)
{
    // A plain framework set, not the palette's ToolSet, so the tool has no document to announce a
    // double click to; it still reports the click as handled.
    Kalvex::CToolSet plain{CObjID("test/tool/set")};
    Kalvex::CToolGroup group(plain, CObjID("test/tool/group"));
    DblClickTool tool(group, "TB_hand.png", kTool_Hand);
    EXPECT_TRUE(tool.ButtonMultiClick(2));
    EXPECT_FALSE(tool.ButtonMultiClick(3));
    EXPECT_FALSE(tool.ButtonMultiClick(1));
    // The tool is declared last and so destroyed first. Taking it out beforehand keeps the group
    // from holding a tool that is gone.
    group.RemoveTool(tool);
}

// The palette listens to the document, so it has to stop listening when it is destroyed.
TEST(PaletteLifetime, ThePaletteGoesBeforeItsDocumentAndHearsNothingAfter)
{
    support::ShellDocument doc;
    {
        ToolSet set(&doc.document);
        doc.Data().SetCurTool(kToolZoom);
    }
    // With the set gone, a tool change and a reset of the undo history both have to pass without
    // reaching it, and the hand has to stay current.
    doc.Data().SetCurTool(kToolHand);
    doc.Data().GetMultiUndoer()->Reset();
    EXPECT_EQ(kToolHand, doc.Data().GetCurTool());
}

} // namespace

#include "ShellFixture.h"
#include "plugin/shell/PFilter.h"

namespace {

// Runs the palette inside the real filter object, created through the entry, where the tests above
// build a ToolSet by hand.
class FilterPalette : public ShellTest::ShellFixture {};

TEST_F(FilterPalette, TheFilterObjectKeepsOnePaletteOverItsDocumentThatButtonsFindById)
{
    // The filter is fetched only after this call has gone through the entry.
    ASSERT_EQ(0, Call(kSelectorParameters));
    Project::PFilter* filter = Project::PFilter::Get();
    ASSERT_NE(nullptr, filter);
    ASSERT_NE(nullptr, filter->GetToolSet());
    EXPECT_EQ(&filter->GetDocument(), filter->GetToolSet()->GetDocument());
    EXPECT_EQ(filter->GetToolSet(), Kalvex::CToolSet::FindSet(kTool_MainSet));
    // Sent by the test and not left to TearDown, so that it can check that the palette's id no
    // longer finds a set once the filter has finished.
    Call(kSelectorFinish);
    EXPECT_EQ(nullptr, Kalvex::CToolSet::FindSet(kTool_MainSet));
}

} // namespace
