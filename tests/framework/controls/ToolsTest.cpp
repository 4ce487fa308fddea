// Tools, tool groups and tool sets with the buttons that show them: what a selection
// change calls and in which order, how ids resolve, substitution, the links each
// party clears as it goes, and tool buttons and grids on the headless back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/controls/drawn/CToolButton.h"
#include "framework/controls/drawn/CToolGrid.h"
#include "framework/controls/drawn/CToolSet.h"
#include "framework/layout/CExpressView.h"
#include "framework/pixels/PngTestSupport.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/ViewFixture.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

const CFlags<unsigned int> kNone;

// The log of the running test, null outside one. The fixture points it at its own log_ in SetUp
// and clears it before the root goes, so callbacks that run during teardown write nowhere.
std::vector<std::string>* gLog = nullptr;

void Note(const std::string& s)
{
    if (gLog)
        gLog->push_back(s);
}

// A null id becomes "-", so a set change that had no old group and tool reads "from -/-" in the
// log.
std::string Name(const CObjID& id)
{
    return id.IsNull() ? "-" : id.GetNameString().GetUTF8String();
}

// A gray icon set of the size, read from a PNG file of its own; its columns left of
// clearBefore are clear.
CIconSet MakeSet(int size, unsigned char gray, int clearBefore = 0)
{
    // The rows as PNG stores them: a filter byte of 0, then a gray and an alpha byte for each
    // pixel. A size of 8 gives 8 x (1 + 16) = 136 bytes.
    std::vector<unsigned char> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);
        for (int x = 0; x < size; ++x) {
            raw.push_back(gray);
            raw.push_back(x < clearBefore ? 0 : 255);
        }
    }
    const auto file = pngtest::MakeFile(pngtest::Header(size, size, 8, 4), raw);
    // The process id keeps test runs side by side from writing the same file. Two sets of one gray
    // in a process share the path, which works because each call removes its file before it
    // returns.
    const std::string path = "/tmp/tools-" + std::to_string(getpid()) + "-" + std::to_string(gray) + ".png";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the icon set opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // The file is removed right after this, so the set must have its pixels once its constructor
    // returns.
    CIconSet set{CString(path.c_str())};
    std::remove(path.c_str());
    return set;
}

// A tool that logs what reaches it. The base constructor puts it into the group, so the order in
// which a test declares its tools is their order in the group.
class Tool : public CTool {
public:
    Tool(CToolGroup& g, const char* id) : CTool(g, "", CObjID(id)) {}
    // An icon of width 0 counts as none and falls back to the base class, so a test can take an
    // icon away again by assigning an empty set.
    const CIconSet& GetIcon() const override { return icon.Width() ? icon : CTool::GetIcon(); }
    // Moves the state it is handed one unit to the right when it has a substitute. The position
    // logged by DoClick then counts the substitutions: a click at 10 that passes two of them
    // arrives at 12.
    CTool* SubstituteTool(CMouseState& m) override
    {
        if (substitute)
            m.SetPosition(CPointD(m.GetPosition().h + 1, m.GetPosition().v));
        return substitute;
    }
    void DoClick(CView&, const CMouseClick& c) override
    {
        Note("click " + Name(ID()) + " " + std::to_string(int(c.GetPosition().h)));
    }
    // Accepts a double click and refuses other counts, so a test can see that the answer comes
    // back through MultiClick.
    bool DoMultiClick(CView&, const CMouseClick&, unsigned int count) override { return count == 2; }
    void ButtonClick(CView&, const CMouseClick&) override { Note("button " + Name(ID())); }
    bool ButtonMultiClick(unsigned int count) override
    {
        Note("multi " + std::to_string(count));
        return count == 2;
    }
    // Not owned. It may point at the tool itself, which the caller has to treat as no substitute.
    CTool* substitute = nullptr;
    CIconSet icon;
};

class Group : public CToolGroup {
public:
    Group(CToolSet& s, const char* id) : CToolGroup(s, CObjID(id)) {}
    // Both tools are dereferenced, so this serves changes from one tool to another, not a first
    // selection or a removal.
    void ToolChanged(CTool* n, CTool* o) override { Note("group " + Name(n->ID()) + " from " + Name(o->ID())); }
};

class Set : public CToolSet {
public:
    explicit Set(const char* id) : CToolSet(CObjID(id)) {}
    // The old group and tool may be null here and are logged as "-"; the new ones are dereferenced
    // unchecked.
    void ToolChanged(CToolGroup* g, CTool* t, CToolGroup* og, CTool* ot) override
    {
        Note("set " + Name(g->ID()) + "/" + Name(t->ID()) + " from " + Name(og ? og->ID() : CObjID()) + "/"
             + Name(ot ? ot->ID() : CObjID()));
    }
};

// A tool button that logs selection updates and counts redraw requests. Both routes to a redraw,
// InvalidateView and UpdateContent, add to one counter, so a count of 0 means that neither was
// used.
class Button : public CToolButton {
public:
    using CToolButton::CToolButton;
    // Logs before the base class acts, so the log keeps the order in which the buttons are told.
    void UpdateSelection(CToolGroup* g, CTool* t, bool redraw) override
    {
        Note("update " + Name(ID()));
        CToolButton::UpdateSelection(g, t, redraw);
    }
    void InvalidateView(const CRegion& r) override
    {
        ++redraws;
        CToolButton::InvalidateView(r);
    }
    void UpdateContent() override
    {
        ++redraws;
        CToolButton::UpdateContent();
    }
    // Making a button or changing its value may add to this, so a test sets it to 0 just before
    // the step it measures.
    int redraws = 0;
};

// Holds an open root view and the log. Sets, groups and tools are locals of each test and go at
// its end, before TearDown drops the root, so buttons left under the root outlive the set they
// were bound to.
class Tools : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        gLog = &log_;
        root = std::make_unique<TestContext>(CRectL(0, 0, 200, 100));
        root->Open();
    }
    void TearDown() override
    {
        // Comes first, so that nothing destroyed with the root can still log.
        gLog = nullptr;
        root.reset();
        ViewTest::TearDown();
    }
    // The button is made under the root and tests normally leave it there. The id may name a tool
    // or a group of the set; the set is looked up by its id while the button is constructed. The
    // default frame is 26 by 22.
    Button* MakeButton(const char* id, const char* set, const CRectL& frame = CRectL(10, 10, 36, 32))
    {
        return new Button(*root, frame, kNone, kNone, CObjID(id), CObjID(set));
    }
    // For clicks handed straight to a button or tool, with no search through the views. The
    // vertical position is fixed because the log shows the horizontal one alone.
    CMouseClick ClickAt(double x)
    {
        CMouseClick c;
        c.SetPosition(CPointD(x, 5));
        return c;
    }
    std::vector<std::string> log_;
    std::unique_ptr<TestContext> root;
};

} // namespace

// The set starts with its first group and that group's first tool. Choosing that tool again, by
// pointer or by id, must call nobody: no group, no button and no set.
TEST_F(Tools, TheFirstToolOfAGroupIsAlreadySelected)
{
    Set set("t/set");
    Group a(set, "t/a"), b(set, "t/b");
    Tool a1(a, "t/a1"), a2(a, "t/a2");
    EXPECT_EQ(set.SelectedGroup(), &a);
    EXPECT_EQ(set.SelectedTool(), &a1);
    MakeButton("t/a1", "t/set");
    // Drops whatever making the button logged, so that the checks below see the selection calls
    // alone.
    log_.clear();
    set.SelectTool(&a1);
    EXPECT_TRUE(log_.empty());
    set.SelectToolID(CObjID("t/a1"));
    EXPECT_TRUE(log_.empty());
}

// Group b already had b1 as its own tool while the set was on a1. The group therefore reports a
// change from b1, and the set reports one from a/a1.
TEST_F(Tools, AnotherGroupsToolUpdatesTheButtonsThenTellsTheSet)
{
    Set set("t/set");
    Group a(set, "t/a"), b(set, "t/b");
    Tool a1(a, "t/a1"), b1(b, "t/b1"), b2(b, "t/b2");
    Button* ba = MakeButton("t/a1", "t/set");
    Button* bb = MakeButton("t/b2", "t/set");
    Button* group = MakeButton("t/b", "t/set");
    EXPECT_EQ(ba->GetValue(), kOn);
    log_.clear();
    set.SelectTool(&b2);
    // The group hears first, then the buttons in the order they were made, and the set last, when
    // the buttons already show the new state.
    const std::vector<std::string> want = {"group t/b2 from t/b1", "update t/a1", "update t/b2", "update t/b",
                                           "set t/b/t/b2 from t/a/t/a1"};
    EXPECT_EQ(log_, want);
    EXPECT_EQ(ba->GetValue(), kOff);
    EXPECT_EQ(bb->GetValue(), kOn);
    // The id "t/b" names a group, so this button stands for whichever tool the group has selected,
    // now b2.
    EXPECT_EQ(group->GetValue(), kOn);
    EXPECT_TRUE(group->IsGroupButton());
    EXPECT_TRUE(bb->IsToolButton());
    EXPECT_EQ(group->GetTool(), &b2);
}

// Ids are made to clash on purpose. Tool y of g2 carries the id of group g3, and tool w of g3
// carries the id of group g2, so the result shows the order of the search.
TEST_F(Tools, FindTestsEachGroupsOwnIdBeforeItsTools)
{
    Set set("t/set");
    Group g1(set, "t/g1"), g2(set, "t/g2"), g3(set, "t/g3");
    Tool x(g1, "t/x"), y(g2, "t/g3"), z(g3, "t/z"), w(g3, "t/g2");
    // The walk is g1, its tools, g2, its tools, then g3. "t/g3" meets y inside g2 before it gets
    // to g3, giving g2 and y; "t/g2" matches the group itself, so no tool is returned and w is not
    // reached.
    struct Case {
        const char* id;
        CToolGroup* group;
        CTool* tool;
    } cases[] = {{"t/g1", &g1, nullptr},       {"t/x", &g1, &x}, {"t/g3", &g2, &y}, {"t/g2", &g2, nullptr},
                 {"t/none", nullptr, nullptr}, {"t/z", &g3, &z}};
    for (const Case& c : cases) {
        // Both start out non-null, so a search that finds nothing must write the nulls itself to
        // pass.
        CToolGroup* g = &g1;
        CTool* t = &x;
        set.Find(CObjID(c.id), g, t);
        EXPECT_EQ(g, c.group) << c.id;
        EXPECT_EQ(t, c.tool) << c.id;
    }
    // Looking for one kind alone skips the clash: FindTool passes over the group g2 and finds w,
    // FindGroup passes over w.
    EXPECT_EQ(set.FindTool(CObjID("t/g2")), &w);
    EXPECT_EQ(set.FindGroup(CObjID("t/g2")), &g2);
}

// The log is compared without being cleared first, so adding tools to a group must log nothing
// either.
TEST_F(Tools, ASubstituteGetsTheChangedCopyAndItselfCountsAsNone)
{
    Set set("t/set");
    Group g(set, "t/g");
    Tool first(g, "t/first"), second(g, "t/second"), third(g, "t/third");
    first.substitute = &second;
    second.substitute = &third;
    CPane view(*root, CRectL(0, 0, 10, 10), kNone, kNone, CObjID());
    // first hands on to second and second to third, each moving the point by one: 10, 11, 12. The
    // third tool has no substitute, so it takes the click.
    first.Click(view, ClickAt(10));
    // A tool that returns itself has still moved the state it was given, yet the click arrives at
    // 10, because the changed copy is dropped along with the substitute.
    third.substitute = &third;
    third.Click(view, ClickAt(10));
    const std::vector<std::string> want = {"click t/third 12", "click t/third 10"};
    EXPECT_EQ(log_, want);
    EXPECT_TRUE(first.MultiClick(view, ClickAt(0), 2));
    EXPECT_FALSE(first.MultiClick(view, ClickAt(0), 3));
}

// The set and the group are on the heap so that they can go in the unusual order: the group before
// its tool, then the set before its button. Each must clear the pointers the others hold to it, or
// the calls after it would follow dangling ones.
TEST_F(Tools, EachPartyClearsTheLinksToItselfAsItGoes)
{
    auto set = std::make_unique<Set>("t/set");
    auto g = std::make_unique<Group>(*set, "t/g");
    Tool t(*g, "t/t");
    // The constructor has added the tool already, so this makes a second entry for it, and
    // RemoveTool takes out one entry, not both.
    g->AddTool(t);
    EXPECT_EQ(g->Tools().size(), 2u);
    g->RemoveTool(t);
    EXPECT_EQ(g->Tools().size(), 1u);
    EXPECT_EQ(CToolSet::FindSet(CObjID("t/set")), set.get());
    Button* b = MakeButton("t/t", "t/set");
    EXPECT_EQ(b->GetSet(), set.get());
    // The tool is still alive here and must forget the group, and through it the set. The button
    // and the set's selection must let go as well.
    g.reset();
    EXPECT_EQ(t.GetGroup(), nullptr);
    EXPECT_EQ(t.GetSet(), nullptr);
    EXPECT_EQ(b->GetGroup(), nullptr);
    EXPECT_EQ(b->GetTool(), nullptr);
    EXPECT_EQ(set->SelectedGroup(), nullptr);
    // With no group selected the update has nothing to show and must cope with that.
    set->UpdateButtons();
    set.reset();
    EXPECT_EQ(CToolSet::FindSet(CObjID("t/set")), nullptr);
    EXPECT_EQ(b->GetSet(), nullptr);
    // The button has outlived its set, its group and its link to the tool, so a click has nothing
    // to act on and must simply return.
    b->Click(ClickAt(3));
    delete b;
}

// The tool f1 belongs to a group of another set, so the selection stays where it was. That group
// and set then go while the first set lives on, which must not disturb its selection.
TEST_F(Tools, ASetIgnoresToolsOfAnotherSet)
{
    Set one("t/one");
    Group a(one, "t/a");
    Tool a1(a, "t/a1");
    auto other = std::make_unique<Set>("t/other");
    auto foreign = std::make_unique<Group>(*other, "t/f");
    Tool f1(*foreign, "t/f1");
    one.SelectTool(&f1);
    EXPECT_EQ(one.SelectedGroup(), &a);
    foreign.reset();
    other.reset();
    EXPECT_EQ(one.SelectedTool(), &a1);
}

// A button named after a tool is left empty when the tool goes, while a button named after the
// group moves on to the tool the group has next, here keep.
TEST_F(Tools, AToolThatGoesLeavesItsButtonShowingNothing)
{
    Set set("t/set");
    Group g(set, "t/g");
    auto t = std::make_unique<Tool>(g, "t/t");
    Tool keep(g, "t/keep");
    Button* b = MakeButton("t/t", "t/set");
    Button* group = MakeButton("t/g", "t/set");
    EXPECT_EQ(b->GetTool(), t.get());
    t.reset();
    EXPECT_EQ(b->GetTool(), nullptr);
    EXPECT_EQ(b->GetIcon(), nullptr);
    EXPECT_FALSE(b->IsToolButton());
    EXPECT_EQ(group->GetTool(), &keep);
    // A fresh update must not light the empty button: the selected tool is keep, and this button
    // stands for no tool at all.
    set.UpdateButtons();
    EXPECT_EQ(b->GetValue(), kOff);
    EXPECT_EQ(group->GetValue(), kOn);
}

// The button's id matches a live tool, but its set's id matches no set, and the set decides. The
// log stays empty because the updates of another set do not reach the button.
TEST_F(Tools, AButtonOfNoLiveSetNeverLightsAndClicksDoNothing)
{
    Set set("t/set");
    Group g(set, "t/g");
    Tool t(g, "t/t");
    Button* b = MakeButton("t/t", "t/missing");
    EXPECT_EQ(b->GetSet(), nullptr);
    EXPECT_EQ(b->GetIcon(), nullptr);
    b->Click(ClickAt(1));
    set.UpdateButtons();
    EXPECT_EQ(b->GetValue(), kOff);
    EXPECT_TRUE(log_.empty());
    // A set made later does not bind it.
    Set late("t/missing");
    // The late set even gets a tool of the button's own id, so only the moment of the lookup can
    // keep the button dark.
    Group lg(late, "t/lg");
    Tool lt(lg, "t/t");
    late.UpdateButtons();
    EXPECT_EQ(b->GetValue(), kOff);
}

// A mouse-down by itself makes the selection; no release is sent in this test.
TEST_F(Tools, AClickSelectsOnMouseDownAndTheSelectedToolRedrawsNothing)
{
    Set set("t/set");
    Group a(set, "t/a"), b(set, "t/b");
    Tool a1(a, "t/a1"), b1(b, "t/b1"), b2(b, "t/b2");
    Button* groupButton = MakeButton("t/b", "t/set", CRectL(40, 10, 66, 32));
    Button* toolButton = MakeButton("t/a1", "t/set");
    // Gives the group a tool other than its first, so the click on the group button shows that it
    // takes the group's current tool, b2, and not b1.
    b.SelectTool(&b2);
    groupButton->Click(ClickAt(41));
    EXPECT_EQ(set.SelectedTool(), &b2);
    EXPECT_EQ(groupButton->GetValue(), kOn);
    EXPECT_EQ(toolButton->GetValue(), kOff);
    // The first click did change the selection, so the log and both counters start again before
    // the same click is repeated.
    log_.clear();
    groupButton->redraws = toolButton->redraws = 0;
    groupButton->Click(ClickAt(41));
    EXPECT_EQ(groupButton->redraws, 0);
    EXPECT_EQ(toolButton->redraws, 0);
    // The tool still hears of a click on its button when it is selected already; what is left out
    // is the update of the buttons and the call to the set.
    const std::vector<std::string> want = {"button t/b2"};
    EXPECT_EQ(log_, want);

    EXPECT_TRUE(groupButton->MultiClick(ClickAt(41), 2));
    EXPECT_EQ(log_.back(), "multi 2");
    // An id that names neither a group nor a tool of the set leaves no tool to ask, so the answer
    // is false.
    Button* none = MakeButton("t/nothing", "t/set");
    EXPECT_FALSE(none->MultiClick(ClickAt(11), 2));
    // The button itself is not disabled, but its enclosing view is, and that is enough for the
    // click to leave b2 selected.
    root->Disable();
    toolButton->Click(ClickAt(11));
    EXPECT_EQ(set.SelectedTool(), &b2);
}

TEST_F(Tools, TheIconSitsCentredWithTheOddUnitRightAndBelow)
{
    // The spare room is 26 - 8 = 18 across and 22 - 8 = 14 down. Half of each goes before the
    // icon: 10 + 9 = 19 and 10 + 7 = 17.
    EXPECT_EQ(CToolButton::IconOrigin(CRectL(10, 10, 36, 32), CPointL(8, 8)), CPointL(19, 17));
    // With odd room the half is rounded down: 29 - 16 = 13 gives 6 on the left and 7 on the right,
    // and 25 - 16 = 9 gives 4 above and 5 below.
    EXPECT_EQ(CToolButton::IconOrigin(CRectL(0, 0, 29, 25), CPointL(16, 16)), CPointL(6, 4));

    Set set("t/set");
    Group g(set, "t/g");
    Tool t(g, "t/t");
    t.icon = MakeSet(8, 40);
    ASSERT_EQ(t.GetIcon().Width(), 8);
    MakeButton("t/t", "t/set", CRectL(10, 10, 36, 32));
    root->InvalidateContext(Rect(0, 0, 200, 100));
    root->UpdateContext(Rect(0, 0, 200, 100));
    auto px = [&](int x, int y) { return root->GetOSPort()->PixelAt(x, y) & 0xFFFFFF; };
    const std::uint32_t gray = 0x282828;
    // The icon covers 19 to 26 across and 17 to 24 down. Its first and last pixels are gray, and
    // the neighbour just outside on each side is not.
    EXPECT_EQ(px(19, 17), gray);
    EXPECT_EQ(px(26, 24), gray);
    EXPECT_NE(px(18, 17), gray);
    EXPECT_NE(px(27, 24), gray);
    EXPECT_NE(px(19, 16), gray);
    EXPECT_NE(px(26, 25), gray);

    // Clear pixels of the icon show the button's background, not a hole to the window.
    auto paint = [&] {
        root->InvalidateContext(Rect(0, 0, 200, 100));
        root->UpdateContext(Rect(0, 0, 200, 100));
    };
    // Painted without an icon first, to learn the background colour at a point the next icon
    // covers with a clear pixel.
    t.icon = CIconSet();
    paint();
    const std::uint32_t background = root->GetOSPort()->PixelAt(20, 18);
    EXPECT_EQ(background >> 24, 0xFFu);
    // Columns 0 to 3 are clear, which puts x 19 to 22 on the background and x 23 to 26 on the
    // gray.
    t.icon = MakeSet(8, 40, 4);
    paint();
    EXPECT_EQ(root->GetOSPort()->PixelAt(20, 18), background);
    EXPECT_EQ(px(24, 18), gray);
}

// A measured side is the cell count times 30 or 26, less one, plus the frame. With the left
// divider, 3 by 2 cells give 90 - 1 + 4 = 93 and 52 - 1 + 2 = 53. A frame value that is not known
// adds nothing, and a width given in the layout replaces the computed one.
TEST_F(Tools, ToolGridsMeasureThirtyByTwentySixACellLessOnePlusTheDivider)
{
    CExpressView ev;
    struct Case {
        const char* layout;
        CPointL size;
    } cases[] = {
        {"CToolGrid(tool_frame: kToolFrame_LDiv, cell_count_x: 3, cell_count_y: 2);", CPointL(93, 53)},
        {"CToolGrid(tool_frame: kToolFrame_RDiv);", CPointL(32, 27)},
        {"CToolGrid(cell_count: 2);", CPointL(59, 51)},
        {"CToolGrid(tool_frame: 9, width: 40);", CPointL(40, 25)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ev.MeasurePane(c.layout, *root), c.size) << c.layout;
    EXPECT_EQ(CToolGrid::FrameSize(kToolFrame_TDiv), CRectL(1, 4, 1, 0));
    EXPECT_EQ(CToolGrid::FrameSize(kToolFrame_BDiv), CRectL(1, 0, 1, 3));
    EXPECT_EQ(CToolGrid::FrameSize(7), CRectL(0, 0, 0, 0));

    auto* grid = new CToolGrid(*root, CPointL(20, 10), CPointL(3, 2), kNone, kNone, CObjID("t/grid"), kToolFrame_LDiv);
    // A grid that is built packs its cells 29 apart, so three of them after the divider take 4 +
    // 87 = 91.
    EXPECT_EQ(grid->GetBounds().right - grid->GetBounds().left, 4 + 3 * 29);
    Set set("t/set");
    Group g(set, "t/g");
    Tool t(g, "t/t");
    // Cells count from zero, so (1, 1) is the second column of the second row. Its place is one
    // cell past the frame: 4 + 29 across and 1 + 25 down.
    auto* b = new CToolButton(*grid, CPointL(1, 1), CObjID("t/t"), CObjID("t/set"));
    const CRectL gb = grid->GetBounds();
    EXPECT_EQ(b->GetBounds().right - b->GetBounds().left, 29);
    EXPECT_EQ(b->GetBinding().Value(), 48u);
    CRectL frame;
    b->GetEnclosureView(frame);
    EXPECT_EQ(frame.left - gb.left, 4 + 29);
    EXPECT_EQ(frame.top - gb.top, 1 + 25);
    EXPECT_EQ(b->GetValue(), kOn);
}

// The set has to exist before the layout is built, since the button looks it up by name while it
// is made.
TEST_F(Tools, AToolButtonFromALayoutFindsItsSetAndMeasuresTwentySixByTwentyTwo)
{
    Set set("t/layoutset");
    Group g(set, "t/g");
    Tool t(g, "t/t");
    CExpressView ev;
    std::unique_ptr<CPane> p(ev.MakePane("CToolButton(view_id: 't/t', tool_set: 't/layoutset');", *root));
    auto* b = dynamic_cast<CToolButton*>(p.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetBounds(), CRectL(0, 0, 26, 22));
    EXPECT_EQ(b->GetSet(), &set);
    EXPECT_EQ(b->GetTool(), &t);
    EXPECT_EQ(b->Kind(), kRadioButton);
    EXPECT_EQ(b->GetValue(), kOn);
    // The button goes while its set is alive and has to take itself off the set's list, or the set
    // would later update a deleted button.
    p.reset();
    EXPECT_TRUE(set.Buttons().empty());
}

// These clicks go through the root, which finds the button by position: x 50 lies in the frame
// from 40 to 66, x 20 in the one from 10 to 36.
TEST_F(Tools, ClicksThroughTheViewTreeSelectAndADoubleClickReachesTheTool)
{
    Set set("t/set");
    Group a(set, "t/a"), b(set, "t/b");
    Tool a1(a, "t/a1"), b1(b, "t/b1");
    MakeButton("t/a1", "t/set", CRectL(10, 10, 36, 32));
    Button* bb = MakeButton("t/b1", "t/set", CRectL(40, 10, 66, 32));
    auto click = [&](double x, double t) {
        root->ClickView(CMouseClick(CPointD(x, 20), CKeyboardMod(), CSystemTime(t), kID_PrimaryButton, kMsg_MouseDown));
    };
    click(50, 1.0);
    EXPECT_EQ(set.SelectedTool(), &b1);
    EXPECT_EQ(bb->GetValue(), kOn);
    // A tenth of a second after the first press on the same spot, so it counts as the second of a
    // double click. The press at 5.0 comes late enough to be a single click again.
    click(50, 1.1);
    // Searched for rather than compared with the whole log, because selecting b1 has logged its
    // own lines before it.
    EXPECT_NE(std::find(log_.begin(), log_.end(), "multi 2"), log_.end());
    click(20, 5.0);
    EXPECT_EQ(set.SelectedTool(), &a1);
    EXPECT_EQ(bb->GetValue(), kOff);
}
