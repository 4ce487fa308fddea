/*
 * Tests two native controls without user input: the value model of a button and the cell
 * arithmetic of a grid. The button tests use a small subclass that merely stores its value, so
 * toggling and the on, off and neutral helpers are seen working through GetValue and SetValue. The
 * grid tests compare measured sizes and cell rectangles with sums done by hand, first for grids
 * made in code and then for one made from a layout.
 */
#include <gtest/gtest.h>

#include "ValueModelSupport.h"
#include "framework/controls/native/CButtonControl.h"
#include "framework/controls/native/CGridPane.h"
#include "framework/layout/CExpressView.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

// The model over a stored value, as a drawn button keeps it.
class ModelButton : public CButtonControl {
public:
    explicit ModelButton(EButtonKind kind, EButtonValue value = kOff) : CButtonControl(kind), value_(value) {}
    CObjID ID() const override { return id_; }
    void ID(CObjID id) override { id_ = id; }
    bool SimulatePress() override { return false; }
    // The base's queries and setters end in this pair, so value_ is the one place where the
    // button's value is kept.
    EButtonValue GetValue() const override { return value_; }
    void SetValue(EButtonValue v) override { value_ = v; }

private:
    CObjID id_;
    EButtonValue value_;
};

TEST(ButtonModel, ToggleTurnsOnIntoOffAndEverythingElseIntoOn)
{
    // Neutral goes to on, not to off, so a mixed box needs two toggles to be cleared.
    struct Case {
        EButtonValue from, to;
    } cases[] = {{kOn, kOff}, {kOff, kOn}, {kNeutral, kOn}};
    for (const Case& c : cases) {
        ModelButton b(kCheckButton, c.from);
        b.Toggle();
        EXPECT_EQ(c.to, b.Value()) << c.from;
    }
}

TEST(ButtonModel, KindsAndTheCallToActionButtonAsAPushKind)
{
    // The kind with the number 3 answers as a push button and as nothing else.
    struct Case {
        EButtonKind kind;
        bool push, check, radio;
    } cases[] = {{kPushButton, true, false, false},
                 {kCheckButton, false, true, false},
                 {kRadioButton, false, false, true},
                 {static_cast<EButtonKind>(3), true, false, false}};
    for (const Case& c : cases) {
        ModelButton b(c.kind);
        EXPECT_EQ(c.push, b.IsPushKind()) << c.kind;
        EXPECT_EQ(c.check, b.IsCheckKind()) << c.kind;
        EXPECT_EQ(c.radio, b.IsRadioKind()) << c.kind;
    }
}

TEST(ButtonModel, SettersAndQueriesGoThroughTheValue)
{
    ModelButton b(kCheckButton);
    // CanBeNeutral is only an answer: SetNeutral below still stores neutral in the same button.
    EXPECT_FALSE(b.CanBeNeutral());
    b.Set(true);
    EXPECT_TRUE(b.IsOn());
    b.SetNeutral();
    EXPECT_TRUE(b.IsNeutral());
    b.Set(false);
    EXPECT_TRUE(b.IsOff());
    b.Value(kOn);
    EXPECT_EQ(kOn, b.GetValue());
}

using GridPane = PaneTest;

TEST_F(GridPane, AThreeByTwoGridMeasuresAndPlacesItsCells)
{
    const CPointL count(3, 2), size(20, 20), spacing(2, 2);
    const CRectL frame(1, 1, 1, 1);
    // Width is 3 x 20 for the cells, 2 x 2 for the gaps between them and 1 + 1 for the frame, 66
    // in all; height is 2 x 20 + 2 + 2 = 44.
    EXPECT_EQ(CPointL(66, 44), CGridPane::MeasureGrid(count, size, spacing, frame));
    auto* grid = new CGridPane(*owner, CPointL(11, 21), count, size, spacing, frame, CFlags<unsigned int>(),
                               CFlags<unsigned int>(), CObjID("test/grid"));
    CRectL b = grid->GetBounds();
    EXPECT_EQ(66, b.right - b.left);
    EXPECT_EQ(44, b.bottom - b.top);
    // Column 2 starts at 1 + 2 x (20 + 2) = 45 and row 1 at 1 + 22 = 23.
    CRectL cell = grid->CellBounds(CPointL(2, 1));
    EXPECT_EQ(CRectL(b.left + 45, b.top + 23, b.left + 65, b.top + 43), cell);
    // The first cell's corner is the origin in the parent: one frame pixel in.
    EXPECT_EQ(CRectL(b.left + 1, b.top + 1, b.left + 21, b.top + 21), grid->CellBounds(CPointL(0, 0)));
}

TEST_F(GridPane, InteriorIndicesRunRowByRowAndAZeroCountGivesTheGridOrigin)
{
    auto* grid = new CGridPane(*owner, CRectL(0, 0, 80, 80), CFlags<unsigned int>(), CFlags<unsigned int>(),
                               CObjID("test/grid"), CPointL(3, 3), CPointL(10, 10), CPointL(0, 0), CRectL(2, 3, 0, 0));
    // With three columns, index 4 is row 1, column 1, and index 2 is the last cell of row 0.
    EXPECT_EQ(grid->CellBounds(CPointL(1, 1)), grid->Interior(4));
    EXPECT_EQ(grid->CellBounds(CPointL(2, 0)), grid->Interior(2));
    // With no columns an index cannot be divided into row and column, so the result is an empty
    // rectangle at the frame's inner corner, (2, 3), whatever index is asked.
    auto* empty =
        new CGridPane(*owner, CRectL(0, 100, 80, 180), CFlags<unsigned int>(), CFlags<unsigned int>(),
                      CObjID("test/empty"), CPointL(0, 2), CPointL(10, 10), CPointL(0, 0), CRectL(2, 3, 0, 0));
    CRectL b = empty->GetBounds();
    for (unsigned int i : {0u, 1u, 7u})
        EXPECT_EQ(CRectL(b.left + 2, b.top + 3, b.left + 2, b.top + 3), empty->Interior(i)) << i;
}

} // namespace

namespace {

TEST_F(GridPane, ALayoutGridMeasuresFromItsCellsAndItsFrame)
{
    CExpressView ev;
    // The layout gives no width or height, so the size has to come from the cells. The unique_ptr
    // owns the view; grid below only borrows it.
    std::unique_ptr<CView> made(ev.MakePane(
        "CGridPane(cell_count_x: 3, cell_count_y: 2, cell_size: 20, cell_spacing: 2, frame_size: 1);", *owner));
    auto* grid = dynamic_cast<CGridPane*>(made.get());
    ASSERT_NE(nullptr, grid);
    const CRectL b = grid->GetBounds();
    EXPECT_EQ(66, b.right - b.left);
    EXPECT_EQ(44, b.bottom - b.top);
    EXPECT_EQ(CRectL(b.left + 45, b.top + 23, b.left + 65, b.top + 43), grid->CellBounds(CPointL(2, 1)));
    // The class and the lookup by name must give the same builder object.
    EXPECT_EQ(CGridPane::GetBuilder(), CViewBuilderBase::GetBuilder("CGridPane"));
}

} // namespace
