// Paths, strokes, ellipses and the painting step every drawing call ends in.
#include <cairo.h>

#include <cmath>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsContextImpl.h"

namespace Native {

namespace {

// Aliased strokes are nudged this far right in device space, so that a pixel
// centre exactly on a vertical edge goes to the shape on its left.
constexpr double kTieNudge = 1.0 / 64.0;

// The kappa of a cubic quarter circle.
constexpr double kKappa = 0.5522847498307936;

// Replays recorded ops on cr, moved right by dx. The points are already in device space, so
// callers set an identity matrix first; any other matrix would transform them twice. The path cr
// held before is dropped.
void AddOps(cairo_t* cr, const std::vector<PathOp>& ops, double dx)
{
    cairo_new_path(cr);
    for (const PathOp& op : ops) {
        switch (op.kind) {
        case PathOp::Move:
            cairo_move_to(cr, op.p[0].x + dx, op.p[0].y);
            break;
        case PathOp::Line:
            cairo_line_to(cr, op.p[0].x + dx, op.p[0].y);
            break;
        case PathOp::Curve:
            cairo_curve_to(cr, op.p[0].x + dx, op.p[0].y, op.p[1].x + dx, op.p[1].y, op.p[2].x + dx, op.p[2].y);
            break;
        case PathOp::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

// Overflow or NaN in a coordinate or in the transform shows up here, after mapping. The path
// builders test each mapped point before recording it, because cairo would put the context into a
// lasting error state.
bool FinitePoint(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

// Runs the callback with cr saved, at identity and clipped to the part of bounds, in device
// pixels, that the clip extents leave. When that part is empty the callback never runs. The
// callback may change matrix, clip and path freely, since cairo_restore brings them back; it must
// build its own path, as the one on cr is consumed by the clip here.
void GraphicsContext::Impl::Paint(const PixelRect& bounds, const std::function<void()>& paint)
{
    const PixelRect area = bounds.Intersect(ClipExtents());
    if (area.Empty())
        return;
    SyncIn(area);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(cr);
    if (state.masks.empty()) {
        SetOperator(state.blend);
        paint();
    } else {
        // With masks, the drawing is first collected in a transparent group, so that the masks cut
        // the finished result and not each operation inside the callback.
        cairo_push_group(cr);
        // Inverting needs the real backdrop, which the empty group lacks. The shape is therefore
        // drawn normally here, and the invert operator is applied when the group reaches the
        // target.
        SetOperator(state.blend == kBlendInvert ? kBlendNormal : state.blend);
        paint();
        cairo_pattern_t* group = cairo_pop_group(cr);
        cairo_identity_matrix(cr);
        // Masks multiply. Each one but the last renders the group through itself into a new group;
        // the last puts the result on the target with the state's blend. Paint of alpha 0.8 under
        // two masks of 0.5 becomes 0.4 in the new group and lands at 0.2.
        for (std::size_t i = 0; i < state.masks.size(); ++i) {
            const MaskClip& mask = *state.masks[i];
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask.surface);
            cairo_pattern_set_matrix(pattern, &mask.matrix);
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
            const bool last = i + 1 == state.masks.size();
            if (!last)
                cairo_push_group(cr);
            cairo_set_operator(cr, last ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
            if (last)
                SetOperator(state.blend);
            cairo_set_source(cr, group);
            cairo_mask(cr, pattern);
            cairo_pattern_destroy(pattern);
            if (!last) {
                // Dropping our reference before the pop is fine: cr holds its own on the source
                // until the pushed group ends.
                cairo_pattern_destroy(group);
                group = cairo_pop_group(cr);
            }
        }
        cairo_pattern_destroy(group);
    }
    cairo_restore(cr);
    SyncOut(area);
    Drew(area);
}

void GraphicsContext::BeginPath()
{
    impl_->path.clear();
    // pathCurrent and pathStart keep their old values, so they may be read only while this flag is
    // true.
    impl_->pathHasCurrent = false;
}

// Points are mapped to device space as they are added, so a later change of transform leaves the
// recorded part of the path where it was. A point that does not map to finite numbers is ignored.
void GraphicsContext::MoveToPoint(double x, double y)
{
    Impl& m = *impl_;
    const Point p = m.Device().Apply({x, y});
    if (!FinitePoint(p))
        return;
    m.path.push_back({PathOp::Move, {p, {}, {}}});
    m.pathHasCurrent = true;
    m.pathCurrent = m.pathStart = p;
}

// Without a current point the line turns into a move, so the first call only sets the start.
void GraphicsContext::AddLineToPoint(double x, double y)
{
    Impl& m = *impl_;
    if (!m.pathHasCurrent)
        return MoveToPoint(x, y);
    const Point p = m.Device().Apply({x, y});
    if (!FinitePoint(p))
        return;
    m.path.push_back({PathOp::Line, {p, {}, {}}});
    m.pathCurrent = p;
}

void GraphicsContext::AddQuadCurveToPoint(double cx, double cy, double x, double y)
{
    Impl& m = *impl_;
    // A curve with no current point starts at its first control point. That move can be refused
    // too, hence the second test.
    if (!m.pathHasCurrent)
        MoveToPoint(cx, cy);
    if (!m.pathHasCurrent)
        return;
    const AffineTransform dev = m.Device();
    const Point c = dev.Apply({cx, cy}), p = dev.Apply({x, y}), s = m.pathCurrent;
    if (!FinitePoint(c) || !FinitePoint(p))
        return;
    // Raises the quadratic to the equal cubic: each cubic control lies two thirds of the way from
    // its end point to c. From (0,0) through (3,3) to (6,0) gives controls (2,2) and (4,2). s is
    // already in device space and must not be mapped again.
    const Point c1{s.x + 2.0 / 3.0 * (c.x - s.x), s.y + 2.0 / 3.0 * (c.y - s.y)};
    const Point c2{p.x + 2.0 / 3.0 * (c.x - p.x), p.y + 2.0 / 3.0 * (c.y - p.y)};
    m.path.push_back({PathOp::Curve, {c1, c2, p}});
    m.pathCurrent = p;
}

void GraphicsContext::AddCurveToPoint(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    Impl& m = *impl_;
    if (!m.pathHasCurrent)
        MoveToPoint(c1x, c1y);
    if (!m.pathHasCurrent)
        return;
    const AffineTransform dev = m.Device();
    const Point c1 = dev.Apply({c1x, c1y}), c2 = dev.Apply({c2x, c2y}), p = dev.Apply({x, y});
    if (!FinitePoint(c1) || !FinitePoint(c2) || !FinitePoint(p))
        return;
    m.path.push_back({PathOp::Curve, {c1, c2, p}});
    m.pathCurrent = p;
}

void GraphicsContext::ClosePath()
{
    Impl& m = *impl_;
    if (!m.pathHasCurrent)
        return;
    m.path.push_back({PathOp::Close, {}});
    // The current point stays valid and returns to the subpath's start, as in cairo, so a line
    // added next begins there.
    m.pathCurrent = m.pathStart;
}

void GraphicsContext::AddRect(const Rect& r)
{
    const Rect n = Normalized(r);
    MoveToPoint(n.origin.x, n.origin.y);
    AddLineToPoint(n.origin.x + n.size.width, n.origin.y);
    AddLineToPoint(n.origin.x + n.size.width, n.origin.y + n.size.height);
    AddLineToPoint(n.origin.x, n.origin.y + n.size.height);
    ClosePath();
}

// Four cubic quarters starting at the right-hand end. For a 100 by 50 rectangle at the origin, the
// first runs from (100,25) to (50,50) with controls near (100,38.8) and (77.6,50). Mapping the
// control points maps the whole curve, so rotation and skew need no special case.
void GraphicsContext::AddEllipseInRect(const Rect& r)
{
    Impl& m = *impl_;
    const Rect n = Normalized(r);
    const double rx = n.size.width / 2, ry = n.size.height / 2;
    const double cx = n.origin.x + rx, cy = n.origin.y + ry;
    const double kx = rx * kKappa, ky = ry * kKappa;
    const AffineTransform dev = m.Device();
    auto d = [&](double x, double y) { return dev.Apply({x, y}); };
    MoveToPoint(cx + rx, cy);
    if (!m.pathHasCurrent)
        return;
    const Point quarters[4][3] = {
        {d(cx + rx, cy + ky), d(cx + kx, cy + ry), d(cx, cy + ry)},
        {d(cx - kx, cy + ry), d(cx - rx, cy + ky), d(cx - rx, cy)},
        {d(cx - rx, cy - ky), d(cx - kx, cy - ry), d(cx, cy - ry)},
        {d(cx + kx, cy - ry), d(cx + rx, cy - ky), d(cx + rx, cy)},
    };
    for (const auto& q : quarters) {
        if (!FinitePoint(q[0]) || !FinitePoint(q[1]) || !FinitePoint(q[2]))
            return;
        // Pushed directly, without updating pathCurrent; ClosePath then sets it to the start,
        // where the last quarter ends.
        m.path.push_back({PathOp::Curve, {q[0], q[1], q[2]}});
    }
    ClosePath();
}

// True again after a fill or stroke, since both take the ops away.
bool GraphicsContext::IsPathEmpty() const
{
    return impl_->path.empty();
}

void GraphicsContext::FillPath()
{
    Impl& m = *impl_;
    std::vector<PathOp> ops;
    // Takes the path out of the context, so it is used up even when nothing gets painted.
    ops.swap(m.path);
    m.pathHasCurrent = false;
    if (ops.empty())
        return;
    cairo_identity_matrix(m.cr);
    AddOps(m.cr, ops, 0);
    double x1, y1, x2, y2;
    // The path is built once here for its bounds and again inside the callback, because Paint
    // replaces the path on cr with its clip rectangle.
    cairo_path_extents(m.cr, &x1, &y1, &x2, &y2);
    const PixelRect area = Impl::RoundOut({{x1, y1}, {x2 - x1, y2 - y1}}).Intersect(m.Bounds());
    m.Paint(area, [&] {
        cairo_identity_matrix(m.cr);
        m.SetSource(m.state.fill, m.state.blend);
        cairo_set_antialias(m.cr, m.state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(m.cr, CAIRO_FILL_RULE_WINDING);
        AddOps(m.cr, ops, 0);
        cairo_fill(m.cr);
    });
}

void GraphicsContext::StrokePath()
{
    Impl& m = *impl_;
    std::vector<PathOp> ops;
    ops.swap(m.path);
    m.pathHasCurrent = false;
    if (ops.empty())
        return;
    const AffineTransform dev = m.Device();
    if (!Invertible(dev))
        return;
    // Width and dashes scale with the transform; cairo strokes in device space.
    const double scale = std::sqrt(std::fabs(dev.a * dev.d - dev.b * dev.c));
    double width = m.state.lineWidth * scale;
    if (!std::isfinite(width) || width < 0)
        return;
    const bool aliased = !m.state.antialias;
    // Aliased hairlines, zero width included, are drawn one pixel wide; the zero test below thus
    // stops only antialiased strokes.
    if (aliased && width < 1)
        width = 1;
    if (width <= 0)
        return;
    const double dx = aliased ? kTieNudge : 0;
    std::vector<double> dash;
    for (double len : m.state.dash)
        dash.push_back(len * scale);
    cairo_identity_matrix(m.cr);
    AddOps(m.cr, ops, dx);
    cairo_set_line_width(m.cr, width);
    double x1, y1, x2, y2;
    cairo_stroke_extents(m.cr, &x1, &y1, &x2, &y2);
    // One extra pixel on each side of the measured stroke: extents of 10 to 20 become 9 to 21.
    const PixelRect area = Impl::RoundOut({{x1 - 1, y1 - 1}, {x2 - x1 + 2, y2 - y1 + 2}}).Intersect(m.Bounds());
    m.Paint(area, [&] {
        cairo_identity_matrix(m.cr);
        m.SetSource(m.state.stroke, m.state.blend);
        cairo_set_antialias(m.cr, aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
        cairo_set_line_width(m.cr, width);
        cairo_set_line_cap(m.cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(m.cr, CAIRO_LINE_JOIN_MITER);
        // Fewer than two dash lengths give a solid line; cairo itself would repeat a single length
        // as both dash and gap.
        cairo_set_dash(m.cr, dash.data(), int(dash.size() >= 2 ? dash.size() : 0), m.state.dashPhase * scale);
        AddOps(m.cr, ops, dx);
        cairo_stroke(m.cr);
    });
}

// Discards any path the caller was building and leaves the path empty afterwards.
void GraphicsContext::StrokeRect(const Rect& r)
{
    BeginPath();
    AddRect(r);
    StrokePath();
}

// Replaces the pending path, as StrokeRect does.
void GraphicsContext::FillEllipseInRect(const Rect& r)
{
    BeginPath();
    AddEllipseInRect(r);
    FillPath();
}

// Width, dashes and the one-pixel minimum follow StrokePath; the pending path is lost here too.
void GraphicsContext::StrokeEllipseInRect(const Rect& r)
{
    BeginPath();
    AddEllipseInRect(r);
    StrokePath();
}

} // namespace Native
