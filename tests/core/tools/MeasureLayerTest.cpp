/*
 * Checks what the measurement layer draws, repaints and does with input, by reading the calls
 * recorded by a fake canvas. The scene owns the document with its plane, measurements and undo
 * steps; the canvas shows that document and passes on keys and double clicks. Tests change the
 * scene or send an event and then compare drawing calls, invalidated rectangles or the undo count.
 * The current tool decides much of the outcome, so the fixture starts in the measure mode.
 */
#include "core/tools/MeasureLayer.h"

#include "core/model/ToolID.h"
#include "core/tools/Measurement.h"
#include "support/MeasurementCanvas.h"
#include "support/MeasurementScene.h"
#include "support/SettableDecimalCharacter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tavolin::test {
namespace {

// One colour serves the line's border, the label frame and the label text, so the tests compare
// all three with it.
RGBColor const kLine{0xFF, 0x4F, 0x80, 0xFF};
RGBColor const kWhite{0xFF, 0xFF, 0xFF, 0xFF};

struct MeasureLayerTest : ::testing::Test {
    MeasureLayerTest()
    {
        s.Data().SetCurTool(kToolMeasure);
        // Drops whatever building the canvas and choosing the tool recorded, so that tests count
        // only their own effects.
        canvas.fake.ClearRecords();
    }

    // A measurement whose end lies at the angle and length on the plane.
    Measurement* Reading(Point<double> start, double angle, double length)
    {
        return s.Add(start, s.Reading().FindLocation(start, angle, length, kMeasureTicks));
    }

    // The loops compare exact counts for each case, so the log must hold the calls of the latest
    // Draw alone.
    std::vector<DrawCall> Calls(DrawCall::Op op) const { return canvas.fake.Log().Of(op); }

    support::MeasurementScene s;
    // Built from the scene's document, so it must be declared after the scene and is destroyed
    // before it.
    MeasurementCanvas canvas{s.document};
};

TEST_F(MeasureLayerTest, LabelsAppearAsTheLineGrowsOnScreen)
{
    struct Case {
        double length; // view units, level
        std::vector<double> centres; // label centres, distance from the start
    };
    Case const cases[] = {
        {14, {}},
        {40, {25}}, // min(max(20, 60), 25)
        {200, {100, 30}}, // the length at 100, the angle at min(100 - 22, 30)
    };
    for (Case const& c : cases) {
        Measurement* const m = s.Add({100, 560}, {100 + c.length, 560});
        canvas.Draw();
        std::vector<DrawCall> const strings = Calls(DrawCall::kDrawString);
        std::vector<DrawCall> const boxes = Calls(DrawCall::kFillStrokeRect);
        // Checked with ASSERT because the loop below indexes both lists by the number of expected
        // centres.
        ASSERT_EQ(strings.size(), c.centres.size()) << c.length;
        ASSERT_EQ(boxes.size(), c.centres.size()) << c.length;
        for (std::size_t i = 0; i < c.centres.size(); ++i) {
            Point<int> const centre(static_cast<int>(100 + c.centres[i]), 560);
            EXPECT_EQ(strings[i].from, centre) << c.length;
            EXPECT_EQ(strings[i].pen, kLine) << "the text takes the frame colour";
            // The box: the text's half extents (6 units a character, 12 high)
            // and a margin of 2 across and 1 down.
            int const halfWidth = static_cast<int>(strings[i].text.size()) * 6 / 2;
            // A text of three characters has a half width of 9, so around the centre (200, 560)
            // the box is {189, 553, 22, 14}.
            EXPECT_EQ(boxes[i].rect, Rect<int>(centre.x - 2 - halfWidth, 560 - 1 - 6, 4 + 2 * halfWidth, 14));
            EXPECT_EQ(boxes[i].frame, kLine);
            EXPECT_EQ(boxes[i].fill, kWhite);
        }
        // Takes the measurement out again, so the next case draws only its own labels.
        std::list<Measurement*> gone{m};
        s.Measures().RemoveMeasurements(gone, true);
    }
}

TEST_F(MeasureLayerTest, LengthsKeepTwoDecimalsAndAnglesOneWithTheDegreeSign)
{
    struct Case {
        double length;
        unsigned int decimal;
        wchar_t const* text;
    };
    Case const cases[] = {
        {12.5, '.', L"12.5"},
        {12.0, '.', L"12"},
        {3.14159, '.', L"3.14"},
        {12.5, ',', L"12,5"},
    };
    for (Case const& c : cases) {
        // Lives for one pass of the loop, so the character is in place while the measurement is
        // added and drawn, and gone before the next case.
        SettableDecimalCharacter const locale(c.decimal);
        // At 30 degrees on the plane: the folded angle is 30.
        Measurement* const m = Reading({100, 560}, 30, c.length);
        canvas.Draw();
        std::vector<DrawCall> const strings = Calls(DrawCall::kDrawString);
        // The length comes first and the angle second. Even the shortest line, 3.14159 long on the
        // plane, has to be long enough on screen to carry both.
        ASSERT_EQ(strings.size(), 2u) << c.text;
        EXPECT_EQ(strings[0].text, c.text);
        EXPECT_EQ(strings[1].text, L"30\u00B0");
        std::list<Measurement*> gone{m};
        s.Measures().RemoveMeasurements(gone, true);
    }
}

TEST_F(MeasureLayerTest, TheMeasureModeDecoratesOnlySelectedMeasurements)
{
    Measurement* const m = s.Add({100, 560}, {300, 520});
    struct Case {
        char const* what;
        ToolID tool;
        bool selected;
        std::size_t lines;
        std::size_t nodes;
    };
    // Outside the measure mode an unselected measurement is drawn with the same lines and nodes as
    // a selected one inside it; the two labels appear in all three cases.
    Case const cases[] = {
        {"unselected, measure mode", kToolMeasure, false, 1, 0},
        {"selected, measure mode", kToolMeasure, true, 4, 2},
        {"unselected, plane mode", kToolEditPlane, false, 4, 2},
    };
    for (Case const& c : cases) {
        s.Data().SetCurTool(c.tool);
        if (c.selected) {
            s.Measures().SelectAll();
        } else {
            s.Measures().DeselectAll();
        }
        canvas.Draw();
        std::vector<DrawCall> const lines = Calls(DrawCall::kStrokeLine);
        ASSERT_EQ(lines.size(), c.lines) << c.what;
        EXPECT_EQ(Calls(DrawCall::kFillStrokeOval).size(), c.nodes) << c.what;
        EXPECT_EQ(Calls(DrawCall::kDrawString).size(), 2u) << c.what;
        // A plain measurement is the border line alone. A decorated one has another line drawn
        // before the border, which moves it to index 1.
        DrawCall const& border = lines[c.lines == 1 ? 0 : 1];
        EXPECT_EQ(border.from, Point<int>(100, 560)) << c.what;
        EXPECT_EQ(border.to, Point<int>(300, 520)) << c.what;
        EXPECT_EQ(border.pen, kLine) << c.what;
        EXPECT_EQ(border.penWidth, 3u) << c.what;
        if (c.lines == 4) {
            // The core is drawn last and is 1 wide, so the 3 wide border stays visible on both
            // sides of it.
            EXPECT_EQ(lines[3].pen, kWhite) << c.what << ": the white core";
            EXPECT_EQ(lines[3].penWidth, 1u) << c.what;
            // The node is 6 across and centred on the start point: 100 - 3 is 97 and 560 - 3 is
            // 557.
            EXPECT_EQ(Calls(DrawCall::kFillStrokeOval)[0].rect, Rect<int>(97, 557, 6, 6)) << c.what;
        }
    }
    (void)m;
}

TEST_F(MeasureLayerTest, WithMeasurementsHiddenNothingIsDrawnOrInvalidated)
{
    s.Data().SetShowMeasurements(false);
    // Hiding the measurements may itself cause a repaint; only what adding and changing record
    // afterwards matters.
    canvas.fake.ClearRecords();
    Measurement* const m = s.Add({100, 560}, {300, 520});
    s.Measures().ChangeMeasurements({{m, MeasurementData(s.plane, {110, 560}, {300, 520})}});
    EXPECT_TRUE(canvas.fake.invalidated.empty());
    canvas.Draw();
    EXPECT_TRUE(canvas.fake.Log().calls.empty());
}

TEST_F(MeasureLayerTest, MessagesInvalidateTheMeasurementsGrownByTheInset)
{
    Measurement* const m = s.Add({100, 100}, {200, 150});
    ASSERT_EQ(canvas.fake.invalidated.size(), 1u);
    // The bounds {100, 100, 100, 50} grow by 28 on every side, so the position drops by 28 and
    // each extent gains 56.
    EXPECT_EQ(canvas.fake.invalidated[0], Rect<double>(72, 72, 156, 106));

    // A level line moved up: both its places are repainted.
    Measurement* const level = s.Add({100, 560}, {200, 560});
    // This has to leave the records empty, because the single invalidation counted below is read
    // without clearing the earlier ones.
    canvas.Show(0.5);
    s.Measures().ChangeMeasurements({{level, MeasurementData(s.plane, {100, 540}, {200, 540})}});
    ASSERT_EQ(canvas.fake.invalidated.size(), 1u);
    // The inset is fixed on screen, so at zoom 0.5 the 28 units become 56 in data units. One
    // rectangle covers the old line at 560 and the new one at 540, which gives the height of 20
    // before growing.
    EXPECT_EQ(canvas.fake.invalidated[0], Rect<double>(100 - 56, 540 - 56, 100 + 112, 20 + 112));

    canvas.fake.ClearRecords();
    s.Data().SetCurTool(kToolEditPlane);
    // Leaving the measure mode repaints nothing from here; entering it again below invalidates the
    // whole view port.
    EXPECT_TRUE(canvas.fake.invalidated.empty());
    s.Data().SetCurTool(kToolMeasure);
    ASSERT_EQ(canvas.fake.invalidated.size(), 1u);
    EXPECT_EQ(canvas.fake.invalidated[0], canvas.fake.ViewPortDataArea());
    (void)m;
}

TEST_F(MeasureLayerTest, KeysSelectAndDeleteOnlyInTheMeasureMode)
{
    Measurement* const m1 = s.Add({100, 560}, {300, 520});
    Measurement* const m2 = s.Add({100, 500}, {300, 500});
    s.Measures().DeselectAll();

    EXPECT_TRUE(canvas.Key('A', kCommandKey, KeyEvent::kKeyDown));
    EXPECT_TRUE(m1->selected && m2->selected);
    EXPECT_TRUE(canvas.Key('D', kCommandKey, KeyEvent::kKeyDown));
    EXPECT_FALSE(m1->selected || m2->selected);
    // Both the Command key and the key-down event are needed; a key-up must not select a second
    // time.
    EXPECT_FALSE(canvas.Key('A', kNoModifiers, KeyEvent::kKeyDown));
    EXPECT_FALSE(canvas.Key('A', kCommandKey, KeyEvent::kKeyUp));

    s.Measures().Select({m2});
    std::size_t const steps = s.Undoer().Count();
    // The key deletes the selection and still reports false, so the result does not tell whether
    // anything was removed. The undo count does.
    EXPECT_FALSE(canvas.Key(46, kNoModifiers, KeyEvent::kKeyDown)) << "later layers still see Delete";
    EXPECT_EQ(s.Undoer().Count(), steps + 1);
    EXPECT_EQ(s.Measures().GetElements(), std::list<Selectable*>{m1});
    s.Undoer().Undo();
    // Undo has to put back the same object, since m2 is read again at the end of the test.
    EXPECT_EQ(s.Measures().GetElements().size(), 2u);

    s.Measures().Select({m1});
    EXPECT_FALSE(canvas.Key(8, kCommandKey, KeyEvent::kKeyDown));
    EXPECT_EQ(s.Measures().GetElements().size(), 2u) << "not with Command";

    s.Data().SetCurTool(kToolEditPlane);
    EXPECT_FALSE(canvas.Key('A', kCommandKey, KeyEvent::kKeyDown));
    EXPECT_FALSE(canvas.Key(39, kNoModifiers, KeyEvent::kKeyDown));
    // Select all was refused in the plane mode, so m2 is left as it was.
    EXPECT_FALSE(m2->selected);
}

TEST_F(MeasureLayerTest, ADoubleClickOnASelectedPlaneMeasuresItsTwoEdges)
{
    s.Planes().Select({s.plane});
    std::size_t const steps = s.Undoer().Count();
    EXPECT_TRUE(canvas.view.ProcessDoubleClick(kNoModifiers, {0, 0}));
    // Both measurements are made in one step, so a single undo below removes the pair.
    EXPECT_EQ(s.Undoer().Count(), steps + 1);
    Box<double> const b = s.plane->GetSurfaceBox().GetBox();
    std::list<Measurement*> const made = s.Measures().GetMeasurementsForSurface(*s.plane);
    ASSERT_EQ(made.size(), 2u);
    Point<double> start;
    Point<double> end;
    made.front()->GetLocation(start, end);
    // Both measurements start at corner c0 and run along the two edges that meet there, to c1 and
    // to c2.
    EXPECT_EQ(start, b.c0);
    EXPECT_EQ(end, b.c1);
    made.back()->GetLocation(start, end);
    EXPECT_EQ(start, b.c0);
    EXPECT_EQ(end, b.c2);
    s.Undoer().Undo();
    EXPECT_TRUE(s.Measures().GetElements().empty());

    s.Planes().DeselectAll();
    // The same click at the same point now does nothing: without a selected plane there is nothing
    // to measure, and the event is left to others.
    EXPECT_FALSE(canvas.view.ProcessDoubleClick(kNoModifiers, {0, 0}));
    s.Planes().Select({s.plane});
    s.Data().SetCurTool(kToolEditPlane);
    EXPECT_FALSE(canvas.view.ProcessDoubleClick(kNoModifiers, {0, 0}));
    // The count still stands one above the start, although that step has been undone, and the two
    // refused double clicks added nothing.
    EXPECT_EQ(s.Undoer().Count(), steps + 1);
}

} // namespace
} // namespace Tavolin::test
