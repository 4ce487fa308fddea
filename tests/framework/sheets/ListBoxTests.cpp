// List boxes on the headless back end: positions from 1 with insert and remove
// clamping, the selected position without messages, icon-tall rows, dividers and the
// highlight drawn only for an enabled, active, selected item.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/CValueMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoRegisterClasses.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/sheets/CListBox.h"
#include "framework/ui/ViewFixture.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// Parent of the list boxes. It keeps just the reason of a message, which is enough to tell whether
// and why the box reported.
class Holder : public CPane {
public:
    using CPane::CPane;
    bool HandleValue(const CValueMessage& m) override
    {
        reasons.push_back(m.GetReason());
        return true;
    }
    std::vector<int> reasons;
};

// Filled through the building hook, as owners of layout-built list boxes do.
class FruitBox : public CListBox {
public:
    using CListBox::CListBox;
    void BuildList(CellList& list) override
    {
        // Counting the calls lets a test prove that a rebuild went through this hook once.
        ++builds;
        for (const char* name : names)
            list.Append(new CListBoxItem(*this, CString(name), CFlags<unsigned int>(), 0, nullptr));
    }
    std::vector<const char*> names = {"apple", "pear", "plum"};
    int builds = 0;
};

// One icon fills all six slots of the set, so the measured size is the same whichever of them is
// used.
CIconSet SquareIcons(int size)
{
    CIcon icon(new CMemoryPixmap(8, size, size, 4, 4, 0), nullptr);
    CIconSet set;
    set.SetIcons(icon, icon, icon, icon, icon, icon);
    return set;
}

class ListBoxes : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        LumoRegisterClasses();
        // Tests draw into this context and read its pixels back, so it is opened before a list box
        // is made.
        root = std::make_unique<TestContext>(CRectL(0, 0, 300, 300));
        root->Open();
        holder = new Holder(*root, CRectL(0, 0, 300, 300), 0, kBind_Fixed, kID_NULL);
    }
    void TearDown() override
    {
        // The root goes before the base fixture is torn down, the reverse of the order in SetUp.
        root.reset();
        ViewTest::TearDown();
    }
    FruitBox& Make(unsigned int listOptions = 0, CPointL spacing = CPointL())
    {
        // Made with the same binding, 0xC202, that a box built from a layout is expected to have.
        auto* box =
            new FruitBox(*holder, CRectL(10, 10, 160, 200), 0u, 0xC202u, CObjID("test/list"),
                         CFlags<unsigned int>(listOptions), holder->ControlFont(), CRectL(), CPointL(), spacing, 0);
        // Filling happens after construction, because a virtual call made inside a base
        // constructor would not reach FruitBox's BuildList.
        box->RebuildList(false);
        box->UpdateItems(false);
        return *box;
    }
    // Reads the items by index from 0 up, giving a plain list that shows both content and order.
    static std::vector<std::string> Texts(const CListBox& box)
    {
        std::vector<std::string> out;
        for (unsigned int i = 0; i < box.ItemCount(); ++i)
            out.push_back(box.GetItemByIndex(i)->GetText().GetUTF8String());
        return out;
    }
    // A click in the middle of the item at a position.
    static CMouseClick ClickOn(const CListBox& box, unsigned int position, unsigned int mods = 0)
    {
        // Positions start at 1, so one is taken off. With rows 16 high, position 2 gives 16 + 8 =
        // 24, measured from the top of the first row.
        const int h = box.GetCellSize().v;
        return CMouseClick(CPointD(5, (int(position) - 1) * h + h / 2), CKeyboardMod(mods), CSystemTime(0), CObjID(),
                           CObjID());
    }
    void Paint()
    {
        // Marks the whole area as stale first, so the update redraws rows whose look changed
        // without their asking for it.
        root->InvalidateContext(Rect(0, 0, 300, 300));
        root->UpdateContext(Rect(0, 0, 300, 300));
    }
    std::unique_ptr<TestContext> root;
    // Created with root as its parent, so it is not to be used after root is reset.
    Holder* holder = nullptr;
};

// List option bits move up by five places and 2 is always added: 1 becomes 32 | 2 and 16 becomes
// 512 | 2. Bits above the lowest five are dropped, so 0xFFFFFFE0 leaves just 2.
TEST_F(ListBoxes, ListOptionsBecomeOneColumnCellOptions)
{
    struct Case {
        unsigned int list, cell;
    } cases[] = {{0, 2}, {1, 32 | 2}, {2, 64 | 2}, {16, 512 | 2}, {31, 0x3E0 | 2}, {0xFFFFFFE0u, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(CListBox::MakeCellSheetFlags(CFlags<unsigned int>(c.list)).Value(), c.cell) << c.list;
}

TEST_F(ListBoxes, BuildingFillsTheListThroughTheHook)
{
    FruitBox& box = Make();
    EXPECT_EQ(Texts(box), std::vector<std::string>({"apple", "pear", "plum"}));
    EXPECT_EQ(box.GetCellCount(), 3);
    EXPECT_EQ(box.GetMatrix(), CPointL(1, 3));
    // Make has already built the list, so the count is compared with its value now. Three items
    // afterwards show that a rebuild replaces the old ones instead of adding to them.
    const int builds = box.builds;
    box.RebuildList(false);
    EXPECT_EQ(box.builds, builds + 1);
    EXPECT_EQ(box.ItemCount(), 3u);
}

// Out-of-range positions go to the nearest end. For inserting, 0 and 1 both mean the front and 99
// the back; for removing, 0 means the first item and 99 the last.
TEST_F(ListBoxes, InsertAndRemoveClampTheirPositions)
{
    struct Case {
        const char* what;
        bool insert;
        unsigned int position;
        std::vector<std::string> after;
    } cases[] = {
        {"insert at 0 goes to the front", true, 0, {"new", "apple", "pear", "plum"}},
        {"insert at 1 goes to the front", true, 1, {"new", "apple", "pear", "plum"}},
        {"insert at 3 goes before the third", true, 3, {"apple", "pear", "new", "plum"}},
        {"insert at 99 appends", true, 99, {"apple", "pear", "plum", "new"}},
        {"remove 0 removes the first", false, 0, {"pear", "plum"}},
        {"remove 2 removes the second", false, 2, {"apple", "plum"}},
        {"remove 99 removes the last", false, 99, {"apple", "pear"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FruitBox& box = Make();
        if (c.insert)
            box.InsertTextItem(CString("new"), c.position, true, false);
        else
            box.RemoveItem(c.position, true, false);
        EXPECT_EQ(Texts(box), c.after);
        // Cells and items must stay in step, since the sheet draws and hit-tests by cell.
        EXPECT_EQ(box.GetCellCount(), int(c.after.size()));
        box.DestructPane();
        delete &box;
    }
    FruitBox& box = Make();
    box.InsertTextItem(CString("new"), 99, true, false);
    EXPECT_EQ(box.ItemToPosition(*box.GetItemByIndex(3)), 4u);
    box.RemoveAllItems(true, false);
    EXPECT_EQ(box.ItemCount(), 0u);
    // Removing from an empty list leaves it empty and doesn't fail.
    box.RemoveItem(1, true, false);
    EXPECT_EQ(box.GetCellCount(), 0);
    // The first call passes false and the second true; both items must be there after the second.
    box.AppendTextItem(CString("b"), false, false);
    box.PrependTextItem(CString("a"), true, false);
    EXPECT_EQ(Texts(box), std::vector<std::string>({"a", "b"}));
    // A null item is ignored and adds no blank row.
    box.InsertItem(nullptr, 1, true, false);
    EXPECT_EQ(box.ItemCount(), 2u);
}

TEST_F(ListBoxes, PositionsCountFromOneWithZeroForNone)
{
    FruitBox& box = Make();
    EXPECT_EQ(box.GetItemByPosition(0), nullptr);
    EXPECT_EQ(box.GetItemByPosition(4), nullptr);
    ASSERT_NE(box.GetItemByPosition(3), nullptr);
    EXPECT_EQ(box.GetItemByPosition(3)->GetText(), CString("plum"));
    EXPECT_EQ(box.ItemToPosition(*box.GetItemByPosition(2)), 2u);
    EXPECT_EQ(box.ItemToIndex(*box.GetItemByPosition(2)), 1u);
    // Built for this box but never put into it. Its index comes back as 0, which is also the first
    // item's index, so only ItemToPosition can tell an unknown item from the first one.
    CListBoxItem stranger(box, CString("x"), CFlags<unsigned int>(), 0, nullptr);
    EXPECT_EQ(box.ItemToPosition(stranger), 0u);
    EXPECT_EQ(box.ItemToIndex(stranger), 0u);
}

// Setting the position in code is silent. A click reports with reason 2, but only if it changes
// the selection: clicking row 2 again sends nothing and clicking row 3 sends one message.
TEST_F(ListBoxes, TheSelectedPositionIsSetQuietlyAndClicksReportOnlyChanges)
{
    FruitBox& box = Make();
    box.SetSelectedPosition(2, false);
    EXPECT_EQ(box.GetSelectedPosition(), 2u);
    EXPECT_TRUE(holder->reasons.empty());
    box.Click(ClickOn(box, 2));
    EXPECT_TRUE(holder->reasons.empty());
    box.Click(ClickOn(box, 3));
    EXPECT_EQ(box.GetSelectedPosition(), 3u);
    EXPECT_EQ(holder->reasons, std::vector<int>({2}));
    // A position with no item clears the selection and isn't clamped; 4 is the first one past the
    // end. Position 1 is set before each try, so there is something to clear.
    for (unsigned int clearing : {0u, 4u, 99u}) {
        box.SetSelectedPosition(1, false);
        box.SetSelectedPosition(clearing, false);
        EXPECT_EQ(box.GetSelectedPosition(), 0u) << clearing;
    }
    EXPECT_EQ(holder->reasons.size(), 1u);
}

// Inserting in front moves the selection along with pear, from position 2 to 3.
TEST_F(ListBoxes, TheSelectionMovesWithItsItems)
{
    FruitBox& box = Make();
    box.SetSelectedPosition(2, false);
    box.PrependTextItem(CString("fig"), true, false);
    EXPECT_EQ(box.GetSelectedPosition(), 3u);
}

TEST_F(ListBoxes, RowsAreTheFontsHeightOrTheTallestIconPlusTwo)
{
    FruitBox& box = Make();
    CFontMetrics m;
    root->GetPort()->FontMetrics(box.GetFont(), m);
    // A row of plain text is the font's full line height plus 2.
    const int text = m.ascent + m.descent + m.leading + 2;
    EXPECT_EQ(box.GetCellSize().v, text);
    // The icon is 10 taller than the text row and gets the same 2 extra, so all rows grow to text
    // + 12. The icon space in the next check is the bare icon size, without the 2.
    box.AppendItem(
        new CListBoxItem(box, CString("tall"), SquareIcons(text + 10), CFlags<unsigned int>(), 0, 0, nullptr), true,
        false);
    EXPECT_EQ(box.GetCellSize().v, text + 12);
    EXPECT_EQ(box.GetItemByPosition(4)->GetIconSpace(), text + 10);
    // Taking the tallest icon away shrinks the rows again with no separate update call.
    box.GetItemByPosition(4)->ClearIcon(false);
    EXPECT_EQ(box.GetCellSize().v, text);
}

TEST_F(ListBoxes, ItemWidthsAddIndentIconAndTextAndTheCellsTakeTheWidest)
{
    FruitBox& box = Make();
    CSystemPort& port = *root->GetPort();
    const int pear = port.StringWidth(CString("pear"), box.GetFont(), CFlags<unsigned int>(1));
    const int apple = port.StringWidth(CString("apple"), box.GetFont(), CFlags<unsigned int>(1));
    CListBoxItem& item = *box.GetItemByPosition(2);
    // A plain item has a margin of 2 on both sides of its text.
    EXPECT_EQ(item.GetSize().h, 2 + pear + 2);
    item.SetIndent(7, false);
    EXPECT_EQ(item.GetSize().h, 7 + 2 + pear + 2);
    item.SetIcon(SquareIcons(9), false);
    // An icon space of 12 outweighs the icon's own 9, and a gap of 2 follows it. With the indent
    // of 7 that makes the text width plus 25.
    item.SetIconSpace(12, false);
    EXPECT_EQ(item.GetSize().h, 7 + 2 + 12 + 2 + pear + 2);
    // The sum leaves out plum, so it counts on plum's text not being the widest.
    EXPECT_EQ(box.GetItemsWidth(), std::max(7 + 2 + 12 + 2 + pear + 2, 2 + apple + 2));
    CListBoxItem divider(box, CFlags<unsigned int>(CListBoxItem::kDivider), nullptr);
    EXPECT_EQ(divider.GetSize().h, 0);
    EXPECT_FALSE(divider.IsEnabled());
    // A divider starts out disabled here too, but in a list box it can be enabled afterwards.
    divider.SetEnabled(true);
    EXPECT_TRUE(divider.IsEnabled());
}

TEST_F(ListBoxes, TextIsMeasuredOffscreenBeforeAWindowPortExists)
{
    // A root without a native port, as a list box is before its window opens.
    class Portless : public CContext {
    public:
        Portless() : CContext(nullptr, CRectL(0, 0, 200, 200), CFlags<unsigned int>(), kID_NULL) {}
        // The children are deleted while this derived object still exists; the box below was
        // created with it as parent and the test doesn't delete it.
        ~Portless() override { DeleteAllChildren(); }
    } portless;
    // Checks the premise: there is no port, or one without a native port behind it, so measuring
    // can't go through this context.
    ASSERT_TRUE(portless.GetPort() == nullptr || portless.GetPort()->GetOSPort() == nullptr);
    auto* box = new CListBox(portless, CRectL(0, 0, 100, 100), 0u, 0xC202u, kID_NULL, CFlags<unsigned int>(),
                             root->ControlFont(), CRectL(), CPointL(), CPointL(), 0);
    box->AppendTextItem(CString("measured"), true, false);
    // The expected sizes come from the open root's port, so measuring offscreen has to agree with
    // measuring in a window.
    CFontMetrics m;
    root->GetPort()->FontMetrics(box->GetFont(), m);
    EXPECT_EQ(box->GetCellSize().v, m.ascent + m.descent + m.leading + 2);
    EXPECT_EQ(box->GetItemsWidth(),
              2 + root->GetPort()->StringWidth(CString("measured"), box->GetFont(), CFlags<unsigned int>(1)) + 2);
}

TEST_F(ListBoxes, OnlyAnEnabledActiveSelectedItemShowsTheHighlight)
{
    FruitBox& box = Make();
    box.AppendItem(new CListBoxItem(box, CFlags<unsigned int>(CListBoxItem::kDivider), nullptr), true, false);
    const int h = box.GetCellSize().v;
    // Right of every text, so only backgrounds are sampled.
    auto background = [&](unsigned int position) {
        // The box starts at (10, 10), so this samples x = 150, inside its right edge at 160, and 2
        // below the top of the row. With rows 16 high, position 2 is read at y = 28.
        return root->GetOSPort()->PixelAt(10 + 140, 10 + (int(position) - 1) * h + 2);
    };
    box.SetSelectedPosition(2, false);
    Paint();
    // Row 1 isn't selected and row 2 is, so these two colours are the references for the checks
    // that follow.
    const std::uint32_t plain = background(1), lit = background(2);
    EXPECT_NE(plain, lit);
    // The divider's line lies on its cell's middle row, and only there.
    const int top = 10 + 3 * h, mid = top + h / 2;
    EXPECT_NE(root->GetOSPort()->PixelAt(20, mid), plain);
    EXPECT_EQ(root->GetOSPort()->PixelAt(20, mid - 1), plain);
    EXPECT_EQ(root->GetOSPort()->PixelAt(20, mid + 1), plain);
    // A selected divider is still not lit.
    CSelectionFlags all;
    // Fills the flags of all four rows, the divider's included, which makes the selection itself
    // no reason for the divider to stay plain.
    all.SetCountFilled(4, true);
    box.SetSelection(all, 0, false);
    Paint();
    EXPECT_EQ(root->GetOSPort()->PixelAt(10 + 140, top + 1), plain);
    EXPECT_EQ(background(2), lit);

    // Disabling and deactivating are tried one at a time, with the box enabled again in between.
    // The selection isn't set anew, so the highlight coming back at the end shows that it was
    // kept.
    box.Disable();
    Paint();
    EXPECT_EQ(background(2), plain);
    box.Enable();
    root->Deactivate();
    Paint();
    EXPECT_EQ(background(2), plain);
    root->Activate();
    Paint();
    EXPECT_EQ(background(2), lit);
}

TEST_F(ListBoxes, RolloverNeverTakesAListBoxCell)
{
    FruitBox& box = Make();
    // The mouse is put in the middle of a real, enabled row, so a result of -1 isn't due to
    // missing the cells.
    box.MouseMove(CMouseState(ClickOn(box, 2).GetPosition(), CKeyboardMod(), CSystemTime(0)));
    EXPECT_EQ(box.GetRolloverCell(), -1);
}

TEST_F(ListBoxes, LayoutsBuildAListBoxWithItsOptions)
{
    CExpressView ev;
    // The layout also gives a cell count of 7 and a cell size of 40, to show that a list box takes
    // neither of them.
    std::unique_ptr<CPane> pane(
        ev.MakePane("CListBox(left: 0, top: 0, width: 120, height: 90, list_multi_select: true, "
                    "list_deselect_outside: true, cell_count: 7, cell_size: 40);",
                    *holder));
    auto* box = dynamic_cast<CListBox*>(pane.get());
    ASSERT_NE(box, nullptr);
    // The one-column option is there although the layout doesn't name it; the other two come from
    // its attributes.
    EXPECT_EQ(box->GetCellOptions(),
              unsigned(kCellSheet_OneDimension | kCellSheet_MultiSelect | kCellSheet_DeselectOutside));
    EXPECT_EQ(box->GetBinding().Value(), 0xC202u);
    // Cell attributes do not come from the layout.
    EXPECT_EQ(box->GetCellCount(), 0);
    EXPECT_EQ(box->GetCellSize().h, 0);
    // The row height is worked out even for an empty list, so it is above 0 with no items.
    EXPECT_GT(box->GetCellSize().v, 0);
    // Building the list on a plain CListBox adds nothing; items come from a derived class's hook
    // or from explicit calls.
    box->InitializeHierarchy();
    EXPECT_EQ(box->ItemCount(), 0u);
}

} // namespace
