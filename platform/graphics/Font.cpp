/*
 * Finds fonts by family, traits and size through Pango and measures them with cairo. The role
 * functions, ToSize and ToHaveTrait all lead to WithFamily, which checks the size, resolves the
 * family name without regard to case, settles the traits, and then returns the shared font for
 * that key or builds and stores a new one. The constructor does the measuring, so a font has been
 * measured before it enters the table. A size or family that WithFamily refuses gives null.
 */
#include "platform/graphics/Font.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include <glib.h>

namespace Native {

namespace {

constexpr unsigned int kKnownTraits = kItalicFontMask | kBoldFontMask | kExpandedFontMask | kCondensedFontMask;
constexpr const char* kInterfaceFamily = "DejaVu Sans";

using Key = std::tuple<std::string, unsigned int, double>;

// Holds strong references and nothing removes them, so each distinct family, traits and size stays
// in memory until the process ends.
std::map<Key, std::shared_ptr<const Font>>& Interned()
{
    static std::map<Key, std::shared_ptr<const Font>> fonts;
    return fonts;
}

// The families the font configuration has, by their folded names.
const std::map<std::string, std::string>& Families()
{
    // The scan runs once, on the first lookup; a family installed later is not found until the
    // process restarts.
    static const std::map<std::string, std::string> families = [] {
        std::map<std::string, std::string> names;
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoFontFamily** list = nullptr;
        int count = 0;
        pango_font_map_list_families(map, &list, &count);
        for (int i = 0; i < count; ++i) {
            const char* name = pango_font_family_get_name(list[i]);
            if (!name)
                continue;
            char* folded = g_utf8_casefold(name, -1);
            // When two names fold alike, emplace keeps the first.
            names.emplace(folded, name);
            g_free(folded);
        }
        g_free(list);
        return names;
    }();
    return families;
}

std::string Folded(const std::string& s)
{
    char* folded = g_utf8_casefold(s.c_str(), -1);
    std::string out = folded ? folded : "";
    g_free(folded);
    return out;
}

// Zero, negative, infinite and NaN sizes give the usual one. A size above 10000 passes through
// here and then gets null from WithFamily.
double Usual(double size, double usual)
{
    return size > 0 && std::isfinite(size) ? size : usual;
}

} // namespace

Font::Font(std::string family, unsigned int traits, double size)
    : family_(std::move(family)), traits_(traits), size_(size)
{
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family_.c_str());
    pango_font_description_set_weight(desc, (traits & kBoldFontMask) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, (traits & kItalicFontMask) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(desc,
                                       (traits & kExpandedFontMask)        ? PANGO_STRETCH_EXPANDED
                                           : (traits & kCondensedFontMask) ? PANGO_STRETCH_CONDENSED
                                                                           : PANGO_STRETCH_NORMAL);
    // An absolute size is in device units and is not scaled by the resolution: 13 becomes 13 *
    // 1024 = 13312 Pango units.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    char* text = pango_font_description_to_string(desc);
    description_ = text ? text : "";
    g_free(text);

    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    // Unhinted metrics: they scale with the size, whatever the backing scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    PangoFont* font = pango_font_map_load_font(map, context, desc);
    if (font) {
        cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
        if (scaled && cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS) {
            cairo_font_extents_t e;
            cairo_scaled_font_extents(scaled, &e);
            ascender_ = e.ascent;
            descender_ = -e.descent;
            // A height of 15 with ascent 12 and descent 4 would give -1, so it is held at 0.
            leading_ = std::max(0.0, e.height - e.ascent - e.descent);
            maxAdvance_ = e.max_x_advance;
        }
        g_object_unref(font);
    }
    g_object_unref(context);
    pango_font_description_free(desc);
}

std::shared_ptr<const Font> Font::WithFamily(const std::string& family, unsigned int traits, double size)
{
    // Refuses NaN before it reaches the key, where it would break the map's ordering.
    if (!(size > 0) || !std::isfinite(size) || size > 10000)
        return nullptr;
    const auto& families = Families();
    const auto found = families.find(Folded(family));
    if (found == families.end())
        return nullptr;
    // Unknown bits are dropped before the key is formed, so they cannot make a second entry for
    // the same font.
    traits &= kKnownTraits;
    if ((traits & kExpandedFontMask) && (traits & kCondensedFontMask))
        traits &= ~kCondensedFontMask;
    // The configured spelling goes into the key, so "dejavu sans" and "DejaVu Sans" share an
    // entry.
    Key key{found->second, traits, size};
    auto& fonts = Interned();
    auto at = fonts.find(key);
    if (at != fonts.end())
        return at->second;
    std::shared_ptr<const Font> font(new Font(found->second, traits, size));
    fonts.emplace(std::move(key), font);
    return font;
}

std::shared_ptr<const Font> Font::ToSize(double size) const
{
    return WithFamily(family_, traits_, size);
}

// Adds to the traits this font has and removes none but the opposite width: a bold condensed font
// asked for expanded becomes bold expanded. If both widths are asked for, WithFamily keeps the
// expanded one.
std::shared_ptr<const Font> Font::ToHaveTrait(unsigned int trait) const
{
    unsigned int traits = traits_;
    if (trait & kExpandedFontMask)
        traits &= ~kCondensedFontMask;
    if (trait & kCondensedFontMask)
        traits &= ~kExpandedFontMask;
    return WithFamily(family_, traits | (trait & kKnownTraits), size_);
}

double Font::SystemFontSize()
{
    return 13;
}
double Font::SmallSystemFontSize()
{
    return 11;
}
double Font::LabelFontSize()
{
    return 10;
}

// Null when the interface family is not installed, even for a usable size.
std::shared_ptr<const Font> Font::SystemFontOfSize(double size)
{
    return WithFamily(kInterfaceFamily, 0, Usual(size, SystemFontSize()));
}
std::shared_ptr<const Font> Font::BoldSystemFontOfSize(double size)
{
    return WithFamily(kInterfaceFamily, kBoldFontMask, Usual(size, SystemFontSize()));
}
std::shared_ptr<const Font> Font::LabelFontOfSize(double size)
{
    return WithFamily(kInterfaceFamily, 0, Usual(size, LabelFontSize()));
}
std::shared_ptr<const Font> Font::MessageFontOfSize(double size)
{
    return WithFamily(kInterfaceFamily, 0, Usual(size, 13));
}
std::shared_ptr<const Font> Font::MenuBarFontOfSize(double size)
{
    return WithFamily(kInterfaceFamily, 0, Usual(size, 14));
}
std::shared_ptr<const Font> Font::MenuFontOfSize(double size)
{
    return WithFamily(kInterfaceFamily, 0, Usual(size, 14));
}
std::shared_ptr<const Font> Font::TitleBarFontOfSize(double size)
{
    return WithFamily(kInterfaceFamily, kBoldFontMask, Usual(size, 13));
}
std::shared_ptr<const Font> Font::ControlContentFontOfSize(double size)
{
    return WithFamily(kInterfaceFamily, 0, Usual(size, 13));
}
std::shared_ptr<const Font> Font::PaletteFontOfSize(double size)
{
    return WithFamily(kInterfaceFamily, 0, Usual(size, 11));
}
std::shared_ptr<const Font> Font::ToolTipsFontOfSize(double size)
{
    return WithFamily(kInterfaceFamily, 0, Usual(size, 11));
}

} // namespace Native

// The font configuration keeps its caches until the process ends, out of reach by
// design; the leak checker of sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions()
{
    // The leak checker calls this hook by its name; the pattern skips leaks whose stack passes
    // through the library.
    return "leak:libfontconfig\n";
}
