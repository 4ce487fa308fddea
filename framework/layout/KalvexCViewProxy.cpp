/*
 * Turns a tree of view descriptions into positioned views in three passes over the same objects.
 * InitViewProxy fills a view's own scope, lets the generator evaluate the class into it and reads
 * the results into fields. MakeView then runs the passes: sizes are gathered from the leaves up,
 * positions and stretched sizes are handed from the root down, and the final geometry goes back
 * into each scope before the generator is asked for the view. The calculate pass leaves child size
 * sums and shared label widths in fields that the layout pass reads, so the order of the passes is
 * fixed.
 */
#include "framework/layout/KalvexCViewProxy.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace Kalvex {

namespace {

// Geometry is 32-bit and wraps as 32-bit integers do: every expression is formed in
// 64 bits from 32-bit fields and cut back to 32 bits where it is stored.
using L = long long;
int W(L value)
{
    return static_cast<int>(value);
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Results beyond the range of int
// are clamped, because casting such a double to int is undefined.
int Nearest(double value)
{
    const double rounded = std::round(value);
    // Negated so that NaN, which fails the comparison, also takes this branch.
    if (!(rounded >= double(INT_MIN)))
        return INT_MIN;
    if (rounded > double(INT_MAX))
        return INT_MAX;
    return static_cast<int>(rounded);
}

// Names a view takes over from its caller's scope before its class is evaluated. UpdateToScope
// also reads label_width, which is in neither list and so is not handed down by this copy.
const char* const kInheritedBools[] = {"alwaysL2R", "reverse"};
const char* const kInheritedInts[] = {
    "width",          "height",       "max_height",    "inset",         "top_inset",
    "outset",         "top_outset",   "left_outset",   "bottom_outset", "right_outset",
    "horizontal",     "vertical",     "spacing",       "placement",     "child_horizontal",
    "child_vertical", "margin",       "margin_width",  "margin_height", "margin_top",
    "margin_left",    "margin_right", "margin_bottom", "left_offset",   "top_offset"};

// The lookup goes through a local, so a name that is not found leaves field at its earlier value.
// UpdateToScope builds its defaults on this.
bool ReadInt(const CExpressionScope* scope, const char* name, int& field)
{
    int value;
    if (!scope->GetVariable(name, &value))
        return false;
    field = value;
    return true;
}

bool ReadBool(const CExpressionScope* scope, const char* name, bool& field)
{
    bool value;
    if (!scope->GetVariable(name, &value))
        return false;
    field = value;
    return true;
}

} // namespace

// ---- Scope helpers

bool ScopeCopyBool(CExpressionScope* destination, const CExpressionScope* source, const char* name)
{
    bool value;
    if (!source->GetVariable(name, &value))
        return false;
    // A bool is stored as the number 1 or 0.
    destination->SetVariable(name, value ? 1 : 0);
    return true;
}

bool ScopeCopyInt(CExpressionScope* destination, const CExpressionScope* source, const char* name)
{
    const Variable* v = source->FindAnyVariable(name, std::strlen(name));
    if (!v)
        return false;
    destination->SetVariable(name, std::strlen(name), v->number);
    return true;
}

bool ScopeCopyString(CExpressionScope* destination, const CExpressionScope* source, const char* name)
{
    const char* text;
    if (!source->GetVariable(name, &text))
        return false;
    destination->SetVariable(name, text);
    return true;
}

int ScopeInt(const CExpressionScope* scope, const char* name, int defaultValue)
{
    // The result of the lookup is ignored: value starts at the default and is returned unchanged
    // if nothing overwrites it.
    int value = defaultValue;
    scope->GetVariable(name, &value);
    return value;
}

bool ScopeBool(const CExpressionScope* scope, const char* name, bool defaultValue)
{
    bool value = defaultValue;
    scope->GetVariable(name, &value);
    return value;
}

const char* ScopeString(const CExpressionScope* scope, const char* name, const char* defaultValue)
{
    const char* value = defaultValue;
    scope->GetVariable(name, &value);
    return value;
}

// ---- Making

KalvexCViewProxy::KalvexCViewProxy() = default;
KalvexCViewProxy::~KalvexCViewProxy() = default;

// The caller owns the returned view. The parent is only recorded; nothing here adds the view to
// the parent's children, so the caller must put it in that list for the passes to reach it.
AViewProxy KalvexCViewProxy::Make(CGenerator* generator, const char* className, const CExpressionScope* parameterScope,
                                  KalvexCViewProxy* parent, int inheritedHorizontal, int inheritedVertical,
                                  bool offscreen)
{
    AViewProxy proxy(new KalvexCViewProxy);
    proxy->InitViewProxy(generator, className, parameterScope, parent, inheritedHorizontal, inheritedVertical,
                         offscreen);
    return proxy;
}

// The order of the steps decides which value wins: the caller's variables go in first, inherited
// alignments fill the gaps they leave, the class is evaluated with both in place, and the fields
// are read last.
void KalvexCViewProxy::InitViewProxy(CGenerator* generator, const char* className,
                                     const CExpressionScope* parameterScope, KalvexCViewProxy* parent,
                                     int inheritedHorizontal, int inheritedVertical, bool offscreen)
{
    // A plain pointer without ownership, so the parent has to stay alive while it is used.
    parent_ = parent;
    inheritedHorizontal_ = inheritedHorizontal;
    inheritedVertical_ = inheritedVertical;
    offscreen_ = offscreen;
    children_ = std::make_unique<AViewProxyList>();
    className_ = className;
    scope_ = std::make_unique<CExpressionScope>(nullptr, nullptr, generator->GetStringScope(), nullptr);
    CopyViewProxyVariables(parameterScope);
    // Zero is kAlignUnset and means there is nothing to inherit. An alignment already copied from
    // parameterScope wins: with 5 there and 2 inherited, 5 stays.
    if (inheritedHorizontal != 0 && !scope_->DefinedVariable("horizontal"))
        scope_->SetVariable("horizontal", inheritedHorizontal);
    if (inheritedVertical != 0 && !scope_->DefinedVariable("vertical"))
        scope_->SetVariable("vertical", inheritedVertical);
    generator->Calculate(className_.c_str(), parameterScope, scope_.get());
    UpdateToScope(parameterScope);
}

void KalvexCViewProxy::CopyViewProxyVariables(const CExpressionScope* parameterScope)
{
    for (const char* name : kInheritedBools)
        ScopeCopyBool(scope_.get(), parameterScope, name);
    for (const char* name : kInheritedInts)
        ScopeCopyInt(scope_.get(), parameterScope, name);
}

// A field whose name is not defined keeps what it held, so a general name has to be read before
// the specific ones that refine it.
void KalvexCViewProxy::UpdateToScope(const CExpressionScope* parameterScope)
{
    const CExpressionScope* s = scope_.get();
    ReadBool(s, "alwaysL2R", alwaysL2R_);
    ReadInt(s, "width", width_);
    ReadInt(s, "height", height_);
    ReadInt(s, "max_height", maxHeight_);
    ReadInt(s, "inset", inset_);
    ReadInt(s, "outset", outset_);
    // The general outset seeds all four sides before the side names are read: outset 6 with
    // left_outset 2 gives 2 on the left and 6 elsewhere.
    leftOutset_ = topOutset_ = rightOutset_ = bottomOutset_ = outset_;
    ReadInt(s, "top_inset", topInset_);
    ReadInt(s, "top_outset", topOutset_);
    ReadInt(s, "left_outset", leftOutset_);
    ReadInt(s, "bottom_outset", bottomOutset_);
    ReadInt(s, "right_outset", rightOutset_);
    ReadInt(s, "horizontal", horizontal_);
    ReadInt(s, "vertical", vertical_);

    // The view's own spacing wins, then gSpace from the caller's scope, then 0. A null
    // parameterScope skips the middle step.
    if (!ReadInt(s, "spacing", spacing_) && !(parameterScope && ReadInt(parameterScope, "gSpace", spacing_)))
        spacing_ = 0;

    ReadBool(s, "reverse", reverse_);
    ReadInt(s, "placement", placement_);
    // Set before child_horizontal is read, so an explicit value still replaces this default.
    if (placement_ == kPlaceOffscreen)
        childHorizontal_ = kAlignFill;
    ReadInt(s, "child_horizontal", childHorizontal_);
    ReadInt(s, "child_vertical", childVertical_);

    // Margins narrow down from one value to a pair to a side: margin 10, margin_width 4 and
    // margin_left 2 give left 2, right 4, top 10 and bottom 10.
    const int margin = ScopeInt(s, "margin", 0);
    const int marginWidth = ScopeInt(s, "margin_width", margin);
    const int marginHeight = ScopeInt(s, "margin_height", margin);
    marginLeft_ = ScopeInt(s, "margin_left", marginWidth);
    marginRight_ = ScopeInt(s, "margin_right", marginWidth);
    marginTop_ = ScopeInt(s, "margin_top", marginHeight);
    marginBottom_ = ScopeInt(s, "margin_bottom", marginHeight);

    ReadInt(s, "left_offset", leftOffset_);
    ReadInt(s, "top_offset", topOffset_);
    // Depends on whether the name is defined, not on its value, so a label_width of 0 still marks
    // the view as labelled.
    hasLabel_ = ReadInt(s, "label_width", labelWidth_);
}

// A maximum of 0 or less means no limit: 120 stays 120 with maximum 0 and becomes 100 with maximum
// 100.
int KalvexCViewProxy::CapHeight(long value) const
{
    return maxHeight_ > 0 && maxHeight_ < value ? maxHeight_ : W(value);
}

// ---- Calculate pass

void KalvexCViewProxy::HandleCalculate()
{
    // Children go first, because the parent's size is computed from their finished sizes, outsets
    // and label widths.
    for (AViewProxy& child : *children_)
        child->HandleCalculate();
    Calculate();
}

void KalvexCViewProxy::Calculate()
{
    // A view without children keeps the size read from its scope.
    if (children_->empty())
        return;
    // This reorders the stored list itself, so layout and creation see the reversed order too. A
    // second calculate pass would turn it back, so run the pass once per tree.
    if (children_->size() >= 2 && reverse_)
        children_->reverse();
    switch (placement_) {
    case kPlaceColumn:
        CalculateColumn();
        break;
    case kPlaceRow:
        CalculateRow();
        break;
    case kPlaceOffscreen:
        CalculateOffscreen();
        break;
    default:
        break;
    }
}

// Width comes from the widest child and height from the sum of all children plus spacing. Labelled
// children are measured in two parts so that their labels can share one column.
void KalvexCViewProxy::CalculateColumn()
{
    const L ml = marginLeft_, mt = marginTop_, mr = marginRight_, mb = marginBottom_, s = spacing_;
    const L n = static_cast<L>(children_->size());
    // At the top only the first child's outset counts, at the bottom only the last one's, and the
    // margin absorbs part of it: an outset of 8 over a margin of 5 leaves 3.
    topOutset_ = std::max(topOutset_, W(children_->front()->topOutset_ - mt));
    bottomOutset_ = std::max(bottomOutset_, W(children_->back()->bottomOutset_ - mb));
    int labelMax = 0, restMax = 0, plainMax = 0, heightSum = 0;
    for (const AViewProxy& child : *children_) {
        const KalvexCViewProxy& c = *child;
        leftOutset_ = std::max(leftOutset_, W(c.leftOutset_ - ml));
        rightOutset_ = std::max(rightOutset_, W(c.rightOutset_ - mr));
        const int h = c.horizontal_ ? c.horizontal_ : kAlignNear;
        const bool near = h == kAlignFill || h == kAlignNear;
        // The widest label and the widest remainder may come from different children. Widths 100
        // and 110 with labels 40 and 30 give parts 40 and 80, so the content needs 120, more than
        // either child alone.
        if (near && c.hasLabel_) {
            hasLabel_ = true;
            labelMax = std::max(labelMax, c.labelWidth_);
            restMax = std::max(restMax, W(L(c.width_) - c.labelWidth_));
        } else if (near) {
            // Near and fill children count their inset, which moves a near child to the right in
            // layout. Centred, proportional and far children are placed without it.
            plainMax = std::max(plainMax, W(L(c.inset_) + c.width_));
        } else {
            plainMax = std::max(plainMax, c.width_);
        }
        heightSum = W(L(heightSum) + c.height_);
    }
    // Kept without spacing, because LayoutColumn subtracts the spacing separately when it works
    // out the free height.
    childHeightSum_ = heightSum;
    // Measured from this view's left edge with the margin included; LayoutChildWidth takes the
    // margin off again.
    if (hasLabel_)
        labelWidth_ = std::max(labelWidth_, W(labelMax + ml));
    const int content = std::max(plainMax, W(L(labelMax) + restMax));
    if (n >= 2)
        heightSum = W(heightSum + (n - 1) * s);
    // A width or height from the scope acts as a minimum that the content may exceed. Only the
    // height also has an upper limit.
    width_ = std::max(width_, W(content + ml + mr));
    height_ = CapHeight(std::max(height_, W(heightSum + mt + mb)));
}

void KalvexCViewProxy::CalculateRow()
{
    const L ml = marginLeft_, mt = marginTop_, mr = marginRight_, mb = marginBottom_, s = spacing_;
    const L n = static_cast<L>(children_->size());
    const KalvexCViewProxy& first = *children_->front();
    const KalvexCViewProxy& last = *children_->back();
    leftOutset_ = std::max(leftOutset_, W(std::max(0, W(first.leftOutset_ - ml)) - L(leftOutset_)));
    rightOutset_ = std::max(rightOutset_, W(std::max(0, W(last.rightOutset_ - mr)) - L(rightOutset_)));
    // The row takes over its first child's label, measured from the row's own left edge. A column
    // that holds this row can then line the label up with those of its other children.
    if (first.horizontal_ != kAlignCenter && first.hasLabel_) {
        hasLabel_ = true;
        labelWidth_ = W(first.labelWidth_ + ml + leftOutset_);
    }
    int below = 0, widthSum = 0;
    for (const AViewProxy& child : *children_) {
        const KalvexCViewProxy& c = *child;
        // Children are aligned on their top insets, so the parts above and below that line are
        // maximised separately. Heights 30 and 24 with insets 10 and 16 give 16 above and 20
        // below, so the row needs 36 plus margins.
        topInset_ = std::max(topInset_, c.topInset_);
        below = std::max(below, W(L(c.height_) - c.topInset_));
        topOutset_ = std::max(topOutset_, W(c.topOutset_ - mt));
        bottomOutset_ = std::max(bottomOutset_, W(c.bottomOutset_ - mb));
        widthSum = W(L(widthSum) + c.width_);
    }
    // Kept without spacing for LayoutRow, which subtracts the spacing itself.
    childWidthSum_ = widthSum;
    if (n >= 2)
        widthSum = W(widthSum + (n - 1) * s);
    width_ = std::max(width_, W(widthSum + ml + mr));
    height_ = CapHeight(std::max(height_, W(L(below) + topInset_ + mt + mb)));
}

// Children share one area instead of following one another, so the largest width and the largest
// height count and spacing plays no part.
void KalvexCViewProxy::CalculateOffscreen()
{
    const L ml = marginLeft_, mt = marginTop_, mr = marginRight_, mb = marginBottom_;
    int widest = 0, tallest = 0;
    for (const AViewProxy& child : *children_) {
        const KalvexCViewProxy& c = *child;
        leftOutset_ = std::max(leftOutset_, W(c.leftOutset_ - ml));
        topOutset_ = std::max(topOutset_, W(c.topOutset_ - mt));
        rightOutset_ = std::max(rightOutset_, W(c.rightOutset_ - mr));
        bottomOutset_ = std::max(bottomOutset_, W(c.bottomOutset_ - mb));
        widest = std::max(widest, c.width_);
        tallest = std::max(tallest, c.height_);
    }
    width_ = std::max(width_, W(ml + widest + mr));
    height_ = CapHeight(std::max(height_, W(mt + tallest + mb)));
}

// ---- Layout pass

void KalvexCViewProxy::HandleLayout()
{
    if (!children_->empty())
        Layout();
    // Must follow Layout, which assigns positions afresh and would overwrite the shift. Siblings
    // do not move to make room.
    Offset();
    // Placement may have changed a child's width, height and label width, so the child can lay out
    // its own children only now.
    for (AViewProxy& child : *children_)
        child->HandleLayout();
}

void KalvexCViewProxy::Layout()
{
    // LayoutRow reads the first child without a check, so an empty list has to stop here.
    if (children_->empty())
        return;
    switch (placement_) {
    case kPlaceOffscreen:
        LayoutOffscreen();
        break;
    case kPlaceRow:
        LayoutRow();
        break;
    default:
        LayoutColumn();
        break;
    }
}

void KalvexCViewProxy::Offset()
{
    for (AViewProxy& child : *children_) {
        child->left_ = W(L(child->left_) + child->leftOffset_);
        child->top_ = W(L(child->top_) + child->topOffset_);
    }
}

// Handles the horizontal axis for one child of a column. withLabels tells that the column has a
// shared label width; since labelWidth_ includes the left margin, labels - ml is the label width
// counted from the child's own edge.
void KalvexCViewProxy::LayoutChildWidth(KalvexCViewProxy& c, bool withLabels)
{
    const L ml = marginLeft_, mr = marginRight_;
    const L labels = labelWidth_;
    switch (c.horizontal_ ? c.horizontal_ : kAlignNear) {
    case kAlignFill:
        c.width_ = W(width_ - ml - mr);
        if (withLabels)
            c.labelWidth_ = W(labels - ml);
        c.left_ = W(ml + leftOutset_);
        break;
    // Both centre the child in the full width, without regard to the margins: a child of 40 in a
    // width of 100 lands at 30 plus the left outset.
    case kAlignCenter:
    case kAlignProportional:
        c.left_ = W(W(L(width_) - c.width_) / 2 + L(leftOutset_));
        break;
    case kAlignNear:
        if (withLabels && c.hasLabel_) {
            // The child grows by as much as its label does, so the part after the label keeps its
            // width. With labels 50 and margin 10, a child of width 100 and label 30 becomes 110
            // with label 40.
            c.width_ = W(c.width_ + (labels - ml) - c.labelWidth_);
            c.labelWidth_ = W(labels - ml);
        }
        c.left_ = W(ml + leftOutset_ + c.inset_);
        break;
    case kAlignFar:
        c.left_ = W(width_ - ml - leftOutset_ - c.width_);
        break;
    default:
        break;
    }
}

// Works in two directions: trailing far children are placed upwards from the bottom, the rest
// downwards from the top. Needs childHeightSum_ from CalculateColumn.
void KalvexCViewProxy::LayoutColumn()
{
    const L mt = marginTop_, mb = marginBottom_, s = spacing_;
    std::vector<KalvexCViewProxy*> kids;
    for (AViewProxy& child : *children_)
        kids.push_back(child.get());
    const L n = static_cast<L>(kids.size());

    L flexible = 0;
    // Unset, fill, centred and proportional children share the spare height. Unset belongs here
    // because it means centred on this axis.
    for (const KalvexCViewProxy* c : kids)
        if (c->vertical_ >= 0 && c->vertical_ <= kAlignProportional)
            ++flexible;
    int extra = 0;
    if (flexible > 0) {
        // If the children do not fit, free is negative and extra stays 0. Otherwise the division
        // drops the remainder: 10 free among 3 children gives 3 each and leaves 1 unused.
        const int free = W(height_ - mt - mb - (n - 1) * s - childHeightSum_);
        extra = free > 0 ? W(free / flexible) : 0;
    }

    // Far-aligned children at the end stack up from the bottom margin.
    std::size_t forward = 0;
    // The room already taken, counted from the bottom edge. With height 100, bottom margin 5,
    // spacing 2 and far children of 10 and 20, the last lands at 75, acc becomes 27 and the one
    // before it lands at 63.
    int acc = W(mb);
    for (std::size_t i = kids.size(); i-- > 0;) {
        KalvexCViewProxy& c = *kids[i];
        const int v = c.vertical_ ? c.vertical_ : kAlignCenter;
        // The first such child met from the end closes the trailing group; it and those before it
        // belong to the forward loop. If there is none, forward stays 0 and that loop does
        // nothing.
        if (v >= kAlignFill && v <= kAlignNear) {
            forward = i + 1;
            break;
        }
        if (v == kAlignFar)
            c.top_ = W(L(height_) - acc - c.height_);
        acc = W(acc + s + c.height_);
    }

    int y = W(L(topOutset_) + mt);
    const int d = W(L(height_) - extra - mt - topOutset_ - mb - bottomOutset_);
    for (std::size_t i = 0; i < forward; ++i) {
        KalvexCViewProxy& c = *kids[i];
        switch (c.vertical_ ? c.vertical_ : kAlignCenter) {
        case kAlignFill:
            // y advances by the capped height, so what a child with a maximum cannot use is not
            // given to the others. Height 50 with share 13 and maximum 55 becomes 55.
            c.height_ = c.CapHeight(W(L(c.height_) + extra));
            c.top_ = y;
            y = W(L(y) + c.height_ + s);
            break;
        case kAlignCenter:
            // Half of the share, rounded down, goes above the child, while y moves on by the whole
            // share: 13 puts 6 above and leaves 7 below.
            c.top_ = W(L(y) + extra / 2);
            y = W(L(y) + extra + c.height_ + s);
            break;
        case kAlignProportional: {
            // The farther down the child already is, the more of its share goes above it. Two
            // children of 20 in a height of 100 without margins, outsets or spacing have shares of
            // 30 and d is 70, so room is 50. The first has y 0 and stays at 0; the second has y 50
            // and moves to 80, flush with the bottom. The test on room also prevents a division by
            // zero.
            const int room = W(L(d) - c.height_);
            c.top_ = room > 0 ? Nearest(y + (double(y) - double(mt) - topOutset_) / room * extra) : y;
            y = W(L(y) + extra + c.height_ + s);
            break;
        }
        case kAlignNear:
        // A far child gets here only if a child of another kind follows it; it then simply takes
        // its turn like a near one.
        case kAlignFar:
            c.top_ = y;
            y = W(L(y) + c.height_ + s);
            break;
        default:
            y = W(L(y) + c.height_ + s);
            break;
        }
    }

    for (KalvexCViewProxy* c : kids)
        LayoutChildWidth(*c, hasLabel_);
}

// Places children across the row's height first and along its width afterwards. The width pass
// mirrors LayoutColumn, except that an unset horizontal alignment means near.
void KalvexCViewProxy::LayoutRow()
{
    const L ml = marginLeft_, mt = marginTop_, mr = marginRight_, mb = marginBottom_, s = spacing_;
    std::vector<KalvexCViewProxy*> kids;
    for (AViewProxy& child : *children_)
        kids.push_back(child.get());
    const L n = static_cast<L>(kids.size());

    const int x0 = W(ml + leftOutset_);
    KalvexCViewProxy& first = *kids.front();
    // A column may have widened the row's label since CalculateRow, and the first child takes up
    // the difference. With labelWidth_ 60 and x0 10 the label becomes 50; a child of width 90 with
    // label 35 grows by 15 to 105.
    if (labelWidth_ > 0 && first.horizontal_ != kAlignCenter && first.hasLabel_) {
        const int labels = W(L(labelWidth_) - x0);
        const int grown = W(L(labels) - first.labelWidth_);
        first.width_ = W(L(first.width_) + grown);
        first.labelWidth_ = labels;
        // The sum has to grow with the child, or the free width below would be counted too large.
        childWidthSum_ = W(L(childWidthSum_) + grown);
    }

    L flexible = 0;
    // Unset is not counted here, unlike in LayoutColumn, because it means near along a row.
    for (const KalvexCViewProxy* c : kids)
        if (c->horizontal_ >= kAlignFill && c->horizontal_ <= kAlignProportional)
            ++flexible;
    int extra = 0;
    if (flexible > 0) {
        const int free = W(width_ - ml - mr - (n - 1) * s - childWidthSum_);
        extra = free > 0 ? W(free / flexible) : 0;
    }

    for (KalvexCViewProxy* child : kids) {
        KalvexCViewProxy& c = *child;
        // A child with a smaller top inset starts lower so that the inset lines meet: with 16 for
        // the row and 10 for the child it moves down by 6.
        const int top = W(L(topInset_) - c.topInset_ + mt + topOutset_);
        const int bottom = W(height_ - mb + topOutset_);
        switch (c.vertical_ ? c.vertical_ : kAlignCenter) {
        case kAlignFill:
            c.top_ = top;
            c.height_ = c.CapHeight(W(L(bottom) - top));
            break;
        case kAlignCenter:
            // Centred between its own aligned top and the bottom margin, not in the whole height
            // of the row.
            c.top_ = W(top + L(W(L(bottom) - top - c.height_)) / 2);
            break;
        case kAlignNear:
            c.top_ = top;
            break;
        case kAlignFar:
            c.top_ = W(L(bottom) - c.height_);
            break;
        default:
            break;
        }
    }

    // Right-aligned children at the end stack up from the right margin.
    std::size_t forward = 0;
    // Same scheme as the trailing group in LayoutColumn, measured from the right edge.
    int acc = W(mr);
    for (std::size_t i = kids.size(); i-- > 0;) {
        KalvexCViewProxy& c = *kids[i];
        const int h = c.horizontal_ ? c.horizontal_ : kAlignNear;
        if (h >= kAlignFill && h <= kAlignNear) {
            forward = i + 1;
            break;
        }
        if (h == kAlignFar)
            c.left_ = W(L(width_) - acc - c.width_);
        acc = W(acc + s + c.width_);
    }

    int x = x0;
    const int d = W(L(width_) - extra - ml - leftOutset_ - mr - rightOutset_);
    for (std::size_t i = 0; i < forward; ++i) {
        KalvexCViewProxy& c = *kids[i];
        switch (c.horizontal_ ? c.horizontal_ : kAlignNear) {
        case kAlignFill:
            // Takes its whole share, since widths have no maximum.
            c.width_ = W(L(c.width_) + extra);
            c.left_ = x;
            x = W(L(x) + c.width_ + s);
            break;
        case kAlignCenter:
            c.left_ = W(L(x) + extra / 2);
            x = W(L(x) + extra + c.width_ + s);
            break;
        case kAlignProportional: {
            // Same rule as in LayoutColumn: the share placed before the child grows with the
            // distance already covered, and a room of 0 or less leaves it at x.
            const int room = W(L(d) - c.width_);
            c.left_ = room > 0 ? Nearest(x + (double(x) - double(ml) - leftOutset_) / room * extra) : x;
            x = W(L(x) + extra + c.width_ + s);
            break;
        }
        case kAlignNear:
        case kAlignFar:
            c.left_ = x;
            x = W(L(x) + c.width_ + s);
            break;
        default:
            x = W(L(x) + c.width_ + s);
            break;
        }
    }
}

void KalvexCViewProxy::LayoutOffscreen()
{
    const L ml = marginLeft_, mt = marginTop_, mr = marginRight_, mb = marginBottom_;
    for (AViewProxy& child : *children_) {
        KalvexCViewProxy& c = *child;
        // Every child starts at the same top and gets the full inner height, limited by its own
        // maximum. The vertical alignment is not consulted.
        c.top_ = W(topOutset_ + mt);
        c.height_ = c.CapHeight(W(height_ - mt - mb));
        switch (c.horizontal_ ? c.horizontal_ : kAlignNear) {
        case kAlignFill:
            c.width_ = W(width_ - ml - mr);
            c.left_ = W(ml + leftOutset_);
            break;
        case kAlignCenter:
        case kAlignProportional:
            c.left_ = W(W(L(width_) - c.width_) / 2 + L(leftOutset_));
            break;
        case kAlignNear:
            c.left_ = W(leftOutset_ + ml + c.inset_);
            break;
        case kAlignFar:
            c.left_ = W(width_ - ml - leftOutset_ - c.width_);
            break;
        default:
            break;
        }
    }
}

// ---- Create pass

private_token* KalvexCViewProxy::Create(CGenerator* generator, private_token* parentToken)
{
    // The final geometry goes back into the scope, because the generator is handed the scope and
    // not this object. The inset, spacing and margins are not in this table.
    const struct {
        const char* name;
        int value;
    } metrics[] = {{"height", height_},
                   {"width", width_},
                   {"top", top_},
                   {"left", left_},
                   {"max_height", maxHeight_},
                   {"outset", outset_},
                   {"top_outset", topOutset_},
                   {"left_outset", leftOutset_},
                   {"bottom_outset", bottomOutset_},
                   {"right_outset", rightOutset_},
                   {"label_width", labelWidth_}};
    for (const auto& m : metrics)
        scope_->SetVariable(m.name, m.value);
    return generator->Create(className_.c_str(), scope_.get(), parentToken);
}

private_token* KalvexCViewProxy::HandleCreate(CGenerator* generator, private_token* parentToken)
{
    // The view has to exist before its children, which receive it as their parent token. They
    // follow in list order, so a reversed list is created reversed.
    private_token* view = Create(generator, parentToken);
    for (AViewProxy& child : *children_)
        child->HandleCreate(generator, view);
    return view;
}

// Entry point for a whole tree. The proxy is treated as the root: its view is created with a null
// parent token, and these passes compute no left or top for it.
private_token* KalvexCViewProxy::MakeView(CGenerator* generator, KalvexCViewProxy& proxy)
{
    proxy.HandleCalculate();
    proxy.HandleLayout();
    return proxy.HandleCreate(generator, nullptr);
}

} // namespace Kalvex
