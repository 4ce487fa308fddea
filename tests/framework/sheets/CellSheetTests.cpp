// Cell sheets on the headless back end: the geometry worked out by hand, drawing on
// the window surface, the click, Shift and Command rules, the keyboard moves, the
// value messages, context menus and rollover, with small item and sheet subclasses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/CValueMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoRegisterClasses.h"
#include "framework/sheets/CCellBandSelector.h"
#include "framework/sheets/CCellSheet.h"
#include "framework/ui/CKeyboard.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/ViewFixture.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

const unsigned int kSheetBinding = 0xC303;

// Keeps the value messages that climb to it.
class Holder : public CPane {
public:
    using CPane::CPane;
    bool HandleValue(const CValueMessage& m) override
    {
        reasons.push_back(m.GetReason());
        ids.push_back(m.ID());
        return true;
    }
    std::vector<int> reasons;
    std::vector<CObjID> ids;
};

class TestSheet;

class TestItem : public CCellSheetItem {
public:
    TestItem(CCellSheet& sheet, CPointL size) : CCellSheetItem(sheet), size_(size) {}
    CPointL CalculateSize(const CPointL& available) override
    {
        ++sizeCalculations;
        return size_.h < 0 ? CCellSheetItem::CalculateSize(available) : size_;
    }
    CMenu* GetCellContextMenu(int, int, int, bool* select) override
    {
        if (select && menu)
            *select = selectOnMenu;
        return menu;
    }
    bool HandleCommand(const CCommandMessage& m) override
    {
        commands.push_back(m.ID());
        return true;
    }
    CPointL size_;
    int sizeCalculations = 0;
    CMenu* menu = nullptr;
    bool selectOnMenu = false;
    std::vector<CObjID> commands;
};

// A sheet whose cells are items of the given sizes (width -1: the sheet's size).
class TestSheet : public CCellSheet {
public:
    using CCellSheet::CCellSheet;
    int BuildCells() override
    {
        if (itemSizes.empty())
            return GetCellCount();
        auto* list = new CellList();
        for (const CPointL& s : itemSizes)
            list->Append(new TestItem(*this, s));
        SetCellList(list);
        return int(itemSizes.size());
    }
    void VoidCell(CCellSheetItem* item) override { voided.push_back(item); }
    void RedrawCell(int index, bool now) override
    {
        redrawn.push_back(index);
        CCellSheet::RedrawCell(index, now);
    }
    void UpdateView() override
    {
        ++updates;
        CCellSheet::UpdateView();
    }
    TestItem* Item(int i) const { return static_cast<TestItem*>(GetCellItem(i)); }
    std::vector<CPointL> itemSizes;
    std::vector<CCellSheetItem*> voided;
    std::vector<int> redrawn;
    int updates = 0;
};

// A menu that, instead of showing itself, sends one command to its receiver.
class ScriptedMenu : public CMenu {
public:
    ScriptedMenu() : CMenu(CMenuID("test/sheet/context"), 0) {}
    void Popup(CMessenger* receiver, const CMouseClick& click, double, double, double (*)(double)) override
    {
        where = click.GetPosition();
        if (auto* sheet = dynamic_cast<CCellSheet*>(receiver))
            contextCellDuringPopup = sheet->GetContextCell();
        receiver->HandleCommand(CCommandMessage(nullptr, CObjID("test/sheet/command")));
    }
    CPointD where;
    int contextCellDuringPopup = -2;
};

class CellSheets : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        LumoRegisterClasses();
        root = std::make_unique<TestContext>(CRectL(0, 0, 400, 300));
        root->Open();
        holder = new Holder(*root, CRectL(0, 0, 400, 300), 0, kBind_Fixed, kID_NULL);
    }
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    TestSheet& Make(int width, int height, unsigned int options, CPointL size, CPointL spacing, int count,
                    CRectL margin = CRectL(), std::vector<CPointL> items = {}, CObjID id = CObjID("test/sheet"))
    {
        auto* s = new TestSheet(*holder, CRectL(0, 0, width, height), 0u, kSheetBinding, id,
                                CFlags<unsigned int>(options), margin, size, spacing, count);
        s->itemSizes = std::move(items);
        s->RebuildCells(false);
        return *s;
    }
    // n items of the sheet's own size.
    static std::vector<CPointL> Items(int n) { return std::vector<CPointL>(std::size_t(n), CPointL(-1, -1)); }
    static std::vector<int> Selected(const CCellSheet& s)
    {
        std::vector<int> out;
        CSelectionFlags f;
        s.GetSelection(f);
        for (std::uint64_t i = 0; i < f.Count(); ++i)
            if (f[i])
                out.push_back(int(i));
        return out;
    }
    static CMouseClick ClickAt(int x, int y, unsigned int mods = 0)
    {
        return CMouseClick(CPointD(x + 0.5, y + 0.5), CKeyboardMod(mods), CSystemTime(0), CObjID(), CObjID());
    }
    static CKeyboardMessage Key(unsigned int frameworkKey, unsigned int mods = 0)
    {
        return CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(CKeyboard::KeyCode(frameworkKey), 0), CKeyboardMod(mods),
                                CSystemTime(0));
    }
    std::unique_ptr<TestContext> root;
    Holder* holder = nullptr;
};

TEST_F(CellSheets, UniformMatrixActualSizeAndBoundsFollowTheView)
{
    struct Case {
        const char* what;
        int width, height;
        unsigned int options;
        int count;
        CPointL matrix, actual;
    } cases[] = {
        // (150 + 4) div 36 = 4 columns, 10 cells in 3 rows.
        {"wraps to the width", 150, 200, 0, 10, {4, 3}, {32, 32}},
        // (80 + 4) div 36 = 2 rows, 10 cells in 5 columns.
        {"flows right", 300, 80, kCellSheet_FlowRight, 10, {5, 2}, {32, 32}},
        // spare = 154 - 144 = 10, each column 32 + 10 div 4 wide.
        {"fills the spare width", 150, 200, kCellSheet_FillEmpty, 10, {4, 3}, {34, 32}},
        {"one column stretches across", 150, 200, kCellSheet_OneDimension, 3, {1, 3}, {150, 32}},
        {"one row stretches down", 150, 90, kCellSheet_OneDimension | kCellSheet_FlowRight, 3, {3, 1}, {32, 90}},
        {"a view narrower than one cell keeps a column", 10, 200, 0, 2, {1, 2}, {32, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSheet& s = Make(c.width, c.height, c.options, CPointL(32, 32), CPointL(4, 4), c.count);
        EXPECT_EQ(s.GetMatrix(), c.matrix);
        EXPECT_EQ(s.ActualCellSize(), c.actual);
        EXPECT_TRUE(s.IsMatrixValid());
        const int width = c.matrix.h * (c.actual.h + 4) - 4, height = c.matrix.v * (c.actual.v + 4) - 4;
        EXPECT_EQ(s.GetSheetFrame(), CRectL(0, 0, width, height));
    }
}

TEST_F(CellSheets, TheFirstExampleSheetIs140By104AndIndexNineLiesAtColumnOneRowTwo)
{
    TestSheet& s = Make(150, 200, 0, CPointL(32, 32), CPointL(4, 4), 10);
    EXPECT_EQ(s.GetSheetFrame(), CRectL(0, 0, 140, 104));
    EXPECT_EQ(s.IndexToCell(9), CPointL(1, 2));
    EXPECT_EQ(s.CellToIndex(CPointL(1, 2)), 9);
    EXPECT_EQ(s.GetCellRect(CPointL(1, 2)), CRectL(36, 72, 68, 104));
    EXPECT_EQ(s.GetCellFrame(CPointL(1, 2)), CRectL(32, 68, 72, 108));
    TestSheet& f = Make(300, 80, kCellSheet_FlowRight, CPointL(32, 32), CPointL(4, 4), 10);
    EXPECT_EQ(f.IndexToCell(5), CPointL(0, 1));
}

TEST_F(CellSheets, AnEmptyOrZeroSizedSheetHasNoMatrixAndMissesEverything)
{
    struct Case {
        CPointL size;
        int count;
    } cases[] = {{{32, 32}, 0}, {{0, 32}, 4}, {{32, 0}, 4}};
    for (const Case& c : cases) {
        TestSheet& s = Make(150, 200, 0, c.size, CPointL(4, 4), c.count);
        EXPECT_FALSE(s.IsMatrixValid());
        EXPECT_EQ(s.GetSheetFrame(), CRectL());
        int index = 5;
        EXPECT_FALSE(s.GetCellByLocation(CPointL(1, 1), &index));
        EXPECT_EQ(index, -1);
        CRectL range(1, 1, 1, 1);
        EXPECT_FALSE(s.DrawRectToCellRange(CRectL(0, 0, 100, 100), range));
        EXPECT_EQ(range, CRectL());
    }
}

TEST_F(CellSheets, NegativeSettingsAreStoredAsZero)
{
    TestSheet& s = Make(150, 200, 0, CPointL(-5, 32), CPointL(-4, -1), -3, CRectL(-1, 2, -3, 4));
    EXPECT_EQ(s.GetCellSize(), CPointL(0, 32));
    EXPECT_EQ(s.GetCellSpacing(), CPointL(0, 0));
    EXPECT_EQ(s.GetCellCount(), 0);
    EXPECT_EQ(s.GetSheetMargin(), CRectL(0, 2, 0, 4));
}

TEST_F(CellSheets, HitTestsGiveAGapToTheNearerCell)
{
    TestSheet& s = Make(150, 200, 0, CPointL(32, 32), CPointL(4, 4), 10);
    struct Case {
        int x, y;
        bool hit;
        int index;
    } cases[] = {
        {0, 0, true, 0},       {33, 0, true, 0}, {34, 0, true, 1}, {35, 10, true, 1},
        {139, 103, false, 11}, // the empty end of the last row
        {36, 72, true, 9},     {-3, 0, true, 0}, {-4, 0, true, 0}, {-5, 0, false, -1},
        {144, 0, false, -1},   {0, 33, true, 0}, {0, 34, true, 4},
    };
    for (const Case& c : cases) {
        int index = -7;
        EXPECT_EQ(s.GetCellByLocation(CPointL(c.x, c.y), &index), c.hit) << c.x << ", " << c.y;
        EXPECT_EQ(index, c.index) << c.x << ", " << c.y;
    }
}

TEST_F(CellSheets, RangesTakeTheCellsARectangleMayMeet)
{
    TestSheet& s = Make(150, 200, 0, CPointL(32, 32), CPointL(4, 4), 10);
    struct Case {
        CRectL rect;
        bool meets;
        CRectL range;
    } cases[] = {
        {{0, 0, 1, 1}, true, {0, 0, 0, 0}},
        // Touching the gap after column 0 takes column 0 and, with the gap's width, 1.
        {{33, 0, 34, 1}, true, {0, 0, 1, 0}},
        {{0, 0, 150, 200}, true, {0, 0, 3, 2}},
        {{40, 40, 41, 41}, true, {1, 1, 1, 1}},
        {{0, 0, 0, 10}, false, {0, 0, 0, 0}},
        {{150, 0, 160, 10}, false, {0, 0, 0, 0}},
        {{-10, -10, -4, -4}, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CRectL range(9, 9, 9, 9);
        EXPECT_EQ(s.DrawRectToCellRange(c.rect, range), c.meets) << c.rect.left << ", " << c.rect.top;
        EXPECT_EQ(range, c.range) << c.rect.left << ", " << c.rect.top;
    }
}

TEST_F(CellSheets, AVariableColumnStacksItsItemsOwnHeights)
{
    TestSheet& s = Make(120, 200, kCellSheet_OneDimension | kCellSheet_SizeVariable, CPointL(10, 10), CPointL(2, 2), 0,
                        CRectL(3, 3, 3, 3), {{50, 20}, {50, 30}, {50, 25}});
    EXPECT_EQ(s.GetCellCount(), 3);
    EXPECT_EQ(s.GetSheetFrame().bottom, 3 + 20 + 30 + 25 + 2 * 2 + 3);
    const int tops[] = {3, 3 + 20 + 2, 3 + 20 + 2 + 30 + 2};
    const int heights[] = {20, 30, 25};
    for (int i = 0; i < 3; ++i) {
        const CRectL r = s.GetCellRect(CPointL(0, i));
        EXPECT_EQ(r.top, tops[i]);
        EXPECT_EQ(r.bottom - r.top, heights[i]);
        EXPECT_EQ(r.right - r.left, 120 - 6);
    }
    struct Hit {
        int y;
        bool hit;
        int index;
    } hits[] = {{46, true, 1},  {3, true, 0},  {26, true, 0},  {27, true, 1},
                {2, false, -1}, {81, true, 2}, {82, false, -1}};
    for (const Hit& h : hits) {
        int index = -7;
        EXPECT_EQ(s.GetCellByLocation(CPointL(10, h.y), &index), h.hit) << h.y;
        EXPECT_EQ(index, h.index) << h.y;
    }
    CRectL range;
    ASSERT_TRUE(s.DrawRectToCellRange(CRectL(0, 40, 10, 60), range));
    EXPECT_EQ(range, CRectL(0, 1, 0, 2));
}

TEST_F(CellSheets, AVariableRowLaysItsItemsWidthsSideBySide)
{
    TestSheet& s = Make(300, 40, kCellSheet_OneDimension | kCellSheet_SizeVariable | kCellSheet_FlowRight,
                        CPointL(10, 10), CPointL(4, 0), 0, CRectL(), {{30, 5}, {50, 5}});
    EXPECT_EQ(s.GetMatrix(), CPointL(2, 1));
    EXPECT_EQ(s.GetSheetFrame(), CRectL(0, 0, 30 + 4 + 50, 40));
    EXPECT_EQ(s.GetCellRect(CPointL(1, 0)), CRectL(34, 0, 84, 40));
    int index = -1;
    EXPECT_TRUE(s.GetCellByLocation(CPointL(40, 5), &index));
    EXPECT_EQ(index, 1);
}

TEST_F(CellSheets, ARebuiltVariableColumnOfTheSameCountCoversItsNewItems)
{
    // Three cells without items: each as high as the cell size.
    TestSheet& s = Make(120, 200, kCellSheet_OneDimension | kCellSheet_SizeVariable, CPointL(10, 10), CPointL(2, 2), 3,
                        CRectL(3, 3, 3, 3));
    EXPECT_EQ(s.GetSheetFrame().bottom, 3 + 3 * 10 + 2 * 2 + 3);
    s.itemSizes = {{50, 20}, {50, 30}, {50, 25}};
    s.RebuildCells(false);
    ASSERT_EQ(s.GetCellCount(), 3);
    EXPECT_EQ(s.GetSheetFrame().bottom, 3 + 20 + 30 + 25 + 2 * 2 + 3);
    EXPECT_EQ(s.GetCellRect(CPointL(0, 2)).bottom, 3 + 20 + 2 + 30 + 2 + 25);
}

TEST_F(CellSheets, AVariableStripOfAHugeCountIsMeasuredAndHitWithoutVisitingEveryCell)
{
    TestSheet& s = Make(120, 100, kCellSheet_OneDimension | kCellSheet_SizeVariable, CPointL(10, 1), CPointL(), 0,
                        CRectL(3, 3, 3, 3), {{50, 20}, {50, 30}, {50, 25}});
    const int n = 2000000000;
    s.SetCellCount(n, 0, false, false);
    ASSERT_EQ(s.GetCellCount(), n);
    // Three items of 75 together, then n - 3 cells one high.
    EXPECT_EQ(s.GetSheetFrame().bottom, 3 + 75 + (n - 3) + 3);
    const CRectL last = s.GetCellRect(CPointL(0, n - 1));
    EXPECT_EQ(last.top, 3 + 75 + (n - 1 - 3));
    EXPECT_EQ(last.bottom - last.top, 1);
    struct Hit {
        int y, index;
    } hits[] = {{3, 0}, {52, 1}, {77, 2}, {78, 3}, {1000000000, 1000000000 - 75}, {3 + 75 + n - 4, n - 1}};
    for (const Hit& h : hits) {
        int index = -7;
        EXPECT_TRUE(s.GetCellByLocation(CPointL(10, h.y), &index)) << h.y;
        EXPECT_EQ(index, h.index) << h.y;
    }
    CRectL range;
    ASSERT_TRUE(s.DrawRectToCellRange(CRectL(0, 70, 10, 90), range));
    // The last item reaches 70; the one-high cells from 78 start before 90.
    EXPECT_EQ(range, CRectL(0, 2, 0, 2 + 90 - 78));
}

TEST_F(CellSheets, CellsAndGapsBeyondAnyViewWrapToOneColumnOrRow)
{
    // The pitch, 4 x 10^9, is wider than any view: one column (one row flowing right).
    for (bool flow : {false, true}) {
        TestSheet& s = Make(120, 90, flow ? kCellSheet_FlowRight : 0u, CPointL(2000000000, 2000000000),
                            CPointL(2000000000, 2000000000), 3);
        EXPECT_EQ(s.GetMatrix(), flow ? CPointL(3, 1) : CPointL(1, 3)) << flow;
        int index = -1;
        EXPECT_TRUE(s.GetCellByLocation(CPointL(5, 5), &index)) << flow;
        EXPECT_EQ(index, 0) << flow;
    }
}

TEST_F(CellSheets, ItemSizesAreCachedUntilVariableResizesInvalidatesThem)
{
    TestSheet& s = Make(120, 200, kCellSheet_OneDimension | kCellSheet_SizeVariable, CPointL(10, 10), CPointL(), 0,
                        CRectL(), {{50, 20}});
    const int before = s.Item(0)->sizeCalculations;
    s.UpdateSheetBounds(false, false, false);
    EXPECT_EQ(s.Item(0)->sizeCalculations, before);
    s.SetVariableResizes(true, false, false);
    const int after = s.Item(0)->sizeCalculations;
    EXPECT_GT(after, before);
    s.UpdateSheetBounds(false, false, false);
    EXPECT_GT(s.Item(0)->sizeCalculations, after);
}

TEST_F(CellSheets, HugeSheetsSaturateInsteadOfWrapping)
{
    TestSheet& s = Make(150, 200, kCellSheet_OneDimension, CPointL(10, 0x40000000), CPointL(0, 0x40000000), 0x7FFFFFFF);
    EXPECT_EQ(s.GetMatrix(), CPointL(1, 0x7FFFFFFF));
    EXPECT_EQ(s.GetSheetFrame().bottom, 0x7FFFFFFF);
    TestSheet& m = Make(150, 200, 0, CPointL(150, 10), CPointL(0, 0), 0x7FFFFFFF);
    EXPECT_EQ(m.GetMatrix(), CPointL(1, 0x7FFFFFFF));
}

TEST_F(CellSheets, CellsWithoutItemsDrawErasedWithBlackBandsAndNeverSelect)
{
    TestSheet& s = Make(200, 100, 0, CPointL(20, 20), CPointL(4, 4), 5);
    root->InvalidateContext(Rect(0, 0, 400, 300));
    root->UpdateContext(Rect(0, 0, 400, 300));
    Native::GraphicsContext& surface = *root->GetOSPort();
    const std::uint32_t ground = surface.PixelAt(10, 10);
    EXPECT_NE(ground & 0xFFFFFFu, 0u);
    // Columns start every 24: the band between cells 0 and 1 is black, as is the
    // band below the row; the end of the row past cell 4 is background.
    EXPECT_EQ(surface.PixelAt(22, 10) & 0xFFFFFFu, 0u);
    EXPECT_EQ(surface.PixelAt(10, 22) & 0xFFFFFFu, 0u);
    EXPECT_EQ(surface.PixelAt(24 * 4 + 10, 10), ground);
    EXPECT_EQ(surface.PixelAt(24 * 5 + 10, 10), ground);
    EXPECT_EQ(surface.PixelAt(24 * 5 + 10, 60), ground);
    s.Click(ClickAt(30, 10));
    EXPECT_TRUE(Selected(s).empty());
    EXPECT_TRUE(holder->reasons.empty());
}

TEST_F(CellSheets, SelectedItemsDrawRedOnlyThroughTheSelectionHook)
{
    // The base item draws like a cell without item: selection is the items' to paint.
    TestSheet& s = Make(200, 100, 0, CPointL(20, 20), CPointL(4, 4), 0, CRectL(), Items(3));
    s.SelectAll(0, false);
    root->InvalidateContext(Rect(0, 0, 400, 300));
    root->UpdateContext(Rect(0, 0, 400, 300));
    Native::GraphicsContext& surface = *root->GetOSPort();
    EXPECT_NE(surface.PixelAt(10, 10) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(surface.PixelAt(22, 10) & 0xFFFFFFu, 0u);
}

struct ClickCase {
    const char* what;
    unsigned int options;
    std::vector<int> before;
    int anchor;
    int index;
    unsigned int mods;
    std::vector<int> after;
};

TEST_F(CellSheets, ClicksFollowTheShiftAndCommandRules)
{
    const unsigned int multi = kCellSheet_MultiSelect, cmd = CKeyboardMod::kCommand, shift = CKeyboardMod::kShift;
    const ClickCase cases[] = {
        {"a plain click selects only its cell", multi, {1, 2}, -1, 5, 0, {5}},
        {"shift below replaces with first to index", multi, {2, 3}, 2, 6, shift, {2, 3, 4, 5, 6}},
        {"shift above gives index to last", multi, {4, 6}, 4, 1, shift, {1, 2, 3, 4, 5, 6}},
        {"shift inside shrinks at the end", multi, {2, 3, 4, 5, 6}, 2, 4, shift, {2, 3, 4}},
        {"shift with nothing selected selects the cell", multi, {}, -1, 3, shift, {3}},
        {"command toggles a cell on", multi, {1}, 1, 4, cmd, {1, 4}},
        {"command toggles a cell off", multi, {1, 4}, 4, 4, cmd, {1}},
        {"shift command adds anchor to index", multi, {0, 5}, 5, 7, shift | cmd, {0, 5, 6, 7}},
        {"shift command without anchor toggles", multi, {0, 5}, -1, 7, shift | cmd, {0, 5, 7}},
        {"contiguous turns command into a plain click", multi | kCellSheet_ContiguousSelect, {1}, 1, 4, cmd, {4}},
        {"contiguous keeps shift ranges", multi | kCellSheet_ContiguousSelect, {1}, 1, 4, shift | cmd, {1, 2, 3, 4}},
        {"without multi select modifiers do nothing", 0, {1}, 1, 4, shift | cmd, {4}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestSheet& s = Make(400, 40, c.options, CPointL(30, 30), CPointL(2, 2), 0, CRectL(), Items(10));
        CSelectionFlags f;
        f.SetCountFilled(10, false);
        for (int i : c.before)
            f[std::uint64_t(i)] = true;
        // The anchor as the earlier clicks left it; setting the selection keeps it.
        if (c.anchor >= 0)
            s.SelectCell(c.anchor, false, false, 0, false);
        else
            s.SelectNone(0, false);
        s.SetSelection(f, 0, false);
        holder->reasons.clear();
        s.Click(ClickAt(c.index * 32 + 5, 5, c.mods));
        EXPECT_EQ(Selected(s), c.after);
        EXPECT_EQ(holder->reasons, std::vector<int>(c.before == c.after ? 0 : 1, 2));
        s.DestructPane();
        delete &s;
    }
}

TEST_F(CellSheets, UserChangesSendReasonTwoAndProgrammaticOnesNothing)
{
    TestSheet& s = Make(400, 40, 0, CPointL(30, 30), CPointL(2, 2), 0, CRectL(), Items(5));
    s.Click(ClickAt(5, 5));
    s.Click(ClickAt(5, 5));
    EXPECT_EQ(holder->reasons, std::vector<int>({2}));
    EXPECT_EQ(holder->ids.at(0), CObjID("test/sheet"));
    s.SelectNone(0, false);
    s.SelectAll(0, false);
    s.RebuildCells(false);
    EXPECT_EQ(holder->reasons.size(), 1u);
    s.SelectRange(1, 9, false);
    EXPECT_EQ(Selected(s), std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(holder->reasons.size(), 2u);

    TestSheet& quiet = Make(400, 40, 0, CPointL(30, 30), CPointL(2, 2), 0, CRectL(), Items(5), kID_NULL);
    quiet.Click(ClickAt(40, 5));
    EXPECT_EQ(Selected(quiet), std::vector<int>({1}));
    EXPECT_EQ(holder->reasons.size(), 2u);
}

TEST_F(CellSheets, AShortSelectionArrayLeavesTheRestUnselected)
{
    TestSheet& s = Make(400, 40, kCellSheet_MultiSelect, CPointL(30, 30), CPointL(2, 2), 0, CRectL(), Items(6));
    s.SelectAll(0, false);
    CSelectionFlags f;
    f.SetCountFilled(2, true);
    EXPECT_TRUE(s.SetSelection(f, 0, false));
    EXPECT_EQ(Selected(s), std::vector<int>({0, 1}));
}

TEST_F(CellSheets, ClickingOutsideClearsOnlyWithDeselectOutside)
{
    for (bool deselect : {false, true}) {
        TestSheet& s = Make(400, 40, deselect ? kCellSheet_DeselectOutside : 0u, CPointL(30, 30), CPointL(2, 2), 0,
                            CRectL(), Items(3));
        s.Click(ClickAt(5, 5));
        holder->reasons.clear();
        s.Click(ClickAt(300, 5));
        EXPECT_EQ(Selected(s).empty(), deselect);
        EXPECT_EQ(holder->reasons.size(), deselect ? 1u : 0u);
        EXPECT_EQ(s.GetClickCell(), -1);
        s.DestructPane();
        delete &s;
    }
}

struct KeyCase {
    const char* what;
    unsigned int options;
    std::vector<int> before;
    unsigned int key, mods;
    bool taken;
    std::vector<int> after;
};

TEST_F(CellSheets, ArrowsHomeAndEndMoveTheSelectionInTheMatrix)
{
    // 10 cells in 4 columns: rows 0-3, 4-7 and a short last row 8-9.
    const unsigned int multi = kCellSheet_MultiSelect, shift = CKeyboardMod::kShift;
    const KeyCase cases[] = {
        {"right moves on", 0, {1}, 0x8D, 0, true, {2}},
        {"right stops at the end", 0, {9}, 0x8D, 0, true, {9}},
        {"left moves back", 0, {1}, 0x8C, 0, true, {0}},
        {"down keeps the column", 0, {1}, 0x8F, 0, true, {5}},
        {"down into the short row's empty column takes the last cell", 0, {6}, 0x8F, 0, true, {9}},
        {"down from the last row keeps it", 0, {9}, 0x8F, 0, true, {9}},
        {"up keeps the column", 0, {5}, 0x8E, 0, true, {1}},
        {"up from the first row keeps it", 0, {2}, 0x8E, 0, true, {2}},
        {"right with nothing selected takes the first", 0, {}, 0x8D, 0, true, {0}},
        {"up with nothing selected takes the last", 0, {}, 0x8E, 0, true, {9}},
        {"shift right extends with multi select", multi, {1, 2}, 0x8D, shift, true, {1, 2, 3}},
        {"shift left extends with multi select", multi, {1, 2}, 0x8C, shift, true, {0, 1, 2}},
        {"shift right without multi select moves", 0, {1, 2}, 0x8D, shift, true, {3}},
        {"home selects the first", 0, {5}, 0x84, 0, true, {0}},
        {"end selects the last", 0, {5}, 0x85, 0, true, {9}},
        {"home with shift is not the sheet's", 0, {5}, 0x84, shift, false, {5}},
        {"an arrow with command is not the sheet's", 0, {5}, 0x8D, CKeyboardMod::kCommand, false, {5}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestSheet& s = Make(150, 300, c.options, CPointL(32, 32), CPointL(4, 4), 0, CRectL(), Items(10));
        ASSERT_EQ(s.GetMatrix(), CPointL(4, 3));
        CSelectionFlags f;
        f.SetCountFilled(10, false);
        for (int i : c.before)
            f[std::uint64_t(i)] = true;
        s.SetSelection(f, 0, false);
        holder->reasons.clear();
        EXPECT_EQ(s.HandleSheetKeyboard(Key(c.key, c.mods)), c.taken);
        EXPECT_EQ(Selected(s), c.after);
        EXPECT_EQ(holder->reasons, std::vector<int>(Selected(s) == c.before ? 0 : 1, 2));
        s.DestructPane();
        delete &s;
    }
}

TEST_F(CellSheets, KeysScrollTheNewCellIntoView)
{
    TestSheet& s = Make(40, 60, kCellSheet_OneDimension, CPointL(20, 20), CPointL(0, 0), 0, CRectL(), Items(20));
    EXPECT_TRUE(s.HandleSheetKeyboard(Key(0x85)));
    const CRectL cell = s.GetCellRect(CPointL(0, 19));
    const CRectL view = s.GetView();
    EXPECT_GE(cell.top, view.top);
    EXPECT_LE(cell.bottom, view.bottom);
}

TEST_F(CellSheets, ADisabledSheetTakesNoKeysAndNoClicks)
{
    TestSheet& s = Make(400, 40, 0, CPointL(30, 30), CPointL(2, 2), 0, CRectL(), Items(3));
    s.Disable();
    EXPECT_FALSE(s.HandleSheetKeyboard(Key(0x84)));
    s.Click(ClickAt(5, 5));
    EXPECT_TRUE(Selected(s).empty());
}

TEST_F(CellSheets, AContextMenuRoutesItsCommandToTheCellsItem)
{
    TestSheet& s = Make(400, 40, 0, CPointL(30, 30), CPointL(2, 2), 0, CRectL(), Items(5));
    ScriptedMenu menu;
    s.Item(3)->menu = &menu;
    s.Item(3)->selectOnMenu = true;
    s.redrawn.clear();
    s.ClickContextual(ClickAt(3 * 32 + 5, 5));
    EXPECT_EQ(menu.contextCellDuringPopup, 3);
    ASSERT_EQ(s.Item(3)->commands.size(), 1u);
    EXPECT_EQ(s.Item(3)->commands[0], CObjID("test/sheet/command"));
    EXPECT_EQ(s.GetContextCell(), -1);
    EXPECT_EQ(std::count(s.redrawn.begin(), s.redrawn.end(), 3), 2);
    EXPECT_EQ(Selected(s), std::vector<int>({3}));
    // Global coordinates, four to the right of the click.
    CPointD expected(3 * 32 + 5.5, 5.5);
    s.LocalToGlobal(expected);
    EXPECT_DOUBLE_EQ(menu.where.h, expected.h + 4);
    EXPECT_DOUBLE_EQ(menu.where.v, expected.v);
    // Outside a menu the command goes past the items.
    EXPECT_FALSE(s.HandleCommand(CCommandMessage(nullptr, CObjID("test/sheet/command"))));
    EXPECT_EQ(s.Item(3)->commands.size(), 1u);
}

TEST_F(CellSheets, AContextualClickWithoutAMenuIsAPlainClick)
{
    TestSheet& s = Make(400, 40, kCellSheet_MultiSelect, CPointL(30, 30), CPointL(2, 2), 0, CRectL(), Items(5));
    s.ClickContextual(ClickAt(2 * 32 + 5, 5));
    EXPECT_EQ(Selected(s), std::vector<int>({2}));
    EXPECT_EQ(holder->reasons, std::vector<int>({2}));
}

TEST_F(CellSheets, RolloverRedrawsTheCellsItLeavesAndEnters)
{
    TestSheet& s = Make(400, 40, 0, CPointL(30, 30), CPointL(2, 2), 0, CRectL(), Items(8));
    auto move = [&](int x) { s.MouseMove(CMouseState(CPointD(x, 5), CKeyboardMod(), CSystemTime(0))); };
    move(2 * 32 + 5);
    s.redrawn.clear();
    s.updates = 0;
    move(5 * 32 + 5);
    EXPECT_EQ(s.redrawn, std::vector<int>({2, 5}));
    EXPECT_EQ(s.updates, 1);
    EXPECT_EQ(s.GetRolloverCell(), 5);
    move(5 * 32 + 9);
    EXPECT_EQ(s.redrawn.size(), 2u);
    EXPECT_EQ(s.updates, 1);
    s.MouseLeave();
    EXPECT_EQ(s.GetRolloverCell(), -1);
    EXPECT_EQ(s.redrawn, std::vector<int>({2, 5, 5}));
}

TEST_F(CellSheets, MultiClicksCountOnlyOnTheSameCell)
{
    TestSheet& s = Make(400, 40, 0, CPointL(30, 30), CPointL(2, 2), 0, CRectL(), Items(5));
    s.Click(ClickAt(5, 5));
    EXPECT_EQ(s.GetClickCell(), 0);
    EXPECT_FALSE(s.MultiClick(ClickAt(40, 5), 2));
    EXPECT_EQ(s.GetClickCell(), 1);
    EXPECT_FALSE(s.MultiClick(ClickAt(300, 5), 2));
    EXPECT_EQ(s.GetClickCell(), -1);
}

TEST_F(CellSheets, DisposingVoidsEveryItemBeforeDeletingIt)
{
    TestSheet& s = Make(400, 40, 0, CPointL(30, 30), CPointL(2, 2), 0, CRectL(), Items(3));
    std::vector<CCellSheetItem*> items = {s.GetCellItem(0), s.GetCellItem(1), s.GetCellItem(2)};
    s.voided.clear();
    s.RemoveAllCells(false);
    EXPECT_EQ(s.GetCellCount(), 0);
    EXPECT_EQ(s.GetCellItem(0), nullptr);
    // Once from the list's disposal, once more from each item's destructor.
    ASSERT_EQ(s.voided.size(), 6u);
    EXPECT_EQ(std::vector<CCellSheetItem*>(s.voided.begin(), s.voided.begin() + 3), items);
}

TEST_F(CellSheets, ScrollStepsAreCellsAndEndFollowsTheStrip)
{
    TestSheet& m = Make(150, 100, 0, CPointL(32, 20), CPointL(4, 4), 40);
    CPointL line, page;
    m.GetScrollIncrements(line, page);
    EXPECT_EQ(line, CPointL(32, 20));
    EXPECT_EQ(page, CPointL(150 - 32, 100 - 20));
    TestSheet& c = Make(150, 100, kCellSheet_OneDimension, CPointL(32, 20), CPointL(4, 4), 40);
    c.GetScrollIncrements(line, page);
    EXPECT_EQ(line, CPointL(16, 20));
    TestSheet& e = Make(150, 100, 0, CPointL(32, 32), CPointL(4, 4), 0);
    e.GetScrollIncrements(line, page);
    EXPECT_EQ(line, CPointL(16, 16));
    EXPECT_EQ(page, CPointL(134, 84));
}

TEST_F(CellSheets, LayoutsBuildACellSheetByClassName)
{
    CExpressView ev;
    std::unique_ptr<CPane> pane(ev.MakePane("CCellSheet(left: 0, top: 0, width: 150, height: 90, cell_size: 32, "
                                            "cell_spacing_x: 4, cell_spacing_y: 2, cell_count: 10, frame_size: 1, "
                                            "cell_multi_select: true, cell_fill_empty: true);",
                                            *holder));
    auto* s = dynamic_cast<CCellSheet*>(pane.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetCellSize(), CPointL(32, 32));
    EXPECT_EQ(s->GetCellSpacing(), CPointL(4, 2));
    EXPECT_EQ(s->GetCellCount(), 10);
    EXPECT_EQ(s->GetSheetMargin(), CRectL(1, 1, 1, 1));
    EXPECT_EQ(s->GetCellOptions(), unsigned(kCellSheet_MultiSelect | kCellSheet_FillEmpty));
    // (150 - 2 + 4) div 36 = 4 columns.
    EXPECT_EQ(s->GetMatrix(), CPointL(4, 3));
    EXPECT_EQ(s->GetState().IsSet(CView::kInvalidOnActivate), true);
    EXPECT_EQ(s->GetBinding().Value(), 0xC303u);
}

TEST_F(CellSheets, ASheetFromALayoutKeepsItsCountWhenItsViewIsInitialised)
{
    CExpressView ev;
    std::unique_ptr<CPane> pane(
        ev.MakePane("CCellSheet(left: 0, top: 0, width: 150, height: 90, cell_size: 32, cell_count: 10);", *holder));
    auto* s = dynamic_cast<CCellSheet*>(pane.get());
    ASSERT_NE(s, nullptr);
    s->InitializeView();
    EXPECT_EQ(s->GetCellCount(), 10);
    // 150 div 32 = 4 columns, so 3 rows; (40, 40) is column 1 of row 1.
    EXPECT_EQ(s->GetMatrix(), CPointL(4, 3));
    int index = -1;
    EXPECT_TRUE(s->GetCellByLocation(CPointL(40, 40), &index));
    EXPECT_EQ(index, 5);
}

// A band selector driven step by step: the mouse-down and the moves are set as the
// tracker's loop would set them.
class ScriptedBand : public CCellBandSelector {
public:
    explicit ScriptedBand(CCellSheet& sheet) : CCellBandSelector(sheet, CFlags<unsigned int>()) {}
    void Begin(int x, int y, unsigned int mods = 0)
    {
        StartClick() = CMouseClick(CPointD(x, y), CKeyboardMod(mods), CSystemTime(0), CObjID(), CObjID());
        Current() = StartClick();
        TrackBegin();
    }
    void Move(int x, int y)
    {
        Current().SetPosition(CPointD(x, y));
        TrackChange(true, false);
    }
};

TEST_F(CellSheets, ABandThatDoesNotMoveSelectsTheCellUnderTheMouseDown)
{
    // 4 columns of 32 with spacing 4: cell 5 is column 1, row 1.
    TestSheet& s = Make(150, 200, kCellSheet_MultiSelect, CPointL(32, 32), CPointL(4, 4), 0, CRectL(), Items(10));
    s.SelectCell(0, false, false, 0, false);
    ScriptedBand band(s);
    band.Begin(40, 40);
    band.TrackEnd(false);
    EXPECT_EQ(Selected(s), std::vector<int>({5}));
    EXPECT_EQ(holder->reasons, std::vector<int>({6, 7, 8, 2}));
    EXPECT_EQ(band.GetBand(), CRectD());
}

TEST_F(CellSheets, ShiftOrCommandKeepTheSelectionTheBandAddsTo)
{
    for (unsigned int mods : {0u, unsigned(CKeyboardMod::kShift), unsigned(CKeyboardMod::kCommand)}) {
        TestSheet& s = Make(150, 200, kCellSheet_MultiSelect, CPointL(32, 32), CPointL(4, 4), 0, CRectL(), Items(10));
        s.SelectCell(9, false, false, 0, false);
        ScriptedBand band(s);
        band.Begin(5, 5, mods);
        band.Move(40, 5);
        band.TrackEnd(false);
        EXPECT_EQ(Selected(s), mods ? std::vector<int>({0, 1, 9}) : std::vector<int>({0, 1})) << mods;
        s.DestructPane();
        delete &s;
    }
}

TEST_F(CellSheets, MovingTheBandBackDeselectsWhatItLeft)
{
    TestSheet& s = Make(150, 200, kCellSheet_MultiSelect, CPointL(32, 32), CPointL(4, 4), 0, CRectL(), Items(10));
    ScriptedBand band(s);
    band.Begin(5, 5);
    band.Move(80, 5);
    EXPECT_EQ(Selected(s), std::vector<int>({0, 1, 2}));
    band.Move(10, 5);
    EXPECT_EQ(Selected(s), std::vector<int>({0}));
    band.TrackEnd(false);
    // 6, the first cell, two more, two fewer, the end and the change.
    EXPECT_EQ(holder->reasons, std::vector<int>({6, 7, 7, 7, 8, 2}));
}

TEST_F(CellSheets, ABandOverTheWholeSheetStopsAtTheLastCell)
{
    TestSheet& s = Make(150, 200, kCellSheet_MultiSelect, CPointL(32, 32), CPointL(4, 4), 0, CRectL(), Items(10));
    ScriptedBand band(s);
    band.Begin(0, 0);
    band.Move(149, 199);
    EXPECT_EQ(Selected(s), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(band.GetCurrentSelection().Count(), 10u);
    band.TrackEnd(false);
    // A band back on an unchanged selection reports no final change.
    holder->reasons.clear();
    ScriptedBand again(s);
    again.Begin(0, 0, CKeyboardMod::kShift);
    again.TrackEnd(false);
    EXPECT_EQ(holder->reasons, std::vector<int>({6, 8}));
}

} // namespace
