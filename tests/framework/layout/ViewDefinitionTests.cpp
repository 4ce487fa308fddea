#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingGenerator.h"
#include "framework/layout/CExpressViewScope.h"

using namespace Kalvex;

namespace {

struct Evaluation {
    RecordingGenerator generator;
    std::unique_ptr<CExpressViewScope> scope{
        CExpressViewScope::Make(nullptr, &generator, nullptr, nullptr, kUndefinedLong)};
    private_token* root = nullptr;

    explicit Evaluation(const char* text) { root = scope->EvaluateViewDefinition(text); }

    // left, top, width, height of the view of that class.
    std::vector<int> Box(const char* className) const
    {
        const private_token* node = generator.Find(className);
        if (!node)
            return {};
        auto m = node->metrics;
        return {m["left"], m["top"], m["width"], m["height"]};
    }
    int Metric(const char* className, const char* name) const
    {
        const private_token* node = generator.Find(className);
        return node ? node->metrics.at(name) : -99999;
    }
};

std::string ErrorOf(const char* text, RecordingGenerator* generator = nullptr)
{
    RecordingGenerator own;
    std::unique_ptr<CExpressViewScope> scope(
        CExpressViewScope::Make(nullptr, generator ? generator : &own, nullptr, nullptr, kUndefinedLong));
    try {
        scope->EvaluateViewDefinition(text);
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

using Box = std::vector<int>;

} // namespace

TEST(ViewDefinition, MeasuresWhileParsingThenCreatesParentsFirst)
{
    Evaluation e("CPane(placement: place_column) { A(); B() { C(); } D(); }");
    EXPECT_EQ(e.generator.calculated, (std::vector<std::string>{"CPane", "A", "B", "C", "D"}));
    ASSERT_EQ(e.generator.created.size(), 5u);
    std::vector<std::string> order;
    for (const auto& node : e.generator.created)
        order.push_back(node->className);
    EXPECT_EQ(order, (std::vector<std::string>{"CPane", "A", "B", "C", "D"}));
    EXPECT_EQ(e.root, e.generator.created[0].get());
    EXPECT_EQ(e.generator.Find("A")->parent, e.root);
    EXPECT_EQ(e.generator.Find("C")->parent, e.generator.Find("B"));
    EXPECT_EQ(e.generator.Find("D")->parent, e.root);
    // Every created proxy scope holds the eleven geometry variables.
    for (const auto& node : e.generator.created)
        EXPECT_EQ(node->metrics.size(), 11u) << node->className;
}

TEST(ViewDefinition, ParsingFailuresFreeWhatWasMade)
{
    RecordingGenerator generator;
    EXPECT_EQ(ErrorOf("A(); B();", &generator), "Warning! (viewProxyList->size() == 1)");
    EXPECT_EQ(generator.calculated, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(generator.created.empty());
    EXPECT_EQ(ErrorOf("x = 1; y = 2;"), "Warning! (viewProxyList->size() == 1)");
    EXPECT_EQ(ErrorOf(""), "Warning! (viewProxyList->size() == 1)");
    EXPECT_EQ(ErrorOf("A() { B(); "), "Warning! (*definition == 0)");
    EXPECT_EQ(ErrorOf("A() { B(width: ) }"), "Warning! (*definition == 0)");
    EXPECT_EQ(ErrorOf("A(); junk"), "Warning! (*definition == 0)");
    EXPECT_EQ(ErrorOf("A(width: missing);"), "Warning! (variable != NULL)");

    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "A() {";
    EXPECT_EQ(ErrorOf(deep.c_str()), kLayoutNestingError);
    std::string fine;
    for (int i = 0; i < 200; ++i)
        fine += "A() {";
    fine += "B();";
    for (int i = 0; i < 200; ++i)
        fine += "}";
    EXPECT_EQ(ErrorOf(fine.c_str()), "");
}

TEST(ViewDefinition, ViewScopeNeedsAGenerator)
{
    try {
        CExpressViewScope scope(nullptr, nullptr, nullptr, nullptr);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Warning! (viewParentScope)");
    }
    CExpressionScope plain(nullptr, nullptr, nullptr, nullptr);
    EXPECT_THROW(CExpressViewScope(&plain, nullptr, nullptr, nullptr), std::logic_error);
    RecordingGenerator generator;
    CExpressViewScope root(nullptr, &generator, nullptr, nullptr);
    CExpressViewScope block(&root, nullptr, nullptr, nullptr);
    EXPECT_EQ(block.GetGenerator(), &generator);
    EXPECT_FALSE(root.DefinedVariable("align_left"));
    root.IExpressViewScope(true);
    int value = 0;
    EXPECT_TRUE(root.GetVariable("align_left", &value));
    EXPECT_EQ(value, 4);
    EXPECT_TRUE(root.GetVariable("place_offscreen", &value));
    EXPECT_EQ(value, 2);
}

TEST(ViewDefinition, LeafKeepsItsOwnSize)
{
    Evaluation e("A(width: 40 + 2, height: 17, horizontal: align_right);");
    EXPECT_EQ(e.Box("A"), (Box{0, 0, 42, 17}));
}

TEST(ViewDefinition, ColumnSumsHeightsWithSpacingAndMargins)
{
    const char* children = "{ A(height: 10, width: 20); B(height: 20, width: 30); C(height: 30, width: 40); }";
    Evaluation e((std::string("Col(margin: 5, spacing: 4)") + children).c_str());
    EXPECT_EQ(e.Box("Col"), (Box{0, 0, 50, 78}));
    EXPECT_EQ(e.Box("A"), (Box{5, 5, 20, 10}));
    EXPECT_EQ(e.Box("B"), (Box{5, 19, 30, 20}));
    EXPECT_EQ(e.Box("C"), (Box{5, 43, 40, 30}));

    Evaluation capped((std::string("Col(margin: 5, spacing: 4, max_height: 50)") + children).c_str());
    EXPECT_EQ(capped.Box("Col")[3], 50);
    Evaluation taller((std::string("Col(margin: 5, spacing: 4, height: 90)") + children).c_str());
    EXPECT_EQ(taller.Box("Col")[3], 90);
}

TEST(ViewDefinition, ColumnSharesExtraHeightAmongFlexibleChildren)
{
    Evaluation e("Col(height: 100) { A(height: 20); B(height: 20); }");
    EXPECT_EQ(e.Box("A")[1], 15);
    EXPECT_EQ(e.Box("B")[1], 65);

    // Fill grows by the share; bottom-aligned children at the end stack from the bottom.
    Evaluation f("Col(height: 100, spacing: 2, margin: 3) {"
                 " A(height: 10, vertical: align_fill); B(height: 10, vertical: align_top);"
                 " C(height: 10, vertical: align_bottom); D(height: 5, vertical: align_bottom); }");
    // free = 100 - 6 - 3*2 - 35 = 53, one flexible child: extra 53.
    EXPECT_EQ(f.Box("A"), (Box{3, 3, 0, 63}));
    EXPECT_EQ(f.Box("B")[1], 3 + 63 + 2);
    EXPECT_EQ(f.Box("D")[1], 100 - 3 - 5);
    EXPECT_EQ(f.Box("C")[1], 100 - (3 + 2 + 5) - 10);
}

TEST(ViewDefinition, ColumnHorizontalPlacement)
{
    Evaluation e("Col(margin_left: 7, margin_right: 3, width: 100) {"
                 " A(width: 10, horizontal: align_fill); B(width: 20, horizontal: align_center);"
                 " C(width: 20, horizontal: align_right); D(width: 20, inset: 6); }");
    EXPECT_EQ(e.Box("A")[0], 7);
    EXPECT_EQ(e.Box("A")[2], 90);
    EXPECT_EQ(e.Box("B")[0], 40);
    EXPECT_EQ(e.Box("C")[0], 100 - 7 - 20); // the left margin, not the right one
    EXPECT_EQ(e.Box("D")[0], 13);
}

TEST(ViewDefinition, ColumnAlignsLabels)
{
    Evaluation e("Col(margin: 4) { A(label: 30, width: 100); B(label: 50, width: 80); C(width: 60); }");
    // Label column 50 plus the widest rest 70, plus both margins.
    EXPECT_EQ(e.Box("Col")[2], 128);
    EXPECT_EQ(e.Metric("Col", "label_width"), 54);
    EXPECT_EQ(e.Box("A")[2], 120);
    EXPECT_EQ(e.Metric("A", "label_width"), 50);
    EXPECT_EQ(e.Box("B")[2], 80);
    EXPECT_EQ(e.Metric("B", "label_width"), 50);
    EXPECT_EQ(e.Box("C")[2], 60);
    EXPECT_EQ(e.Box("C")[0], 4);
}

TEST(ViewDefinition, OutsetsGrowFromChildren)
{
    Evaluation e("Col(margin: 2) { A(outset: 5); B(left_outset: 1, bottom_outset: 9); }");
    EXPECT_EQ(e.Metric("Col", "top_outset"), 3);
    EXPECT_EQ(e.Metric("Col", "left_outset"), 3);
    EXPECT_EQ(e.Metric("Col", "right_outset"), 3);
    EXPECT_EQ(e.Metric("Col", "bottom_outset"), 7);
    EXPECT_EQ(e.Metric("A", "top_outset"), 5);
    EXPECT_EQ(e.Box("A")[0], 5);
    EXPECT_EQ(e.Box("A")[1], 5);

    // A row subtracts its own outset from the excess of its end children.
    Evaluation r("Row(placement: place_row, left_outset: 2) { A(left_outset: 10); B(); }");
    EXPECT_EQ(r.Metric("Row", "left_outset"), 8);
}

TEST(ViewDefinition, RowPlacesFarRunsFromTheRight)
{
    Evaluation e("Row(placement: place_row, width: 200, spacing: 10) {"
                 " A(width: 20); B(width: 30, horizontal: align_right); C(width: 40, horizontal: align_right); }");
    EXPECT_EQ(e.Box("C")[0], 160);
    EXPECT_EQ(e.Box("B")[0], 120);
    EXPECT_EQ(e.Box("A")[0], 0);

    Evaluation f("Row(placement: place_row, spacing: 10) { A(width: 20, horizontal: align_right); B(width: 30); }");
    EXPECT_EQ(f.Box("A")[0], 0);
    EXPECT_EQ(f.Box("B")[0], 30);
    EXPECT_EQ(f.Box("Row")[2], 60);
}

TEST(ViewDefinition, RowSharesExtraWidth)
{
    // Horizontal 0 counts as left in a row and takes no share.
    Evaluation e("Row(placement: place_row, width: 100) {"
                 " A(width: 10, horizontal: align_fill); B(width: 10, horizontal: align_center); C(width: 20); }");
    EXPECT_EQ(e.Box("A"), (Box{0, 0, 40, 0}));
    EXPECT_EQ(e.Box("B")[0], 55);
    EXPECT_EQ(e.Box("C")[0], 80);

    Evaluation p("Row(placement: place_row, width: 100, margin_left: 10) {"
                 " A(width: 10); B(width: 20, horizontal: align_proportional); }");
    EXPECT_EQ(p.Box("A")[0], 10);
    EXPECT_EQ(p.Box("B")[0], 80);

    // No room to move in: the unshifted position.
    Evaluation z("Row(placement: place_row, width: 100, margin_left: 6) {"
                 " B(width: 40, horizontal: align_proportional); }");
    EXPECT_EQ(z.Box("B")[0], 6);
}

TEST(ViewDefinition, RowAlignsChildrenOnTheirTopInset)
{
    Evaluation e("Row(placement: place_row) { A(height: 30, top_inset: 20);"
                 " B(height: 10, top_inset: 5, vertical: align_top); C(height: 4, vertical: align_bottom);"
                 " D(height: 2, vertical: align_fill); }");
    EXPECT_EQ(e.Box("Row")[3], 30);
    EXPECT_EQ(e.Box("A")[1], 0);
    EXPECT_EQ(e.Box("B")[1], 15);
    EXPECT_EQ(e.Box("C")[1], 26);
    EXPECT_EQ(e.Box("D")[1], 20);
    EXPECT_EQ(e.Box("D")[3], 10);
}

TEST(ViewDefinition, RowWidensTheFirstLabel)
{
    Evaluation e("Col() { Row(placement: place_row) { A(label: 20, width: 50); B(width: 10); }"
                 " L(label: 40, width: 60); }");
    // The column aligns the row's label (20) with L's (40): the row's first child grows by 20.
    EXPECT_EQ(e.Metric("Row", "label_width"), 40);
    EXPECT_EQ(e.Box("A")[2], 70);
    EXPECT_EQ(e.Metric("A", "label_width"), 40);
    EXPECT_EQ(e.Box("B")[0], 70);
}

TEST(ViewDefinition, ReverseCreatesChildrenInReverseOrder)
{
    Evaluation e("Col(reverse: true) { A(height: 1); B(height: 2); C(height: 3); }");
    std::vector<std::string> order;
    for (const auto& node : e.generator.created)
        order.push_back(node->className);
    EXPECT_EQ(order, (std::vector<std::string>{"Col", "C", "B", "A"}));
    EXPECT_EQ(e.Box("C")[1], 0);
    EXPECT_EQ(e.Box("A")[1], 5);
}

TEST(ViewDefinition, OffscreenStacksChildren)
{
    Evaluation e("Stack(placement: place_offscreen, margin: 3) {"
                 " A(width: 10, height: 5); B(width: 8, height: 30, horizontal: align_right); }");
    EXPECT_EQ(e.Box("Stack"), (Box{0, 0, 16, 36}));
    EXPECT_EQ(e.Box("A"), (Box{3, 3, 10, 30}));
    EXPECT_EQ(e.Box("B"), (Box{5, 3, 8, 30}));
}

TEST(ViewDefinition, SpacingFallsBackToGSpaceAndOffsetsApply)
{
    Evaluation e("gSpace = 6; Col() { A(height: 10); B(height: 10, left_offset: 2, top_offset: -1); }");
    EXPECT_EQ(e.Box("Col")[3], 26);
    EXPECT_EQ(e.Box("B")[0], 2);
    EXPECT_EQ(e.Box("B")[1], 15);
}

TEST(ViewDefinition, BlockVariablesReachChildParameters)
{
    Evaluation e("Col() { w = 30; width = 12; A(height: w); B(width: 50); }");
    EXPECT_EQ(e.Box("A")[3], 30);
    EXPECT_EQ(e.Box("A")[2], 12); // an inheritable name assigned in the block
    EXPECT_EQ(e.Box("B")[2], 50);
    EXPECT_EQ(e.Box("Col")[2], 50);
}

TEST(ViewDefinition, ChildAlignmentsAreInherited)
{
    Evaluation e(
        "Col(width: 100, child_horizontal: align_right) { A(width: 10); B(width: 10, horizontal: align_left); }");
    EXPECT_EQ(e.Box("A")[0], 90);
    EXPECT_EQ(e.Box("B")[0], 0);
}

namespace {

class ViewUnits : public CParseObserver {
public:
    void ObserveUnit(LumoExpressionUnitType unit, const char* begin, const char* end) override
    {
        if (unit >= 48)
            units.push_back({unit, std::string(begin, end)});
    }
    bool ShouldEvaluate() override { return true; }
    std::vector<std::pair<int, std::string>> units;
};

} // namespace

TEST(ViewDefinition, ObserverSeesViewUnitsAfterTheirParts)
{
    RecordingGenerator generator;
    ViewUnits observer;
    std::unique_ptr<CExpressViewScope> scope(
        CExpressViewScope::Make(nullptr, &generator, nullptr, &observer, kUndefinedLong));
    scope->EvaluateViewDefinition("A() { B(); }");
    const std::vector<std::pair<int, std::string>> expected = {
        {52, "A()"},       {52, " B()"},         {51, " B();"},        {50, " B();"},        {49, " B();"},
        {53, " { B(); }"}, {51, "A() { B(); }"}, {50, "A() { B(); }"}, {49, "A() { B(); }"}, {48, "A() { B(); }"}};
    EXPECT_EQ(observer.units, expected);
}
