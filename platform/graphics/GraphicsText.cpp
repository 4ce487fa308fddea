// Text measured and drawn through pango, with unhinted metrics so that sizes
// scale with the font whatever the backing scale.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsContextImpl.h"

namespace Native {

namespace {

void SetOptions(PangoContext* context)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

PangoContext* MeasuringContext()
{
    static PangoContext* context = [] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        SetOptions(c);
        return c;
    }();
    return context;
}

// A layout of the text in the font; invalid UTF-8 is refused by pango and gives
// an empty layout.
PangoLayout* MakeLayout(PangoContext* context, const std::string& utf8, const Font& font, bool underline)
{
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* desc = pango_font_description_from_string(font.Description().c_str());
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (g_utf8_validate(utf8.data(), gssize(utf8.size()), nullptr))
        pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    if (underline) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    return layout;
}

// The last one-line layout, kept because a caller that draws a line measures it
// first: the measure and the drawing then share one layout.
struct LineCache {
    std::string description, text;
    bool underline = false;
    PangoLayout* layout = nullptr;
};

LineCache& Cache()
{
    static LineCache cache;
    return cache;
}

// A one-line layout of the text, from the cache when it holds it; the caller unrefs.
PangoLayout* LineLayout(const std::string& utf8, const Font& font, bool underline)
{
    LineCache& c = Cache();
    if (c.layout && c.text == utf8 && c.description == font.Description() && c.underline == underline) {
        g_object_ref(c.layout);
        return c.layout;
    }
    PangoLayout* layout = MakeLayout(MeasuringContext(), utf8, font, underline);
    if (c.layout)
        g_object_unref(c.layout);
    c.layout = layout;
    c.text = utf8;
    c.description = font.Description();
    c.underline = underline;
    g_object_ref(layout);
    return layout;
}

Size LogicalSize(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

void SetWidth(PangoLayout* layout, double width)
{
    const double units = std::clamp(width, 0.0, 1.0e6) * PANGO_SCALE;
    pango_layout_set_width(layout, int(units));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
}

} // namespace

Size GraphicsContext::TextSize(const std::string& utf8, const Font& font)
{
    PangoLayout* layout = LineLayout(utf8, font, false);
    const Size s = utf8.empty() ? Size{} : LogicalSize(layout);
    g_object_unref(layout);
    return s;
}

Size GraphicsContext::TextBoundingSize(const std::string& utf8, const Font& font, double width)
{
    if (utf8.empty() || !(width > 0))
        return {};
    PangoLayout* layout = MakeLayout(MeasuringContext(), utf8, font, false);
    SetWidth(layout, width);
    const Size s = LogicalSize(layout);
    g_object_unref(layout);
    return s;
}

namespace {

// Lays the text's top-left on r's top-left corner, upright: when user space grows
// upward on the device the layout is flipped about r.
void DrawLayout(GraphicsContext::Impl& m, const GraphicsContext::TextStyle& style, const Rect& r,
                const std::function<PangoLayout*()>& make)
{
    const AffineTransform dev = m.Device();
    const Rect n = Normalized(r);
    if (!style.font || !Invertible(dev) || !Usable(n))
        return;
    // The layouts come from the unhinted measuring context, so that what is drawn
    // matches what was measured.
    PangoLayout* layout = make();
    const bool downward = dev.d > 0;
    // Only the pixels under the ink (and its underline) can change.
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    const double inkTop = downward ? n.origin.y + ink.y : n.origin.y + n.size.height - ink.y - ink.height;
    const Rect inkRect{{n.origin.x + ink.x - 1, inkTop - 1}, {double(ink.width) + 2, double(ink.height) + 2}};
    const PixelRect area = GraphicsContext::Impl::RoundOut(dev.ApplyToRect(n))
                               .Intersect(GraphicsContext::Impl::RoundOut(dev.ApplyToRect(inkRect)))
                               .Intersect(m.Bounds());
    // Painting is held to whole pixels of r (a clip on whole pixels stays cheap).
    m.Paint(area, [&] {
        m.SetMatrix(dev);
        if (downward) {
            cairo_translate(m.cr, n.origin.x, n.origin.y);
        } else {
            cairo_translate(m.cr, n.origin.x, n.origin.y + n.size.height);
            cairo_scale(m.cr, 1, -1);
        }
        m.SetSource(style.color, m.state.blend);
        cairo_move_to(m.cr, 0, 0);
        pango_cairo_show_layout(m.cr, layout);
    });
    g_object_unref(layout);
}

} // namespace

void GraphicsContext::DrawText(const std::string& utf8, const TextStyle& style, const Rect& r)
{
    if (utf8.empty() || !style.font)
        return;
    DrawLayout(*impl_, style, r, [&] { return LineLayout(utf8, *style.font, style.underline); });
}

void GraphicsContext::DrawTextBox(const std::string& utf8, const TextStyle& style, int alignment, const Rect& r)
{
    if (utf8.empty() || !style.font)
        return;
    DrawLayout(*impl_, style, r, [&] {
        PangoLayout* layout = MakeLayout(MeasuringContext(), utf8, *style.font, style.underline);
        SetWidth(layout, std::fabs(r.size.width));
        switch (alignment) {
        case kTextAlignRight:
            pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
            break;
        case kTextAlignCenter:
            pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
            break;
        case kTextAlignJustified:
            pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
            pango_layout_set_justify(layout, TRUE);
            break;
        case kTextAlignLeft:
            pango_layout_set_auto_dir(layout, FALSE);
            pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
            break;
        default:
            pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
            break; // natural
        }
        return layout;
    });
}

} // namespace Native
