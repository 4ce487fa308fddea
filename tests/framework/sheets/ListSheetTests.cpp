// List sheets on the headless back end: a tree whose nodes build their children on
// first need and count the builds, opening and closing with sizes that climb only
// through open nodes, neighbours and the keys that walk them, clicks and context
// menus for a slot, and every removal forgetting the slots the sheet kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoRegisterClasses.h"
#include "framework/sheets/CListSheet.h"
#include "framework/ui/CKeyboard.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/ViewFixture.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// A row whose size is fixed by its height field and whose width is 50. Changing height alone has
// no effect on a size the sheet has already taken, so a test that writes it must call
// InvalidateSlotSize afterwards.
class Leaf : public CListSheetSlot {
public:
    Leaf(std::string name, int height = 10) : name(std::move(name)), height(height) {}
    CPointL CalculateSlotSize() override { return CPointL(50, height); }
    bool HandleCommand(const CCommandMessage&) override
    {
        ++commands;
        return true;
    }
    // The select flag is written before the menu is chosen, so the base call used when menu is
    // null can still overwrite it. The pointer is checked because the signature lets a caller pass
    // null when it doesn't care about selecting.
    CMenu* GetSlotContextMenu(CListSheet& sheet, bool* select) override
    {
        if (select)
            *select = selectOnMenu;
        return menu ? menu : CListSheetSlot::GetSlotContextMenu(sheet, select);
    }
    std::string name;
    int height;
    int commands = 0;
    CMenu* menu = nullptr;
    bool selectOnMenu = false;
};

// A node whose children, named after it, are made on first need.
class Folder : public CListSheetNode {
public:
    Folder(std::string name, int children) : name(std::move(name)), childCount(children) {}
    CPointL CalculateSlotSize() override { return CPointL(80, 12); }
    // Only appends, so a second build gives the right count only when the list was emptied
    // beforehand. With childCount 2 and the name "a" it makes "a.0" and "a.1"; with childCount 0
    // it still counts a build but leaves the node without children.
    void BuildChildren() override
    {
        ++builds;
        for (int i = 0; i < childCount; ++i)
            Children().Append(new Leaf(name + "." + std::to_string(i)));
    }
    std::string name;
    int childCount;
    int builds = 0;
};

// Counts what the sheet calls through its virtual hooks. Tests compare updates and
// selectionChanges with a value saved just before the step, because setting up the sheet may
// already have raised them.
class Tree : public CListSheet {
public:
    using CListSheet::CListSheet;
    // The order fixes the indices used throughout: 0 is a, 1 is b, 2 is c and 3 is d. Closed, the
    // four rows take 12 + 10 + 12 + 12 = 46 points, the base figure in the height checks.
    void BuildRoot(CListSheetNode::SlotList& children) override
    {
        ++rootBuilds;
        children.Append(new Folder("a", 2));
        children.Append(new Leaf("b"));
        children.Append(new Folder("c", 0));
        children.Append(new Folder("d", 3));
    }
    void UpdateSheet(bool redraw) override
    {
        ++updates;
        CListSheet::UpdateSheet(redraw);
    }
    void SelectionChanged(bool) override { ++selectionChanges; }
    // The cast is unchecked, so the index must name a Folder: 0, 2 or 3. Index 1 is the leaf b and
    // has to be fetched through GetRoot()->GetChildByIndex instead.
    Folder& Node(unsigned int i) { return static_cast<Folder&>(*GetRoot()->GetChildByIndex(i)); }
    int rootBuilds = 0;
    int updates = 0;
    int selectionChanges = 0;
};

// Turns a slot into text so that a failed check prints a row name and not an address. Null becomes
// "-", and a slot that is neither Leaf nor Folder is reported as "root".
std::string NameOf(const CListSheetSlot* s)
{
    if (!s)
        return "-";
    if (auto* l = dynamic_cast<const Leaf*>(s))
        return l->name;
    if (auto* f = dynamic_cast<const Folder*>(s))
        return f->name;
    return "root";
}

class ScriptedMenu : public CMenu {
public:
    ScriptedMenu() : CMenu(CMenuID("test/list/context"), 0) {}
    // Sends the command at once instead of showing anything, so it arrives while the sheet is
    // still inside ClickContextual. That is the only time at which the sheet can still know which
    // slot the menu was opened for.
    void Popup(CMessenger* receiver, const CMouseClick&, double, double, double (*)(double)) override
    {
        receiver->HandleCommand(CCommandMessage(nullptr, CObjID("test/list/command")));
    }
};

class ListSheets : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        LumoRegisterClasses();
        root = std::make_unique<TestContext>(CRectL(0, 0, 200, 300));
        root->Open();
        // The fixture keeps only a plain pointer to the sheet and never deletes it; TearDown
        // resets root, its parent, before the base class tears down. The pointer must not be used
        // after that.
        sheet =
            new Tree(*root, CRectL(0, 0, 150, 60), CFlags<unsigned int>(kView_Target), 0xC303u, CObjID("test/list"));
        sheet->InitializeHierarchy();
    }
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    // The fifth argument, the press count, stays at 1, so a repeat is marked only by the last
    // flag. Modifiers default to none, which lets plain Up and Down be written as Key(142) and
    // Key(143).
    static CKeyboardMessage Key(unsigned int key, unsigned int mods = 0, bool repeat = false)
    {
        return CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(CKeyboard::KeyCode(key), 0), CKeyboardMod(mods),
                                CSystemTime(0), 1, repeat);
    }
    // The x of 5 lies inside the rows, so y alone picks the slot. With every node closed, 2 falls
    // in a (0 to 12) and 15 falls in b (12 to 22).
    static CMouseClick ClickAt(int y) { return CMouseClick(CPointD(5, y), CKeyboardMod(), CSystemTime(0), {}, {}); }
    // Measures the content bounds and not the frame, which is 60 high from the start. That is why
    // 46 can be expected while the rows fill less than the frame.
    int Height() const { return sheet->GetBounds().bottom - sheet->GetBounds().top; }
    std::unique_ptr<TestContext> root;
    Tree* sheet = nullptr;
};

TEST_F(ListSheets, TheFirstLevelIsBuiltOnceAndDeeperLevelsOnFirstNeed)
{
    EXPECT_EQ(sheet->rootBuilds, 1);
    EXPECT_TRUE(sheet->GetRoot()->IsOpen());
    EXPECT_EQ(sheet->GetRoot()->GetChildCount(), 4u);
    EXPECT_EQ(sheet->Node(0).builds, 0);
    // Rows: a 12, b 10, c 12, d 12.
    EXPECT_EQ(Height(), 46);
    sheet->OpenNode(sheet->Node(0), false);
    EXPECT_EQ(sheet->Node(0).builds, 1);
    EXPECT_EQ(Height(), 46 + 20);
    sheet->CloseNode(sheet->Node(0), false);
    // Closing keeps the children, so the second opening finds them valid and the build count stays
    // at 1.
    sheet->OpenNode(sheet->Node(0), false);
    EXPECT_EQ(sheet->Node(0).builds, 1);
    EXPECT_EQ(sheet->Node(0).GetChildByIndex(1)->GetParent(), &sheet->Node(0));
    // The leaf a.1 is two levels below the root object but has depth 1, so the root itself is not
    // counted as a level.
    EXPECT_EQ(sheet->Node(0).GetChildByIndex(1)->GetDepth(), 1);
}

TEST_F(ListSheets, ANodeWithoutChildrenStaysClosedYetTheSheetIsUpdated)
{
    const int updates = sheet->updates;
    // Folder c builds an empty list, so the request to open it can't be met. The sheet is
    // nevertheless updated exactly once, which callers may rely on after any request.
    sheet->SetNodeOpen(sheet->Node(2), true, false);
    EXPECT_FALSE(sheet->Node(2).IsOpen());
    EXPECT_EQ(sheet->updates, updates + 1);
}

TEST_F(ListSheets, SizesInsideAClosedNodeReachTheSheetOnlyOnceItOpens)
{
    Folder& d = sheet->Node(3);
    // Builds the three leaves while d stays closed, so that there is a child whose size can change
    // out of sight.
    d.UpdateChildren();
    ASSERT_TRUE(sheet->IsSheetSizeValid());
    static_cast<Leaf*>(d.GetChildByIndex(0))->height = 30;
    // The invalidation stops at d because d is closed: its children take no room, so the sheet's
    // size remains valid. The new height of 30 is picked up when d opens, giving 46 + 30 + 10 + 10
    // = 96.
    d.GetChildByIndex(0)->InvalidateSlotSize();
    EXPECT_TRUE(sheet->IsSheetSizeValid());
    sheet->OpenNode(d, false);
    EXPECT_EQ(Height(), 46 + 30 + 10 + 10);
    static_cast<Leaf*>(d.GetChildByIndex(1))->height = 20;
    // Now d is open, so the same call climbs to the sheet and marks its size invalid. The bounds
    // follow only after UpdateSheet, going from 96 to 106.
    d.GetChildByIndex(1)->InvalidateSlotSize();
    EXPECT_FALSE(sheet->IsSheetSizeValid());
    sheet->UpdateSheet(false);
    EXPECT_EQ(Height(), 46 + 30 + 20 + 10);
}

TEST_F(ListSheets, RowsAreFoundWhereTheyAreDrawn)
{
    sheet->OpenNode(sheet->Node(0), false);
    // With a open the rows are a 0 to 12, a.0 to 22, a.1 to 32, b to 42, c to 54 and d to 66. The
    // lower edge belongs to the next row, so 12 is already a.0 and 66 is past the end. The top
    // given for that last entry is not compared, since no slot is found.
    struct Case {
        int y;
        const char* name;
        int top;
    } cases[] = {{0, "a", 0},   {11, "a", 0},  {12, "a.0", 12}, {22, "a.1", 22},
                 {32, "b", 32}, {44, "c", 42}, {65, "d", 54},   {66, "-", 0}};
    for (const Case& c : cases) {
        int top = -1;
        CListSheetSlot* s = sheet->GetSlotByLocation(CPointL(5, c.y), &top);
        EXPECT_EQ(NameOf(s), c.name) << c.y;
        if (s) {
            EXPECT_EQ(top, c.top) << c.y;
        }
    }
    CRectL r;
    // The rectangle agrees with the lookup above: a.1 starts at 12 + 10 = 22 and ends at 32.
    ASSERT_TRUE(sheet->Node(0).GetChildByIndex(1)->GetSlotRect(*sheet, r));
    EXPECT_EQ(r.top, 22);
    EXPECT_EQ(r.bottom, 32);
    // Inside a closed node a row has no place.
    sheet->Node(3).UpdateChildren();
    EXPECT_FALSE(sheet->Node(3).GetChildByIndex(0)->GetSlotRect(*sheet, r));
}

TEST_F(ListSheets, NeighboursFollowTheDisplayOrder)
{
    sheet->OpenNode(sheet->Node(0), false);
    CListSheetSlot* a1 = sheet->Node(0).GetChildByIndex(1);
    // The first argument lets the search enter the children of an open node, the second lets it
    // leave the slot's own parent. The slot a.1 is the last child of a, so b is reached with the
    // second set and nothing without it.
    EXPECT_EQ(NameOf(a1->GetNeighborBelow(true, true)), "b");
    EXPECT_EQ(NameOf(a1->GetNeighborBelow(true, false)), "-");
    EXPECT_EQ(NameOf(sheet->Node(0).GetChildByIndex(0)->GetNeighborAbove(true, true)), "a");
    EXPECT_EQ(NameOf(sheet->Node(0).GetChildByIndex(0)->GetNeighborAbove(true, false)), "-");
    // Going up from b, entering the open node a leads to its last child a.1. Without entering, the
    // neighbour is a itself.
    EXPECT_EQ(NameOf(sheet->GetRoot()->GetChildByIndex(1)->GetNeighborAbove(true, true)), "a.1");
    EXPECT_EQ(NameOf(sheet->GetRoot()->GetChildByIndex(1)->GetNeighborAbove(false, true)), "a");
    EXPECT_EQ(NameOf(sheet->Node(0).GetNeighborBelow(true, true)), "a.0");
    EXPECT_EQ(NameOf(sheet->Node(3).GetNeighborBelow(true, true)), "-");
}

TEST_F(ListSheets, UpAndDownWalkTheVisibleRows)
{
    // With d open and the rest closed the walk covers a, b, c, d, d.0, d.1 and d.2.
    sheet->OpenNode(sheet->Node(3), false);
    // The steps form one sequence and share the selection and the open state, so none can be moved
    // or dropped alone. Up and Down accept modifiers and repeats; 141 opens and 140 closes a node,
    // and 141 is refused with a second modifier or as a repeat.
    struct Step {
        unsigned int key, mods;
        bool repeat, handled;
        const char* selected;
    } steps[] = {
        {142, 0, false, true, "d.2"}, // Up with nothing selected: the deepest last row
        {143, 0, false, true, "d.2"}, // Down on the last row keeps it
        {142, 0, true, true, "d.1"}, // any modifiers and repeats
        {142, CKeyboardMod::kShift, false, true, "d.0"},
        {142, 0, false, true, "d"},
        {142, 0, false, true, "c"},
        {142, 0, false, true, "b"},
        {142, 0, false, true, "a"},
        {142, 0, false, true, "a"}, // Up on the first row keeps it
        {141, CKeyboardMod::kCommand, false, true, "a"},
        {143, 0, false, true, "a.0"}, // Command+Right opened a
        {141, CKeyboardMod::kCommand, false, true, "a.0"}, // a leaf: handled, nothing changes
        {141, CKeyboardMod::kCommand | CKeyboardMod::kShift, false, false, "a.0"},
        {141, CKeyboardMod::kCommand, true, false, "a.0"},
        {142, 0, false, true, "a"},
        {140, CKeyboardMod::kCommand, false, true, "a"},
        {143, 0, false, true, "b"}, // a closed again
    };
    for (const Step& s : steps) {
        EXPECT_EQ(sheet->HandleSheetKeyboard(Key(s.key, s.mods, s.repeat)), s.handled) << s.selected;
        EXPECT_EQ(NameOf(sheet->GetSelectedSlot()), s.selected);
    }
    // With nothing selected Down starts at the first row, the mirror of the first step above,
    // where Up starts at the last visible one.
    sheet->SelectNone(false);
    EXPECT_TRUE(sheet->HandleSheetKeyboard(Key(143)));
    EXPECT_EQ(NameOf(sheet->GetSelectedSlot()), "a");
}

TEST_F(ListSheets, RemovalForgetsTheSelectedRolloverAndClickedSlots)
{
    sheet->OpenNode(sheet->Node(0), false);
    CListSheetSlot* a1 = sheet->Node(0).GetChildByIndex(1);
    // With a open, 25 lies in a.1 (22 to 32). The click sets both the selected and the clicked
    // slot, and the mouse move then sets the rollover slot, so the removal has three kept pointers
    // to clear.
    sheet->Click(ClickAt(25));
    ASSERT_EQ(sheet->GetSelectedSlot(), a1);
    ASSERT_EQ(sheet->GetClickedSlot(), a1);
    sheet->MouseMove(CMouseState(CPointD(5, 25), CKeyboardMod(), CSystemTime(0)));
    ASSERT_EQ(sheet->GetRolloverSlot(), a1);
    const int changes = sheet->selectionChanges;
    // The whole subtree goes with its node.
    sheet->GetRoot()->RemoveIndex(0, true, false);
    // The slot removed is a, but the pointers named its child, so the sheet has to look through
    // the whole subtree. From here on a1 must not be used; the checks compare with null only.
    EXPECT_EQ(sheet->GetSelectedSlot(), nullptr);
    EXPECT_EQ(sheet->GetRolloverSlot(), nullptr);
    EXPECT_EQ(sheet->GetClickedSlot(), nullptr);
    // The selection disappears without a SelectionChanged call. The height falls from 66 to 34,
    // because a's own 12 points go along with its children's 20.
    EXPECT_EQ(sheet->selectionChanges, changes);
    EXPECT_EQ(Height(), 34);
}

TEST_F(ListSheets, RefreshingANodeDeselectsItsDescendantsFirst)
{
    sheet->OpenNode(sheet->Node(3), false);
    sheet->SetSelectedSlot(sheet->Node(3).GetChildByIndex(2), false);
    // The refresh empties the list before building again, which is why the second build ends with
    // 3 children and not 6.
    sheet->RefreshNodeChildren(sheet->Node(3), false);
    EXPECT_EQ(sheet->GetSelectedSlot(), nullptr);
    EXPECT_EQ(sheet->Node(3).builds, 2);
    EXPECT_EQ(sheet->Node(3).GetChildCount(), 3u);
}

TEST_F(ListSheets, ChildOperationsClampAndBuildFirst)
{
    Folder& a = sheet->Node(0);
    EXPECT_EQ(a.builds, 0);
    // The children are built before the insertion, so the index 99 is cut to the real count of 2
    // and x lands after a.0 and a.1. Inserting first would leave x ahead of the built ones or lose
    // it.
    a.InsertChild(new Leaf("x"), 99, false, false);
    EXPECT_EQ(a.builds, 1);
    ASSERT_EQ(a.GetChildCount(), 3u);
    EXPECT_EQ(NameOf(a.GetChildByIndex(2)), "x");
    Leaf stranger("y");
    // An unknown slot and null both give 0, the same answer as the first child. The result
    // therefore can't tell whether a slot is a child at all.
    EXPECT_EQ(a.GetIndexOfChild(&stranger), 0u);
    EXPECT_EQ(a.GetIndexOfChild(nullptr), 0u);
    const int updates = sheet->updates;
    // The slot x is already at index 2, so this move changes nothing and causes no update; the
    // next one, to index 0, causes exactly one.
    a.MoveChild(a.GetChildByIndex(2), 2, true, false);
    EXPECT_EQ(sheet->updates, updates);
    a.MoveChild(a.GetChildByIndex(2), 0, true, false);
    EXPECT_EQ(sheet->updates, updates + 1);
    EXPECT_EQ(NameOf(a.GetChildByIndex(0)), "x");
    // Removing a slot that isn't a child must do nothing, although GetIndexOfChild answers 0 for
    // it. An index past the end is ignored too, so the count stays at 3.
    a.RemoveChild(&stranger, true, false);
    a.RemoveIndex(7, true, false);
    EXPECT_EQ(a.GetChildCount(), 3u);
    // An emptied node still counts as built, so UpdateChildren leaves it empty. Only
    // InvalidateChildren makes the next UpdateChildren build again, which brings the count to 2.
    a.RemoveAllChildren(false, false);
    EXPECT_FALSE(a.HasChildren());
    a.UpdateChildren();
    EXPECT_EQ(a.builds, 1);
    a.InvalidateChildren();
    a.UpdateChildren();
    EXPECT_EQ(a.builds, 2);
}

TEST_F(ListSheets, ADoubleClickTogglesANodeOnlyAfterItsOwnFirstClick)
{
    sheet->Click(ClickAt(2));
    // The preceding click made a the clicked slot, so the double click toggles it. The clicked
    // slot is kept, and a second double click without a new click in between closes the node
    // again.
    EXPECT_TRUE(sheet->MultiClick(ClickAt(2), 2));
    EXPECT_TRUE(sheet->Node(0).IsOpen());
    EXPECT_TRUE(sheet->MultiClick(ClickAt(2), 2));
    EXPECT_FALSE(sheet->Node(0).IsOpen());
    // b is row 12..22; a double click there after a click on a only resets.
    EXPECT_FALSE(sheet->MultiClick(ClickAt(15), 2));
    EXPECT_EQ(NameOf(sheet->GetClickedSlot()), "b");
    // This time b is the clicked slot, yet the answer is still false, because a leaf has nothing
    // to toggle.
    EXPECT_FALSE(sheet->MultiClick(ClickAt(15), 2));
    // Below the last row, which ends at 46, a click clears both the selection and the clicked
    // slot.
    sheet->Click(ClickAt(200));
    EXPECT_EQ(sheet->GetSelectedSlot(), nullptr);
    EXPECT_EQ(sheet->GetClickedSlot(), nullptr);
}

TEST_F(ListSheets, AContextMenusCommandReachesItsSlotFirst)
{
    ScriptedMenu menu;
    Leaf& b = static_cast<Leaf&>(*sheet->GetRoot()->GetChildByIndex(1));
    sheet->SetSelectedSlot(&sheet->Node(0), false);
    b.menu = &menu;
    // The popup sends its command during this call, and b gets it although a is selected. The
    // selection stays on a because b answered false through select, and the context slot is
    // cleared before the call returns.
    sheet->ClickContextual(ClickAt(15));
    EXPECT_EQ(b.commands, 1);
    EXPECT_EQ(NameOf(sheet->GetSelectedSlot()), "a");
    EXPECT_EQ(sheet->GetContextSlot(), nullptr);
    b.selectOnMenu = true;
    sheet->ClickContextual(ClickAt(15));
    EXPECT_EQ(sheet->GetSelectedSlot(), &b);
    // Without any menu a context click is a plain click.
    b.menu = nullptr;
    sheet->SelectNone(false);
    sheet->ClickContextual(ClickAt(15));
    EXPECT_EQ(sheet->GetSelectedSlot(), &b);
}

TEST_F(ListSheets, AnEmptyTreeHasNoBounds)
{
    // Leaves BuildRoot as the base class has it, so the root gets no children and stays closed.
    // The bounds collapse to an empty rectangle in spite of the 100 by 50 frame, and a lookup
    // takes a null top pointer.
    class Empty : public CListSheet {
    public:
        using CListSheet::CListSheet;
    };
    auto* empty = new Empty(*root, CRectL(0, 0, 100, 50), 0u, 0xC303u, kID_NULL);
    empty->InitializeHierarchy();
    EXPECT_FALSE(empty->GetRoot()->IsOpen());
    EXPECT_EQ(empty->GetBounds(), CRectL());
    EXPECT_EQ(empty->GetSlotByLocation(CPointL(1, 1), nullptr), nullptr);
}

TEST_F(ListSheets, LayoutsBuildAListSheetByClassName)
{
    CExpressView ev;
    // The pane is a local, so it is destroyed before TearDown resets its parent root.
    // InitializeHierarchy is not called here, which is why no root exists yet; GetExistingRoot
    // reports that without making one.
    std::unique_ptr<CPane> pane(ev.MakePane("CListSheet(left: 0, top: 0, width: 100, height: 80);", *root));
    auto* s = dynamic_cast<CListSheet*>(pane.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetBinding().Value(), 0xC303u);
    EXPECT_EQ(s->GetExistingRoot(), nullptr);
}

} // namespace
