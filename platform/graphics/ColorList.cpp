/*
 * Serves colours by list name and then by key from a table compiled into the program. Named
 * matches the list name and hands out a pointer to one shared, constant list, which is built on
 * first use; ColorWithKey then searches that list's map. Both steps report a miss as an empty
 * result, so a caller checks each before using it.
 */
#include "platform/graphics/ColorList.h"

#include <memory>

namespace Native {

namespace {

// Turns a byte level into a grey with components from 0 to 1: 0xD4 is 212, so the first three are
// 212 / 255, about 0.83.
Color Gray(int v)
{
    return {v / 255.0, v / 255.0, v / 255.0, 1};
}
Color Rgb(int r, int g, int b)
{
    return {r / 255.0, g / 255.0, b / 255.0, 1};
}

const ColorList& SystemList()
{
    // Static, so the address that Named returns stays valid after the call and every caller gets
    // the same list.
    static const ColorList list("System",
                                {
                                    {"alternateSelectedControlColor", Rgb(0x1C, 0x5F, 0xC4)},
                                    {"secondarySelectedControlColor", Gray(0xD4)},
                                    {"selectedControlColor", Rgb(0xA9, 0xC9, 0xF0)},
                                    {"windowBackgroundColor", Gray(0xEC)},
                                    {"windowFrameColor", Gray(0xAA)},
                                    {"scrollBarColor", Gray(0xE2)},
                                    {"controlColor", Gray(0xFF)},
                                    {"controlHighlightColor", Gray(0xD6)},
                                    {"keyboardFocusIndicatorColor", Rgb(0x3B, 0x8E, 0xEA)},
                                    {"knobColor", Gray(0xB8)},
                                    {"selectTextBackgroundColor", Rgb(0xB3, 0xD7, 0xFF)},
                                    {"controlBackgroundColor", Gray(0xFF)},
                                    {"controlDarkShadowColor", Gray(0x40)},
                                    {"controlShadowColor", Gray(0x80)},
                                    {"controlLightHighlightColor", Gray(0xFF)},
                                    {"selectedMenuItemColor", Rgb(0x2A, 0x6E, 0xD6)},
                                    {"textBackgroundColor", Gray(0xFF)},
                                    {"selectedTextBackgroundColor", Rgb(0xB3, 0xD7, 0xFF)},
                                    {"controlTextColor", Gray(0x00)},
                                    {"disabledControlTextColor", Gray(0x99)},
                                    {"windowFrameTextColor", Gray(0x00)},
                                    {"selectedControlTextColor", Gray(0x00)},
                                    {"selectedMenuItemTextColor", Gray(0xFF)},
                                    {"textColor", Gray(0x00)},
                                });
    return list;
}

} // namespace

ColorList::ColorList(std::string name, std::map<std::string, Color> colors)
    : name_(std::move(name)), colors_(std::move(colors))
{}

const ColorList* ColorList::Named(const std::string& name)
{
    // The comparison is exact, so "system" gets null.
    if (name == "System")
        return &SystemList();
    return nullptr;
}

std::optional<Color> ColorList::ColorWithKey(const std::string& key) const
{
    const auto at = colors_.find(key);
    // A missing key must stay distinct from black, which is a real entry such as textColor.
    if (at == colors_.end())
        return std::nullopt;
    return at->second;
}

} // namespace Native
