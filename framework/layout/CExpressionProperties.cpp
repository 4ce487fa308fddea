// What the layout language says about itself: the variables of a scope as records,
// and the fixed lists of common parameters, built-in functions and enumerations.

#include <cstring>
#include <initializer_list>
#include <utility>

#include "framework/layout/CExpressionScope.h"

namespace Kalvex {

using Lumo::kDataTypeLong;
using Lumo::kDataTypeNone;
using Lumo::kDataTypeString;

Lumo::DataType CExpressionScope::GetVariableDataType(const Variable& variable)
{
    if (variable.number == kUndefinedLong)
        return variable.text ? kDataTypeString : kDataTypeNone;
    return !variable.text || !*variable.text ? kDataTypeLong : kDataTypeNone;
}

CLumoVariablePropertyList CExpressionScope::MakeVariableList() const
{
    CLumoVariablePropertyList list;
    if (!hasVariables_)
        return list;
    for (const Variable* head : buckets_) {
        for (const Variable* v = head; v; v = v->next) {
            const Lumo::DataType type = GetVariableDataType(*v);
            if (type == kDataTypeLong)
                list.AddItem(v->name, type, "", static_cast<int>(v->number));
            else if (type == kDataTypeString)
                list.AddItem(v->name, type, "", v->text);
            else
                list.AddTyped(v->name, type, "");
        }
    }
    return list;
}

const CLumoVariablePropertyList& CExpressionScope::GetCommonParameterPropertyList(bool container)
{
    static const CLumoVariablePropertyList* const kLists[2] = {
        [] {
            auto* list = new CLumoVariablePropertyList;
            const char* const names[][2] = {{"horizontal", Lumo::kEnumNameHorizontal},
                                            {"vertical", Lumo::kEnumNameVertical},
                                            {"outset", ""},
                                            {"top_outset", ""},
                                            {"left_outset", ""},
                                            {"bottom_outset", ""},
                                            {"right_outset", ""},
                                            {"height", ""},
                                            {"width", ""},
                                            {"inset", ""},
                                            {"top_inset", ""}};
            for (const auto& n : names)
                list->AddTyped(n[0], kDataTypeLong, n[1]);
            return list;
        }(),
        [] {
            auto* list = new CLumoVariablePropertyList;
            const char* const names[][2] = {{"placement", Lumo::kEnumNamePlacement},
                                            {"horizontal", Lumo::kEnumNameHorizontal},
                                            {"vertical", Lumo::kEnumNameVertical},
                                            {"child_horizontal", Lumo::kEnumNameHorizontal},
                                            {"child_vertical", Lumo::kEnumNameVertical},
                                            {"margin", ""},
                                            {"margin_height", ""},
                                            {"margin_width", ""},
                                            {"margin_top", ""},
                                            {"margin_left", ""},
                                            {"margin_bottom", ""},
                                            {"margin_right", ""},
                                            {"outset", ""},
                                            {"top_outset", ""},
                                            {"left_outset", ""},
                                            {"bottom_outset", ""},
                                            {"right_outset", ""},
                                            {"height", ""},
                                            {"width", ""},
                                            {"spacing", ""},
                                            {"inset", ""},
                                            {"top_inset", ""}};
            for (const auto& n : names)
                list->AddTyped(n[0], kDataTypeLong, n[1]);
            return list;
        }()};
    return *kLists[container ? 1 : 0];
}

namespace {

// Parameters by data type; a trailing '*' marks a repeated one, else it is required.
CLumoFunctionProperty MakeFunction(const char* name, Lumo::DataType type, bool procedure, const char* parameters)
{
    CLumoVariablePropertyList list;
    for (const char* p = parameters; *p; ++p) {
        const auto parameterType = static_cast<Lumo::DataType>(*p - '0');
        const bool repeated = p[1] == '*';
        CLumoVariableProperty parameter;
        parameter.SetDataType(parameterType);
        parameter.SetValue(0);
        parameter.SetRequiredFlag(!repeated);
        parameter.SetRepeatedFlag(repeated);
        list.Add(parameter);
        if (repeated)
            ++p;
    }
    return CLumoFunctionProperty(name, type, "", procedure, list);
}

const CLumoFunctionPropertyList& Functions()
{
    static const CLumoFunctionPropertyList* const kList = [] {
        auto* list = new CLumoFunctionPropertyList;
        list->Add(MakeFunction(kFunctionAlignCentersString, kDataTypeNone, true, "111*22*"));
        list->Add(MakeFunction(kFunctionDimString, kDataTypeLong, false, "11"));
        list->Add(MakeFunction(kFunctionInString, kDataTypeLong, false, "111*"));
        list->Add(MakeFunction(kFunctionMaxString, kDataTypeLong, false, "111*"));
        list->Add(MakeFunction(kFunctionMinString, kDataTypeLong, false, "111*"));
        list->Add(MakeFunction(kFunctionStepString, kDataTypeNone, true, "1122*"));
        return list;
    }();
    return *kList;
}

const CLumoVariablePropertyList* MakeEnum(std::initializer_list<std::pair<const char*, int>> values)
{
    auto* list = new CLumoVariablePropertyList;
    for (const auto& [name, value] : values)
        list->AddItem(name, kDataTypeLong, "", value);
    return list;
}

} // namespace

const CLumoFunctionPropertyList& CExpressionScope::GetFunctionPropertyList()
{
    return Functions();
}
const CLumoFunctionProperty& CExpressionScope::GetFunctionPropertyForAlignCenters()
{
    return Functions().GetItem(0);
}
const CLumoFunctionProperty& CExpressionScope::GetFunctionPropertyForDim()
{
    return Functions().GetItem(1);
}
const CLumoFunctionProperty& CExpressionScope::GetFunctionPropertyForIn()
{
    return Functions().GetItem(2);
}
const CLumoFunctionProperty& CExpressionScope::GetFunctionPropertyForMax()
{
    return Functions().GetItem(3);
}
const CLumoFunctionProperty& CExpressionScope::GetFunctionPropertyForMin()
{
    return Functions().GetItem(4);
}
const CLumoFunctionProperty& CExpressionScope::GetFunctionPropertyForStep()
{
    return Functions().GetItem(5);
}

const CLumoVariablePropertyList& CExpressionScope::GetEnumValueListForBool()
{
    static const CLumoVariablePropertyList* const kList = MakeEnum({{"true", 1}, {"false", 0}});
    return *kList;
}

const CLumoVariablePropertyList& CExpressionScope::GetEnumValueListForFrame()
{
    static const CLumoVariablePropertyList* const kList =
        MakeEnum({{"frame_none", 0}, {"frame_bevel", 1}, {"frame_rectangle", 2}});
    return *kList;
}

const CLumoVariablePropertyList& CExpressionScope::GetEnumValueListForHorizontal()
{
    static const CLumoVariablePropertyList* const kList = MakeEnum(
        {{"align_fill", 1}, {"align_center", 2}, {"align_proportional", 3}, {"align_left", 4}, {"align_right", 5}});
    return *kList;
}

const CLumoVariablePropertyList& CExpressionScope::GetEnumValueListForPlacement()
{
    static const CLumoVariablePropertyList* const kList =
        MakeEnum({{"place_column", 0}, {"place_row", 1}, {"place_offscreen", 2}});
    return *kList;
}

const CLumoVariablePropertyList& CExpressionScope::GetEnumValueListForVertical()
{
    static const CLumoVariablePropertyList* const kList = MakeEnum(
        {{"align_fill", 1}, {"align_center", 2}, {"align_proportional", 3}, {"align_top", 4}, {"align_bottom", 5}});
    return *kList;
}

const CLumoVariablePropertyList& CExpressionScope::GetEnumValueList(const char* enumName)
{
    if (enumName) {
        if (!std::strcmp(enumName, Lumo::kEnumNameBool))
            return GetEnumValueListForBool();
        if (!std::strcmp(enumName, Lumo::kEnumNameFrame))
            return GetEnumValueListForFrame();
        if (!std::strcmp(enumName, Lumo::kEnumNameHorizontal))
            return GetEnumValueListForHorizontal();
        if (!std::strcmp(enumName, Lumo::kEnumNamePlacement))
            return GetEnumValueListForPlacement();
        if (!std::strcmp(enumName, Lumo::kEnumNameVertical))
            return GetEnumValueListForVertical();
    }
    throw std::invalid_argument("Enum name not found.");
}

} // namespace Kalvex
