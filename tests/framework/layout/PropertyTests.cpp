#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/layout/CExpressionScope.h"

using namespace Kalvex;

namespace {

std::vector<std::string> Names(const CLumoVariablePropertyList& list)
{
    std::vector<std::string> names;
    for (const CLumoVariableProperty* p = list.GetNextOrFirst(nullptr); p; p = list.GetNextOrFirst(p))
        names.push_back(p->GetName() ? *p->GetName() : "(none)");
    return names;
}

} // namespace

TEST(LayoutProperties, VariableListTypesEachVariable)
{
    CExpressionScope parent(nullptr, nullptr, nullptr, nullptr);
    parent.SetVariable("inherited", 1);
    CExpressionScope scope(&parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(scope.MakeVariableList().GetCount(), 0);
    ASSERT_TRUE(scope.EvaluateStatements("a = 5; t = 'xy'; code = 'abcd'; big = 4294967298;"));
    const CLumoVariablePropertyList list = scope.MakeVariableList();
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.FindByName("inherited"), nullptr);

    const CLumoVariableProperty* a = list.FindByName("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a->GetDataType(), Lumo::kDataTypeLong);
    EXPECT_EQ(*a->GetValueAsLong(), 5);
    EXPECT_TRUE(a->GetEnumName().empty());

    const CLumoVariableProperty* t = list.FindByName("t");
    EXPECT_EQ(*t->GetDataType(), Lumo::kDataTypeString);
    EXPECT_EQ(*t->GetValueAsString(), "xy");
    EXPECT_THROW(t->GetValueAsLong(), std::invalid_argument);

    const CLumoVariableProperty* code = list.FindByName("code");
    EXPECT_EQ(*code->GetDataType(), Lumo::kDataTypeNone);
    EXPECT_THROW(code->GetValueAsLong(), std::invalid_argument);
    EXPECT_THROW(code->GetValueAsString(), std::invalid_argument);

    EXPECT_EQ(*list.FindByName("big")->GetValueAsLong(), 2);

    // Bucket order: the bucket of each name computed from the hash.
    std::vector<std::string> names = Names(list);
    std::vector<std::string> sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& x, const std::string& y) {
        return CExpressionScope::HashIdentifier(x.data(), x.size())
            < CExpressionScope::HashIdentifier(y.data(), y.size());
    });
    EXPECT_EQ(names, sorted);

    // A snapshot: later assignments do not reach it.
    scope.SetVariable("later", 1);
    EXPECT_EQ(list.GetCount(), 4);
}

TEST(LayoutProperties, CommonParameterLists)
{
    EXPECT_EQ(Names(CExpressionScope::GetCommonParameterPropertyList(false)),
              (std::vector<std::string>{"horizontal", "vertical", "outset", "top_outset", "left_outset",
                                        "bottom_outset", "right_outset", "height", "width", "inset", "top_inset"}));
    const CLumoVariablePropertyList& container = CExpressionScope::GetCommonParameterPropertyList(true);
    EXPECT_EQ(Names(container),
              (std::vector<std::string>{
                  "placement",     "horizontal",   "vertical",    "child_horizontal", "child_vertical", "margin",
                  "margin_height", "margin_width", "margin_top",  "margin_left",      "margin_bottom",  "margin_right",
                  "outset",        "top_outset",   "left_outset", "bottom_outset",    "right_outset",   "height",
                  "width",         "spacing",      "inset",       "top_inset"}));
    EXPECT_EQ(container.GetItem(0).GetEnumName(), "placement");
    EXPECT_EQ(container.GetItem(3).GetEnumName(), "horizontal");
    EXPECT_EQ(container.GetItem(4).GetEnumName(), "vertical");
    EXPECT_EQ(container.GetItem(5).GetEnumName(), "");
    for (int i = 0; i < container.GetCount(); ++i)
        EXPECT_EQ(*container.GetItem(i).GetDataType(), Lumo::kDataTypeLong);
}

TEST(LayoutProperties, FunctionList)
{
    const CLumoFunctionPropertyList& list = CExpressionScope::GetFunctionPropertyList();
    const struct {
        const char* name;
        int type;
        bool procedure;
        const char* parameters; // data type, then R or *
    } expected[] = {{"align_centers", 0, true, "1R1R1*2R2*"},
                    {"dim", 1, false, "1R1R"},
                    {"in", 1, false, "1R1R1*"},
                    {"max", 1, false, "1R1R1*"},
                    {"min", 1, false, "1R1R1*"},
                    {"step", 0, true, "1R1R2R2*"}};
    ASSERT_EQ(list.GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const CLumoFunctionProperty& f = list.GetItem(i);
        EXPECT_EQ(*f.GetName(), expected[i].name);
        EXPECT_EQ(*f.GetDataType(), expected[i].type);
        EXPECT_EQ(*f.GetProcedureFlag(), expected[i].procedure);
        std::string parameters;
        const CLumoVariablePropertyList* p = f.GetParameterList();
        ASSERT_NE(p, nullptr);
        for (int k = 0; k < p->GetCount(); ++k) {
            const CLumoVariableProperty& r = p->GetItem(k);
            EXPECT_EQ(r.GetName(), nullptr);
            EXPECT_EQ(*r.GetValueAsLong(), 0);
            parameters += std::to_string(*r.GetDataType())
                + (*r.GetRepeatedFlag()       ? "*"
                       : *r.GetRequiredFlag() ? "R"
                                              : "?");
        }
        EXPECT_EQ(parameters, expected[i].parameters) << expected[i].name;
    }
    EXPECT_EQ(*CExpressionScope::GetFunctionPropertyForStep().GetName(), "step");
    EXPECT_EQ(*CExpressionScope::GetFunctionPropertyForMin().GetName(), "min");
    EXPECT_EQ(*CExpressionScope::GetFunctionPropertyForAlignCenters().GetName(), "align_centers");
}

TEST(LayoutProperties, EnumerationLists)
{
    const struct {
        const char* name;
        std::vector<std::pair<std::string, int>> values;
    } cases[] = {
        {"bool", {{"true", 1}, {"false", 0}}},
        {"frame", {{"frame_none", 0}, {"frame_bevel", 1}, {"frame_rectangle", 2}}},
        {"horizontal",
         {{"align_fill", 1}, {"align_center", 2}, {"align_proportional", 3}, {"align_left", 4}, {"align_right", 5}}},
        {"placement", {{"place_column", 0}, {"place_row", 1}, {"place_offscreen", 2}}},
        {"vertical",
         {{"align_fill", 1}, {"align_center", 2}, {"align_proportional", 3}, {"align_top", 4}, {"align_bottom", 5}}},
    };
    for (const auto& c : cases) {
        const CLumoVariablePropertyList& list = CExpressionScope::GetEnumValueList(c.name);
        ASSERT_EQ(list.GetCount(), static_cast<int>(c.values.size())) << c.name;
        for (int i = 0; i < list.GetCount(); ++i) {
            EXPECT_EQ(*list.GetItem(i).GetName(), c.values[i].first);
            EXPECT_EQ(*list.GetItem(i).GetValueAsLong(), c.values[i].second);
        }
    }
    for (const char* bad : {"Horizontal", "colour", ""}) {
        try {
            CExpressionScope::GetEnumValueList(bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Enum name not found.");
        }
    }
}

TEST(LayoutProperties, ListsAndRecords)
{
    CLumoVariablePropertyList a;
    a.AddItem("one", Lumo::kDataTypeLong, "", 1);
    a.AddItem("two", Lumo::kDataTypeString, "", "2", true, false);
    CLumoVariablePropertyList b;
    b.AddNamed("three");
    const CLumoVariablePropertyList sum = a + b;
    EXPECT_EQ(Names(sum), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(sum.GetItem(2).GetId(), 2);
    EXPECT_THROW(sum.GetItem(3), std::out_of_range);
    EXPECT_THROW(sum.GetItem(4), std::invalid_argument);
    EXPECT_THROW(sum.GetItem(-1), std::invalid_argument);
    EXPECT_EQ(sum.FindByName(nullptr), nullptr);
    EXPECT_THROW(a.AddArray(nullptr, 1), std::invalid_argument);
    CLumoVariableProperty stray(a.GetItem(0));
    stray.SetId(9);
    EXPECT_THROW(a.GetNext(&stray), std::invalid_argument);

    CLumoVariableProperty record("n", Lumo::kDataTypeLong, "horizontal");
    EXPECT_THROW(record.SetValue("text"), std::invalid_argument);
    record.SetValue(4);
    CLumoVariableProperty copy;
    copy = record;
    EXPECT_EQ(*copy.GetValueAsLong(), 4);
    EXPECT_EQ(copy.GetEnumName(), "horizontal");
    record.DestroyDataType();
    EXPECT_THROW(record.SetValue(1), std::invalid_argument);
    record.SetValue(nullptr);
    record.SetDataType(Lumo::kDataTypeString);
    EXPECT_EQ(*record.GetValueAsString(), "");
}
