#include "framework/layout/LumoReaders.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CView.h"
#include "framework/ui/CWindowState.h"

namespace Kalvex {

namespace {

using Names = std::initializer_list<const char*>;

int FirstInt(const CExpressView& ev, Names names, int d)
{
    int value;
    for (const char* name : names)
        if (ev.Find_num32(name, value))
            return value;
    return d;
}

bool FirstBool(const CExpressView& ev, Names names, bool d)
{
    bool value;
    for (const char* name : names)
        if (ev.Find_bool(name, value))
            return value;
    return d;
}

double FirstDouble(const CExpressView& ev, Names names, double d)
{
    double value;
    for (const char* name : names)
        if (ev.Find_floatT(name, value))
            return value;
    return d;
}

CNumber FirstNumber(const CExpressView& ev, Names names, CNumber d)
{
    CNumber value;
    for (const char* name : names)
        if (ev.Find_CNumber(name, value))
            return value;
    return d;
}

CString FirstText(const CExpressView& ev, const char* name, const CString& d)
{
    CString value;
    return ev.Find_CString(name, value) ? value : d;
}

// The first of the metrics that is set.
int FirstMetric(std::initializer_list<int> metrics, int d)
{
    for (int m : metrics)
        if (CLumoMetrics::IsSet(m))
            return m;
    return d;
}

struct FlagName {
    const char* name;
    unsigned int bit;
    bool inverse = false;
};

LumoFlags ReadFlags(const CExpressView& ev, const char* optionsName, std::initializer_list<FlagName> booleans,
                    LumoFlags d, LumoFlags on, LumoFlags off)
{
    CFlags<unsigned int> value = d;
    ev.Find_CFlags32(optionsName, value);
    for (const FlagName& f : booleans) {
        bool set;
        if (ev.Find_bool(f.name, set))
            value.Set(f.bit, set != f.inverse);
    }
    return (value.Value() & ~off.Value()) | on.Value();
}

int CushionLeftOf(const CExpressView& ev)
{
    return LumoCushionLeft(ev, 0);
}
int CushionTopOf(const CExpressView& ev)
{
    return LumoCushionTop(ev, 0);
}
int CushionRightOf(const CExpressView& ev)
{
    return LumoCushionRight(ev, 0);
}
int CushionBottomOf(const CExpressView& ev)
{
    return LumoCushionBottom(ev, 0);
}

// The view's interior of the kind named by "frame_interior", when both exist.
bool InteriorOf(const CExpressView& ev, const CView* view, CRectL& out)
{
    unsigned int kind;
    if (!view || !ev.Find_unum32("frame_interior", kind))
        return false;
    out = view->Interior(kind);
    return true;
}

CPointL BoundsOrigin(const CView* view)
{
    if (!view)
        return CPointL();
    const CRectL bounds = view->GetBounds();
    return CPointL(bounds.left, bounds.top);
}

} // namespace

// Cushions and margins

int LumoCushionLeft(const CExpressView& ev, int d)
{
    const CLumoMetrics& m = ev.Metrics();
    return FirstMetric({m.cushion_left, m.cushion_x, m.cushion}, d);
}
int LumoCushionTop(const CExpressView& ev, int d)
{
    const CLumoMetrics& m = ev.Metrics();
    return FirstMetric({m.cushion_top, m.cushion_y, m.cushion}, d);
}
int LumoCushionRight(const CExpressView& ev, int d)
{
    const CLumoMetrics& m = ev.Metrics();
    return FirstMetric({m.cushion_right, m.cushion_x, m.cushion}, d);
}
int LumoCushionBottom(const CExpressView& ev, int d)
{
    const CLumoMetrics& m = ev.Metrics();
    return FirstMetric({m.cushion_bottom, m.cushion_y, m.cushion}, d);
}
CRectL LumoCushion(const CExpressView& ev, const CRectL& d)
{
    return CRectL(LumoCushionLeft(ev, d.left), LumoCushionTop(ev, d.top), LumoCushionRight(ev, d.right),
                  LumoCushionBottom(ev, d.bottom));
}

int LumoMarginLeft(const CExpressView& ev, int d)
{
    const CLumoMetrics& m = ev.Metrics();
    return FirstMetric({m.margin_left, m.margin_width, m.margin}, d);
}
int LumoMarginTop(const CExpressView& ev, int d)
{
    const CLumoMetrics& m = ev.Metrics();
    return FirstMetric({m.margin_top, m.margin_height, m.margin}, d);
}
int LumoMarginRight(const CExpressView& ev, int d)
{
    const CLumoMetrics& m = ev.Metrics();
    return FirstMetric({m.margin_right, m.margin_width, m.margin}, d);
}
int LumoMarginBottom(const CExpressView& ev, int d)
{
    const CLumoMetrics& m = ev.Metrics();
    return FirstMetric({m.margin_bottom, m.margin_height, m.margin}, d);
}
CRectL LumoMargin(const CExpressView& ev, const CRectL& d)
{
    return CRectL(LumoMarginLeft(ev, d.left), LumoMarginTop(ev, d.top), LumoMarginRight(ev, d.right),
                  LumoMarginBottom(ev, d.bottom));
}

// Size and position

// Every sum of metrics, cushions and the parent's origin is taken in 64 bits and pinned,
// so that a frame read from any layout lies within what a view holds.

int LumoWidth(const CExpressView& ev, const CView* view)
{
    CRectL interior;
    if (InteriorOf(ev, view, interior))
        return PinCoordinate(std::int64_t(interior.right) - interior.left);
    const int width = ev.Metrics().width;
    if (!CLumoMetrics::IsSet(width))
        return 0;
    return PinCoordinate(std::int64_t(width) - CushionLeftOf(ev) - CushionRightOf(ev));
}

int LumoHeight(const CExpressView& ev, const CView* view)
{
    CRectL interior;
    if (InteriorOf(ev, view, interior))
        return PinCoordinate(std::int64_t(interior.bottom) - interior.top);
    const int height = ev.Metrics().height;
    if (!CLumoMetrics::IsSet(height))
        return 0;
    return PinCoordinate(std::int64_t(height) - CushionTopOf(ev) - CushionBottomOf(ev));
}

int LumoLeft(const CExpressView& ev, const CView* view)
{
    CRectL interior;
    if (InteriorOf(ev, view, interior))
        return PinCoordinate(interior.left);
    const int left = ev.Metrics().left;
    return PinCoordinate((CLumoMetrics::IsSet(left) ? std::int64_t(left) + CushionLeftOf(ev) : 0)
                         + BoundsOrigin(view).h);
}

int LumoTop(const CExpressView& ev, const CView* view)
{
    CRectL interior;
    if (InteriorOf(ev, view, interior))
        return PinCoordinate(interior.top);
    const int top = ev.Metrics().top;
    return PinCoordinate((CLumoMetrics::IsSet(top) ? std::int64_t(top) + CushionTopOf(ev) : 0) + BoundsOrigin(view).v);
}

int LumoRight(const CExpressView& ev, const CView* view)
{
    CRectL interior;
    if (InteriorOf(ev, view, interior))
        return PinCoordinate(interior.right);
    const CLumoMetrics& m = ev.Metrics();
    std::int64_t edge = CLumoMetrics::IsSet(m.left) ? std::int64_t(m.left) + CushionLeftOf(ev) : 0;
    if (CLumoMetrics::IsSet(m.width))
        edge += std::int64_t(m.width) - CushionLeftOf(ev) - CushionRightOf(ev);
    return PinCoordinate(edge + BoundsOrigin(view).h);
}

int LumoBottom(const CExpressView& ev, const CView* view)
{
    CRectL interior;
    if (InteriorOf(ev, view, interior))
        return PinCoordinate(interior.bottom);
    const CLumoMetrics& m = ev.Metrics();
    std::int64_t edge = CLumoMetrics::IsSet(m.top) ? std::int64_t(m.top) + CushionTopOf(ev) : 0;
    if (CLumoMetrics::IsSet(m.height))
        edge += std::int64_t(m.height) - CushionTopOf(ev) - CushionBottomOf(ev);
    return PinCoordinate(edge + BoundsOrigin(view).v);
}

CRectL LumoFrame(const CExpressView& ev, const CView* view)
{
    CRectL interior;
    if (InteriorOf(ev, view, interior))
        return interior;
    return CRectL(LumoLeft(ev, view), LumoTop(ev, view), LumoRight(ev, view), LumoBottom(ev, view));
}

int SmoothInterpolation(int from, int to, double t)
{
    // pi/2 as the single-precision value the size bars were tuned with.
    const double quarter = 1.5707963705062866;
    int v = from + static_cast<int>(RoundF(std::sin(t * quarter) * (double(to) - double(from))));
    if (v > to)
        v = to;
    if (v < from)
        v = from;
    return v;
}

// Option words

LumoFlags LumoViewOptions(const CExpressView& ev, LumoFlags d, LumoFlags on, LumoFlags off)
{
    return ReadFlags(ev, "view_options",
                     {{"view_invisible", 0x1},
                      {"view_disabled", 0x2},
                      {"view_target", 0x4},
                      {"view_bullseye", 0x8},
                      {"view_tabstop", 0x10},
                      {"view_target_ring", 0x20},
                      {"view_context_click", 0x40},
                      {"view_invalid_on_activate", 0x80},
                      {"view_draw_buffer", 0x100},
                      {"view_draw_parts", 0x200},
                      {"view_chunky_scroll", 0x400},
                      {"view_entire_scroll", 0x800},
                      {"view_big_coordinates", 0x1000},
                      {"view_ignore_mouse_events", 0x2000},
                      {"view_multi_on_mouse_up", 0x4000},
                      {"view_no_focus_on_click", 0x8000},
                      {"view_no_tab_navigate", 0x10000},
                      {"view_supress_surrenders", 0x20000}},
                     d, on, off);
}

LumoFlags LumoViewBinding(const CExpressView& ev, LumoFlags d, LumoFlags on, LumoFlags off)
{
    return ReadFlags(ev, "view_binding", {}, d, on, off);
}

LumoFlags LumoWindowFeatures(const CExpressView& ev, LumoFlags d, LumoFlags on, LumoFlags off)
{
    return ReadFlags(ev, "window_features",
                     {{"window_can_close", 0x1},
                      {"window_can_move", 0x2},
                      {"window_can_size", 0x4},
                      {"window_has_size_box", 0x8},
                      {"window_live_resize", 0x10},
                      {"window_can_zoom", 0x20},
                      {"window_can_collapse", 0x40},
                      {"window_can_maximize", 0x20},
                      {"window_can_minimize", 0x40},
                      {"window_can_target", 0x80},
                      {"window_can_bullseye", 0x100},
                      {"window_can_tabstop", 0x200},
                      {"window_open_hidden", 0x400},
                      {"window_auto_delete", 0x800},
                      {"window_disable_owner", 0x1000},
                      {"window_drop_files", 0x2000},
                      {"window_resolution_independent", 0x4000}},
                     d, on, off);
}

LumoFlags LumoScrollerAttributes(const CExpressView& ev, LumoFlags d, LumoFlags on, LumoFlags off)
{
    return ReadFlags(ev, "scroller_attributes",
                     {{"scroller_horizontal_bar", 0x1},
                      {"scroller_vertical_bar", 0x2},
                      {"scroller_size_box", 0x4},
                      {"scroller_well_frame", 0x8},
                      {"scroller_autohide_scrollbars", 0x10}},
                     d, on, off);
}

LumoFlags LumoTextOptions(const CExpressView& ev, LumoFlags d, LumoFlags on, LumoFlags off)
{
    return ReadFlags(ev, "text_options",
                     {{"text_multi_line", 0x1},
                      {"text_auto_grow", 0x2},
                      {"text_framed", 0x4, true},
                      {"text_read_only", 0x8},
                      {"text_password", 0x10},
                      {"text_can_scroll", 0x20},
                      {"text_return_is_enter", 0x40},
                      {"text_ignore_fkeys", 0x80},
                      {"text_no_range_alert", 0x100}},
                     d, on, off);
}

LumoFlags LumoStaticOptions(const CExpressView& ev, LumoFlags d, LumoFlags on, LumoFlags off)
{
    return ReadFlags(ev, "static_options", {{"static_wrap", 0x1}, {"static_group_title", 0x2}}, d, on, off);
}

LumoFlags LumoNumberFormat(const CExpressView& ev, LumoFlags d, LumoFlags on, LumoFlags off)
{
    return ReadFlags(ev, "number_format",
                     {{"decimal_number", 0x1},
                      {"decimal_fixed", 0x2},
                      {"integer_pad", 0x4},
                      {"show_plus", 0x8},
                      {"wrap_around", 0x10}},
                     d, on, off);
}

LumoFlags LumoRadioOptions(const CExpressView& ev, LumoFlags d, LumoFlags on, LumoFlags off)
{
    return ReadFlags(ev, "radio_options", {{"radio_custom_items", 0x1}, {"radio_report_all", 0x2}}, d, on, off);
}

LumoFlags LumoComboOptions(const CExpressView& ev, LumoFlags d, LumoFlags on, LumoFlags off)
{
    return ReadFlags(ev, "combo_options", {{"combo_editable", 0x1}, {"combo_custom_items", 0x2}}, d, on, off);
}

LumoFlags LumoListOptions(const CExpressView& ev, LumoFlags d, LumoFlags on, LumoFlags off)
{
    return ReadFlags(ev, "list_options",
                     {{"list_multi_select", 0x1},
                      {"list_contiguous_select", 0x2},
                      {"list_track_select", 0x4},
                      {"list_track_range", 0x8},
                      {"list_deselect_outside", 0x10}},
                     d, on, off);
}

LumoFlags LumoAngleSliderOptions(const CExpressView& ev, LumoFlags d, LumoFlags on, LumoFlags off)
{
    return ReadFlags(
        ev, "angle_slider_options",
        {{"angle_slider_clockwise", 0x1}, {"angle_slider_bidirectional", 0x2}, {"angle_slider_pin_value", 0x4}}, d, on,
        off);
}

LumoFlags LumoCellOptions(const CExpressView& ev, LumoFlags d, LumoFlags on, LumoFlags off)
{
    return ReadFlags(ev, "cell_options",
                     {{"cell_flow_right", 0x1},
                      {"cell_one_dimension", 0x2},
                      {"cell_size_variable", 0x4},
                      {"cell_variable_resizes", 0x8},
                      {"cell_fill_empty", 0x10},
                      {"cell_multi_select", 0x20},
                      {"cell_contiguous_select", 0x40},
                      {"cell_track_select", 0x80},
                      {"cell_track_range", 0x100},
                      {"cell_deselect_outside", 0x200}},
                     d, on, off);
}

// Views and windows

int LumoBoundsWidth(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"view_bounds_width"}, d);
}
int LumoBoundsHeight(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"view_bounds_height"}, d);
}
CObjID LumoViewID(const CExpressView& ev, CObjID d)
{
    return ev.Get_TObjID("view_id", d);
}

void LumoViewTips(const CExpressView& ev, CView& view)
{
    const int placement = LumoTipPlacement(ev, 0);
    static const struct {
        unsigned int kind;
        const char* specific;
        const char* general;
    } kTips[] = {{1, "view_tip_mac", "view_tip"},
                 {2, "view_tip_enabled_mac", "view_tip_enabled"},
                 {3, "view_tip_disabled_mac", "view_tip_disabled"},
                 {10, "view_help_mac", "view_help"},
                 {11, "view_help_enabled_mac", "view_help_enabled"},
                 {12, "view_help_disabled_mac", "view_help_disabled"}};
    for (const auto& tip : kTips) {
        CString text;
        if (ev.Find_CString(tip.specific, text) || ev.Find_CString(tip.general, text))
            view.AddTipPlaced(text, placement, tip.kind);
    }
}

CWindowState LumoWindowState(const CExpressView& ev)
{
    return CWindowState(ev);
}

void CWindowState::SetEve(const CExpressView& layout)
{
    const CLumoMetrics& m = layout.Metrics();
    const CPointL size(layout.Get_num32("window_size_x", CLumoMetrics::IsSet(m.width) ? m.width : 0),
                       layout.Get_num32("window_size_y", CLumoMetrics::IsSet(m.height) ? m.height : 0));
    const CPointL position(layout.Get_num32("window_position_x", 0), layout.Get_num32("window_position_y", 0));
    const CPointS slop(static_cast<short>(layout.Get_num32("window_slop_x", 2)),
                       static_cast<short>(layout.Get_num32("window_slop_y", 2)));
    SetDefault(static_cast<EMonitor>(layout.Get_num32("window_monitor", 0)), size, position, slop);
    const CRectL last(layout.Get_num32("window_last_left", 0), layout.Get_num32("window_last_top", 0),
                      layout.Get_num32("window_last_right", 0), layout.Get_num32("window_last_bottom", 0));
    const CRectL user(layout.Get_num32("window_user_left", 0), layout.Get_num32("window_user_top", 0),
                      layout.Get_num32("window_user_right", 0), layout.Get_num32("window_user_bottom", 0));
    SetState(static_cast<EWindowState>(layout.Get_num32("window_state", 0)), last, user);
}

int LumoTipPlacement(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"tip_placement"}, d);
}
int LumoWindowStyle(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"window_style"}, d);
}
bool LumoWindowAutoOpen(const CExpressView& ev, bool d)
{
    return FirstBool(ev, {"window_auto_open"}, d);
}
CObjID LumoObjectID(const CExpressView& ev, CObjID d)
{
    return ev.Get_TObjID("object_id", d);
}
CObjID LumoMessageID(const CExpressView& ev, CObjID d)
{
    return ev.Get_TObjID("message_id", d);
}
CItemID LumoItemID(const CExpressView& ev, CItemID d)
{
    return ev.Get_TItemID("item_id", d);
}
CItemID LumoCommandID(const CExpressView& ev, CItemID d)
{
    return ev.Get_TItemID("command_id", d);
}
CMenuID LumoMenuID(const CExpressView& ev, CMenuID d)
{
    return ev.Get_TMenuID("menu_id", d);
}
CObjID LumoToolID(const CExpressView& ev, CObjID d)
{
    return ev.Get_TObjID("tool_set", d);
}

// Frames, pads and spaces

int LumoFrameStyle(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"frame_style"}, d);
}
int LumoFrameSizeLeft(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"frame_size_left", "frame_size_x", "frame_size"}, d);
}
int LumoFrameSizeTop(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"frame_size_top", "frame_size_y", "frame_size"}, d);
}
int LumoFrameSizeRight(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"frame_size_right", "frame_size_x", "frame_size"}, d);
}
int LumoFrameSizeBottom(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"frame_size_bottom", "frame_size_y", "frame_size"}, d);
}
CRectL LumoFrameSize(const CExpressView& ev, const CRectL& d)
{
    return CRectL(LumoFrameSizeLeft(ev, d.left), LumoFrameSizeTop(ev, d.top), LumoFrameSizeRight(ev, d.right),
                  LumoFrameSizeBottom(ev, d.bottom));
}
int LumoInteriorWidth(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"interior_width"}, d);
}
int LumoInteriorHeight(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"interior_height"}, d);
}
int LumoPadWidth(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"pad_width"}, d);
}
int LumoPadHeight(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"pad_height"}, d);
}
int LumoPadLeft(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"pad_left", "pad_x", "pad"}, d);
}
int LumoPadTop(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"pad_top", "pad_y", "pad"}, d);
}
int LumoPadRight(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"pad_right", "pad_x", "pad"}, d);
}
int LumoPadBottom(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"pad_bottom", "pad_y", "pad"}, d);
}
CRectL LumoPad(const CExpressView& ev, const CRectL& d)
{
    return CRectL(LumoPadLeft(ev, d.left), LumoPadTop(ev, d.top), LumoPadRight(ev, d.right),
                  LumoPadBottom(ev, d.bottom));
}
int LumoWhiteSpaceLeft(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"white_space_left", "white_space_x", "white_space"}, d);
}
int LumoWhiteSpaceTop(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"white_space_top", "white_space_y", "white_space"}, d);
}
int LumoWhiteSpaceRight(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"white_space_right", "white_space_x", "white_space"}, d);
}
int LumoWhiteSpaceBottom(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"white_space_bottom", "white_space_y", "white_space"}, d);
}
CRectL LumoWhiteSpace(const CExpressView& ev, const CRectL& d)
{
    return CRectL(LumoWhiteSpaceLeft(ev, d.left), LumoWhiteSpaceTop(ev, d.top), LumoWhiteSpaceRight(ev, d.right),
                  LumoWhiteSpaceBottom(ev, d.bottom));
}
CRectL LumoScrollerGaps(const CExpressView& ev, const CRectL& d)
{
    return CRectL(FirstInt(ev, {"scroller_gap_left"}, d.left), FirstInt(ev, {"scroller_gap_top"}, d.top),
                  FirstInt(ev, {"scroller_gap_right"}, d.right), FirstInt(ev, {"scroller_gap_bottom"}, d.bottom));
}

// Fonts, texts and icons

CFont LumoFont(const CExpressView& ev, const char* name, const CFont& d)
{
    int number;
    return name && ev.Find_num32(name, number) ? GetDrawToolsFont(number) : d;
}
CFont LumoTextFont(const CExpressView& ev)
{
    return LumoFont(ev, "text_font", GetDrawToolsFont(kFontUI));
}
CFont LumoLabelFont(const CExpressView& ev)
{
    return LumoFont(ev, "label_font", GetDrawToolsFont(kFontUI));
}
CFont LumoControlFont(const CExpressView& ev)
{
    return LumoFont(ev, "control_font", GetDrawToolsFont(kFontUI));
}
CFont LumoPushButtonFont(const CExpressView& ev)
{
    return LumoFont(ev, "push_button_font", GetDrawToolsFont(kFontUI));
}
CFont LumoBoldLabelFont(const CExpressView& ev)
{
    return LumoFont(ev, "bold_label_font", GetDrawToolsFont(kFontUIBold));
}
CFont LumoMenuFont(const CExpressView& ev)
{
    return LumoFont(ev, "menu_font", LumoControlFont(ev));
}
CFont LumoMenuBarFont(const CExpressView& ev)
{
    return LumoFont(ev, "menu_bar_font", LumoControlFont(ev));
}
CString LumoText(const CExpressView& ev, const CString& d)
{
    return FirstText(ev, "text", d);
}
CString LumoTitle(const CExpressView& ev, const CString& d)
{
    return FirstText(ev, "title", d);
}
CString LumoLabel(const CExpressView& ev, const CString& d)
{
    return FirstText(ev, "label", d);
}
CString LumoButtonLabel(const CExpressView& ev, const CString& d)
{
    return FirstText(ev, "button_label", d);
}
CIcon LumoIcon(const CExpressView& ev)
{
    return ev.Get_CIcon("icon");
}
CIconSet LumoIconSet(const CExpressView& ev)
{
    return ev.Get_CIconSet("icon");
}
CPointL LumoIconOffset(const CExpressView& ev, const CPointL& d)
{
    return CPointL(FirstInt(ev, {"icon_offset_x", "icon_offset"}, d.h),
                   FirstInt(ev, {"icon_offset_y", "icon_offset"}, d.v));
}
int LumoTextAlign(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"text_align"}, d);
}
int LumoTextAlignX(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"text_align_x", "text_align"}, d);
}
int LumoTextAlignY(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"text_align_y"}, d);
}
int LumoTextTrim(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"text_trim"}, d);
}
int LumoTextWidth(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"text_width"}, d);
}
int LumoTextCharacters(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"text_characters"}, d);
}
int LumoTextDigits(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"text_digits"}, d);
}
int LumoTextLines(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"text_lines"}, d);
}
int LumoMaxCharacters(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"max_characters"}, d);
}
int LumoGrowAnchor(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"grow_anchor"}, d);
}
int LumoMinGrowWidth(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"min_grow_width"}, d);
}
int LumoMaxGrowWidth(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"max_grow_width"}, d);
}
int LumoMinGrowLines(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"min_grow_lines"}, d);
}
int LumoMaxGrowLines(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"max_grow_lines"}, d);
}

// Controls

int LumoControlSize(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"control_size"}, d);
}
int LumoControlOrient(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"control_orient"}, d);
}
int LumoButtonKind(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"button_kind"}, d);
}
int LumoButtonValue(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"button_value"}, d);
}
int LumoButtonStyle(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"button_style"}, d);
}
bool LumoDefaultButton(const CExpressView& ev, bool d)
{
    return FirstBool(ev, {"default_button", "ok_button"}, d);
}
bool LumoOKButton(const CExpressView& ev, bool d)
{
    return FirstBool(ev, {"ok_button", "default_button"}, d);
}
bool LumoCancelButton(const CExpressView& ev, bool d)
{
    return FirstBool(ev, {"cancel_button"}, d);
}
bool LumoTriState(const CExpressView& ev, bool d)
{
    return FirstBool(ev, {"tri_state"}, d);
}
CNumber LumoNumberValue(const CExpressView& ev, CNumber d)
{
    return FirstNumber(ev, {"number_value"}, d);
}
CNumber LumoNumberMin(const CExpressView& ev, CNumber d)
{
    return FirstNumber(ev, {"number_minimum"}, d);
}
CNumber LumoNumberMax(const CExpressView& ev, CNumber d)
{
    return FirstNumber(ev, {"number_maximum"}, d);
}
int LumoDecimalDigits(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"decimal_digits"}, d);
}
int LumoMaxItems(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"max_items"}, d);
}
CNumber LumoIncrement(const CExpressView& ev, CNumber d)
{
    return FirstNumber(ev, {"increment", "minor_increment"}, d);
}
CNumber LumoMinorIncrement(const CExpressView& ev, CNumber d)
{
    return FirstNumber(ev, {"minor_increment", "increment"}, d);
}
CNumber LumoMajorIncrement(const CExpressView& ev)
{
    CNumber major;
    if (ev.Find_CNumber("major_increment", major))
        return major;
    return 10.0 * FirstNumber(ev, {"minor_increment", "increment"}, 1.0).Value();
}
double LumoPopupPosX(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"popup_pos_x"}, d);
}
double LumoPopupPosY(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"popup_pos_y"}, d);
}
double LumoMenuPosX(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"menu_pos_x"}, d);
}
double LumoMenuPosY(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"menu_pos_y"}, d);
}
CNumber LumoSliderValue(const CExpressView& ev, CNumber d)
{
    return FirstNumber(ev, {"slider_value", "number_value"}, d);
}
CNumber LumoSliderMin(const CExpressView& ev, CNumber d)
{
    return FirstNumber(ev, {"slider_minimum", "number_minimum"}, d);
}
CNumber LumoSliderMax(const CExpressView& ev, CNumber d)
{
    return FirstNumber(ev, {"slider_maximum", "number_maximum"}, d);
}
int LumoSliderPositions(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"slider_positions"}, d);
}
int LumoSliderStyle(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"slider_style"}, d);
}
int LumoSliderOrientation(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"slider_orientation"}, d);
}
int LumoSliderTicks(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"slider_ticks"}, d);
}
int LumoSliderFill(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"slider_fill"}, d);
}
CNumber LumoSliderTickLoc(const CExpressView& ev, CNumber d)
{
    return FirstNumber(ev, {"slider_tick_loc"}, d);
}

namespace {

CColor ReadColor(const CExpressView& ev, const char* const (&names)[3][3], const CColor& d)
{
    std::uint32_t value = d.Value();
    static const int kShifts[3] = {16, 8, 0};
    for (int c = 0; c < 3; ++c) {
        int component;
        for (const char* name : names[c]) {
            if (!ev.Find_num32(name, component))
                continue;
            component = component < 0 ? 0 : component > 255 ? 255 : component;
            value = (value & ~(0xFFu << kShifts[c])) | (std::uint32_t(component) << kShifts[c]);
            break;
        }
    }
    return CColor(value);
}

} // namespace

CColor LumoColor1(const CExpressView& ev, const CColor& d)
{
    static const char* const kNames[3][3] = {{"color1_r", "color1_c", "color1_h"},
                                             {"color1_g", "color1_m", "color1_s"},
                                             {"color1_b", "color1_y", "color1_v"}};
    return ReadColor(ev, kNames, d);
}
CColor LumoColor2(const CExpressView& ev, const CColor& d)
{
    static const char* const kNames[3][3] = {{"color2_r", "color2_c", "color2_h"},
                                             {"color2_g", "color2_m", "color2_s"},
                                             {"color2_b", "color2_y", "color2_v"}};
    return ReadColor(ev, kNames, d);
}
double LumoAngleOffset(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"angle_offset"}, d);
}
double LumoAngleRange(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"angle_range"}, d);
}
int LumoScrollbarStyle(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"scrollbar_style"}, d);
}
int LumoTabStyle(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"tab_style"}, d);
}
CNumber LumoScrollPage(const CExpressView& ev, CNumber d)
{
    return FirstNumber(ev, {"scroll_page"}, d);
}
CNumber LumoScrollButtonInc(const CExpressView& ev, CNumber d)
{
    return FirstNumber(ev, {"scroll_button_increment"}, d);
}
CNumber LumoScrollPageInc(const CExpressView& ev, CNumber d)
{
    return FirstNumber(ev, {"scroll_page_increment"}, d);
}

// Scaling and zooming

double LumoScale(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"scale"}, d);
}
double LumoScaleX(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"scale_x", "scale"}, d);
}
double LumoScaleY(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"scale_y", "scale"}, d);
}
double LumoResolutionX(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"resolution_x", "resolution"}, d);
}
double LumoResolutionY(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"resolution_y", "resolution"}, d);
}
double LumoBaseResolutionX(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"base_resolution_x", "base_resolution", "resolution_x", "resolution"}, d);
}
double LumoBaseResolutionY(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"base_resolution_y", "base_resolution", "resolution_y", "resolution"}, d);
}
double LumoLocalResolutionX(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"local_resolution_x", "local_resolution", "resolution_x", "resolution"}, d);
}
double LumoLocalResolutionY(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"local_resolution_y", "local_resolution", "resolution_y", "resolution"}, d);
}
bool LumoFitInView(const CExpressView& ev, bool d)
{
    return FirstBool(ev, {"fit_in_view"}, d);
}
int LumoFitInViewCushion(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"fit_in_view_cushion"}, d);
}
double LumoZoom(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"zoom"}, d);
}
double LumoZoomMin(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"zoom_min"}, d);
}
double LumoZoomMax(const CExpressView& ev, double d)
{
    return FirstDouble(ev, {"zoom_max"}, d);
}

// Cells

int LumoCellCountX(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"cell_count_x", "cell_count"}, d);
}
int LumoCellCountY(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"cell_count_y", "cell_count"}, d);
}
CPointL LumoCellCount(const CExpressView& ev, const CPointL& d)
{
    return CPointL(LumoCellCountX(ev, d.h), LumoCellCountY(ev, d.v));
}
int LumoCellCount(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"cell_count"}, d);
}
int LumoCellSizeX(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"cell_size_x", "cell_size"}, d);
}
int LumoCellSizeY(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"cell_size_y", "cell_size"}, d);
}
CPointL LumoCellSize(const CExpressView& ev, const CPointL& d)
{
    return CPointL(LumoCellSizeX(ev, d.h), LumoCellSizeY(ev, d.v));
}
int LumoCellSpacingX(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"cell_spacing_x", "cell_spacing"}, d);
}
int LumoCellSpacingY(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"cell_spacing_y", "cell_spacing"}, d);
}
CPointL LumoCellSpacing(const CExpressView& ev, const CPointL& d)
{
    return CPointL(LumoCellSpacingX(ev, d.h), LumoCellSpacingY(ev, d.v));
}
bool LumoProgressAutoHide(const CExpressView& ev, bool d)
{
    return FirstBool(ev, {"progress_auto_hide"}, d);
}
bool LumoSizeLive(const CExpressView& ev, bool d)
{
    return FirstBool(ev, {"size_live"}, d);
}
bool LumoSizeFiller(const CExpressView& ev, bool d)
{
    return FirstBool(ev, {"size_filler"}, d);
}
int LumoToolFrame(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"tool_frame"}, d);
}
int LumoEnclosureIndex(const CExpressView& ev, int d)
{
    return FirstInt(ev, {"enclosure_index"}, d);
}

} // namespace Kalvex
