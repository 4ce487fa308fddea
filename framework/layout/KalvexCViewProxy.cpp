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

int Nearest(double value)
{
    const double rounded = std::round(value);
    if (!(rounded >= double(INT_MIN)))
        return INT_MIN;
    if (rounded > double(INT_MAX))
        return INT_MAX;
    return static_cast<int>(rounded);
}

const char* const kInheritedBools[] = {"alwaysL2R", "reverse"};
const char* const kInheritedInts[] = {
    "width",          "height",       "max_height",    "inset",         "top_inset",
    "outset",         "top_outset",   "left_outset",   "bottom_outset", "right_outset",
    "horizontal",     "vertical",     "spacing",       "placement",     "child_horizontal",
    "child_vertical", "margin",       "margin_width",  "margin_height", "margin_top",
    "margin_left",    "margin_right", "margin_bottom", "left_offset",   "top_offset"};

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

AViewProxy KalvexCViewProxy::Make(CGenerator* generator, const char* className, const CExpressionScope* parameterScope,
                                  KalvexCViewProxy* parent, int inheritedHorizontal, int inheritedVertical,
                                  bool offscreen)
{
    AViewProxy proxy(new KalvexCViewProxy);
    proxy->InitViewProxy(generator, className, parameterScope, parent, inheritedHorizontal, inheritedVertical,
                         offscreen);
    return proxy;
}

void KalvexCViewProxy::InitViewProxy(CGenerator* generator, const char* className,
                                     const CExpressionScope* parameterScope, KalvexCViewProxy* parent,
                                     int inheritedHorizontal, int inheritedVertical, bool offscreen)
{
    fParent = parent;
    fInheritedHorizontal = inheritedHorizontal;
    fInheritedVertical = inheritedVertical;
    fOffscreen = offscreen;
    fChildren = std::make_unique<AViewProxyList>();
    fClassName = className;
    fScope = std::make_unique<CExpressionScope>(nullptr, nullptr, generator->GetStringScope(), nullptr);
    CopyViewProxyVariables(parameterScope);
    if (inheritedHorizontal != 0 && !fScope->DefinedVariable("horizontal"))
        fScope->SetVariable("horizontal", inheritedHorizontal);
    if (inheritedVertical != 0 && !fScope->DefinedVariable("vertical"))
        fScope->SetVariable("vertical", inheritedVertical);
    generator->Calculate(fClassName.c_str(), parameterScope, fScope.get());
    UpdateToScope(parameterScope);
}

void KalvexCViewProxy::CopyViewProxyVariables(const CExpressionScope* parameterScope)
{
    for (const char* name : kInheritedBools)
        ScopeCopyBool(fScope.get(), parameterScope, name);
    for (const char* name : kInheritedInts)
        ScopeCopyInt(fScope.get(), parameterScope, name);
}

void KalvexCViewProxy::UpdateToScope(const CExpressionScope* parameterScope)
{
    const CExpressionScope* s = fScope.get();
    ReadBool(s, "alwaysL2R", fAlwaysL2R);
    ReadInt(s, "width", fWidth);
    ReadInt(s, "height", fHeight);
    ReadInt(s, "max_height", fMaxHeight);
    ReadInt(s, "inset", fInset);
    ReadInt(s, "outset", fOutset);
    fLeftOutset = fTopOutset = fRightOutset = fBottomOutset = fOutset;
    ReadInt(s, "top_inset", fTopInset);
    ReadInt(s, "top_outset", fTopOutset);
    ReadInt(s, "left_outset", fLeftOutset);
    ReadInt(s, "bottom_outset", fBottomOutset);
    ReadInt(s, "right_outset", fRightOutset);
    ReadInt(s, "horizontal", fHorizontal);
    ReadInt(s, "vertical", fVertical);

    if (!ReadInt(s, "spacing", fSpacing) && !(parameterScope && ReadInt(parameterScope, "gSpace", fSpacing)))
        fSpacing = 0;

    ReadBool(s, "reverse", fReverse);
    ReadInt(s, "placement", fPlacement);
    if (fPlacement == kPlaceOffscreen)
        fChildHorizontal = kAlignFill;
    ReadInt(s, "child_horizontal", fChildHorizontal);
    ReadInt(s, "child_vertical", fChildVertical);

    const int margin = ScopeInt(s, "margin", 0);
    const int marginWidth = ScopeInt(s, "margin_width", margin);
    const int marginHeight = ScopeInt(s, "margin_height", margin);
    fMarginLeft = ScopeInt(s, "margin_left", marginWidth);
    fMarginRight = ScopeInt(s, "margin_right", marginWidth);
    fMarginTop = ScopeInt(s, "margin_top", marginHeight);
    fMarginBottom = ScopeInt(s, "margin_bottom", marginHeight);

    ReadInt(s, "left_offset", fLeftOffset);
    ReadInt(s, "top_offset", fTopOffset);
    fHasLabel = ReadInt(s, "label_width", fLabelWidth);
}

int KalvexCViewProxy::CapHeight(long value) const
{
    return fMaxHeight > 0 && fMaxHeight < value ? fMaxHeight : W(value);
}

// ---- Calculate pass

void KalvexCViewProxy::HandleCalculate()
{
    for (AViewProxy& child : *fChildren)
        child->HandleCalculate();
    Calculate();
}

void KalvexCViewProxy::Calculate()
{
    if (fChildren->empty())
        return;
    if (fChildren->size() >= 2 && fReverse)
        fChildren->reverse();
    switch (fPlacement) {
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

void KalvexCViewProxy::CalculateColumn()
{
    const L ml = fMarginLeft, mt = fMarginTop, mr = fMarginRight, mb = fMarginBottom, s = fSpacing;
    const L n = static_cast<L>(fChildren->size());
    fTopOutset = std::max(fTopOutset, W(fChildren->front()->fTopOutset - mt));
    fBottomOutset = std::max(fBottomOutset, W(fChildren->back()->fBottomOutset - mb));
    int labelMax = 0, restMax = 0, plainMax = 0, heightSum = 0;
    for (const AViewProxy& child : *fChildren) {
        const KalvexCViewProxy& c = *child;
        fLeftOutset = std::max(fLeftOutset, W(c.fLeftOutset - ml));
        fRightOutset = std::max(fRightOutset, W(c.fRightOutset - mr));
        const int h = c.fHorizontal ? c.fHorizontal : kAlignNear;
        const bool near = h == kAlignFill || h == kAlignNear;
        if (near && c.fHasLabel) {
            fHasLabel = true;
            labelMax = std::max(labelMax, c.fLabelWidth);
            restMax = std::max(restMax, W(L(c.fWidth) - c.fLabelWidth));
        } else if (near) {
            plainMax = std::max(plainMax, W(L(c.fInset) + c.fWidth));
        } else {
            plainMax = std::max(plainMax, c.fWidth);
        }
        heightSum = W(L(heightSum) + c.fHeight);
    }
    fChildHeightSum = heightSum;
    if (fHasLabel)
        fLabelWidth = std::max(fLabelWidth, W(labelMax + ml));
    const int content = std::max(plainMax, W(L(labelMax) + restMax));
    if (n >= 2)
        heightSum = W(heightSum + (n - 1) * s);
    fWidth = std::max(fWidth, W(content + ml + mr));
    fHeight = CapHeight(std::max(fHeight, W(heightSum + mt + mb)));
}

void KalvexCViewProxy::CalculateRow()
{
    const L ml = fMarginLeft, mt = fMarginTop, mr = fMarginRight, mb = fMarginBottom, s = fSpacing;
    const L n = static_cast<L>(fChildren->size());
    const KalvexCViewProxy& first = *fChildren->front();
    const KalvexCViewProxy& last = *fChildren->back();
    fLeftOutset = std::max(fLeftOutset, W(std::max(0, W(first.fLeftOutset - ml)) - L(fLeftOutset)));
    fRightOutset = std::max(fRightOutset, W(std::max(0, W(last.fRightOutset - mr)) - L(fRightOutset)));
    if (first.fHorizontal != kAlignCenter && first.fHasLabel) {
        fHasLabel = true;
        fLabelWidth = W(first.fLabelWidth + ml + fLeftOutset);
    }
    int below = 0, widthSum = 0;
    for (const AViewProxy& child : *fChildren) {
        const KalvexCViewProxy& c = *child;
        fTopInset = std::max(fTopInset, c.fTopInset);
        below = std::max(below, W(L(c.fHeight) - c.fTopInset));
        fTopOutset = std::max(fTopOutset, W(c.fTopOutset - mt));
        fBottomOutset = std::max(fBottomOutset, W(c.fBottomOutset - mb));
        widthSum = W(L(widthSum) + c.fWidth);
    }
    fChildWidthSum = widthSum;
    if (n >= 2)
        widthSum = W(widthSum + (n - 1) * s);
    fWidth = std::max(fWidth, W(widthSum + ml + mr));
    fHeight = CapHeight(std::max(fHeight, W(L(below) + fTopInset + mt + mb)));
}

void KalvexCViewProxy::CalculateOffscreen()
{
    const L ml = fMarginLeft, mt = fMarginTop, mr = fMarginRight, mb = fMarginBottom;
    int widest = 0, tallest = 0;
    for (const AViewProxy& child : *fChildren) {
        const KalvexCViewProxy& c = *child;
        fLeftOutset = std::max(fLeftOutset, W(c.fLeftOutset - ml));
        fTopOutset = std::max(fTopOutset, W(c.fTopOutset - mt));
        fRightOutset = std::max(fRightOutset, W(c.fRightOutset - mr));
        fBottomOutset = std::max(fBottomOutset, W(c.fBottomOutset - mb));
        widest = std::max(widest, c.fWidth);
        tallest = std::max(tallest, c.fHeight);
    }
    fWidth = std::max(fWidth, W(ml + widest + mr));
    fHeight = CapHeight(std::max(fHeight, W(mt + tallest + mb)));
}

// ---- Layout pass

void KalvexCViewProxy::HandleLayout()
{
    if (!fChildren->empty())
        Layout();
    Offset();
    for (AViewProxy& child : *fChildren)
        child->HandleLayout();
}

void KalvexCViewProxy::Layout()
{
    if (fChildren->empty())
        return;
    switch (fPlacement) {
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
    for (AViewProxy& child : *fChildren) {
        child->fLeft = W(L(child->fLeft) + child->fLeftOffset);
        child->fTop = W(L(child->fTop) + child->fTopOffset);
    }
}

void KalvexCViewProxy::LayoutChildWidth(KalvexCViewProxy& c, bool withLabels)
{
    const L ml = fMarginLeft, mr = fMarginRight;
    const L labels = fLabelWidth;
    switch (c.fHorizontal ? c.fHorizontal : kAlignNear) {
    case kAlignFill:
        c.fWidth = W(fWidth - ml - mr);
        if (withLabels)
            c.fLabelWidth = W(labels - ml);
        c.fLeft = W(ml + fLeftOutset);
        break;
    case kAlignCenter:
    case kAlignProportional:
        c.fLeft = W(W(L(fWidth) - c.fWidth) / 2 + L(fLeftOutset));
        break;
    case kAlignNear:
        if (withLabels && c.fHasLabel) {
            c.fWidth = W(c.fWidth + (labels - ml) - c.fLabelWidth);
            c.fLabelWidth = W(labels - ml);
        }
        c.fLeft = W(ml + fLeftOutset + c.fInset);
        break;
    case kAlignFar:
        c.fLeft = W(fWidth - ml - fLeftOutset - c.fWidth);
        break;
    default:
        break;
    }
}

void KalvexCViewProxy::LayoutColumn()
{
    const L mt = fMarginTop, mb = fMarginBottom, s = fSpacing;
    std::vector<KalvexCViewProxy*> kids;
    for (AViewProxy& child : *fChildren)
        kids.push_back(child.get());
    const L n = static_cast<L>(kids.size());

    L flexible = 0;
    for (const KalvexCViewProxy* c : kids)
        if (c->fVertical >= 0 && c->fVertical <= kAlignProportional)
            ++flexible;
    int extra = 0;
    if (flexible > 0) {
        const int free = W(fHeight - mt - mb - (n - 1) * s - fChildHeightSum);
        extra = free > 0 ? W(free / flexible) : 0;
    }

    // Far-aligned children at the end stack up from the bottom margin.
    std::size_t forward = 0;
    int acc = W(mb);
    for (std::size_t i = kids.size(); i-- > 0;) {
        KalvexCViewProxy& c = *kids[i];
        const int v = c.fVertical ? c.fVertical : kAlignCenter;
        if (v >= kAlignFill && v <= kAlignNear) {
            forward = i + 1;
            break;
        }
        if (v == kAlignFar)
            c.fTop = W(L(fHeight) - acc - c.fHeight);
        acc = W(acc + s + c.fHeight);
    }

    int y = W(L(fTopOutset) + mt);
    const int d = W(L(fHeight) - extra - mt - fTopOutset - mb - fBottomOutset);
    for (std::size_t i = 0; i < forward; ++i) {
        KalvexCViewProxy& c = *kids[i];
        switch (c.fVertical ? c.fVertical : kAlignCenter) {
        case kAlignFill:
            c.fHeight = c.CapHeight(W(L(c.fHeight) + extra));
            c.fTop = y;
            y = W(L(y) + c.fHeight + s);
            break;
        case kAlignCenter:
            c.fTop = W(L(y) + extra / 2);
            y = W(L(y) + extra + c.fHeight + s);
            break;
        case kAlignProportional: {
            const int room = W(L(d) - c.fHeight);
            c.fTop = room > 0 ? Nearest(y + (double(y) - double(mt) - fTopOutset) / room * extra) : y;
            y = W(L(y) + extra + c.fHeight + s);
            break;
        }
        case kAlignNear:
        case kAlignFar:
            c.fTop = y;
            y = W(L(y) + c.fHeight + s);
            break;
        default:
            y = W(L(y) + c.fHeight + s);
            break;
        }
    }

    for (KalvexCViewProxy* c : kids)
        LayoutChildWidth(*c, fHasLabel);
}

void KalvexCViewProxy::LayoutRow()
{
    const L ml = fMarginLeft, mt = fMarginTop, mr = fMarginRight, mb = fMarginBottom, s = fSpacing;
    std::vector<KalvexCViewProxy*> kids;
    for (AViewProxy& child : *fChildren)
        kids.push_back(child.get());
    const L n = static_cast<L>(kids.size());

    const int x0 = W(ml + fLeftOutset);
    KalvexCViewProxy& first = *kids.front();
    if (fLabelWidth > 0 && first.fHorizontal != kAlignCenter && first.fHasLabel) {
        const int labels = W(L(fLabelWidth) - x0);
        const int grown = W(L(labels) - first.fLabelWidth);
        first.fWidth = W(L(first.fWidth) + grown);
        first.fLabelWidth = labels;
        fChildWidthSum = W(L(fChildWidthSum) + grown);
    }

    L flexible = 0;
    for (const KalvexCViewProxy* c : kids)
        if (c->fHorizontal >= kAlignFill && c->fHorizontal <= kAlignProportional)
            ++flexible;
    int extra = 0;
    if (flexible > 0) {
        const int free = W(fWidth - ml - mr - (n - 1) * s - fChildWidthSum);
        extra = free > 0 ? W(free / flexible) : 0;
    }

    for (KalvexCViewProxy* child : kids) {
        KalvexCViewProxy& c = *child;
        const int top = W(L(fTopInset) - c.fTopInset + mt + fTopOutset);
        const int bottom = W(fHeight - mb + fTopOutset);
        switch (c.fVertical ? c.fVertical : kAlignCenter) {
        case kAlignFill:
            c.fTop = top;
            c.fHeight = c.CapHeight(W(L(bottom) - top));
            break;
        case kAlignCenter:
            c.fTop = W(top + L(W(L(bottom) - top - c.fHeight)) / 2);
            break;
        case kAlignNear:
            c.fTop = top;
            break;
        case kAlignFar:
            c.fTop = W(L(bottom) - c.fHeight);
            break;
        default:
            break;
        }
    }

    // Right-aligned children at the end stack up from the right margin.
    std::size_t forward = 0;
    int acc = W(mr);
    for (std::size_t i = kids.size(); i-- > 0;) {
        KalvexCViewProxy& c = *kids[i];
        const int h = c.fHorizontal ? c.fHorizontal : kAlignNear;
        if (h >= kAlignFill && h <= kAlignNear) {
            forward = i + 1;
            break;
        }
        if (h == kAlignFar)
            c.fLeft = W(L(fWidth) - acc - c.fWidth);
        acc = W(acc + s + c.fWidth);
    }

    int x = x0;
    const int d = W(L(fWidth) - extra - ml - fLeftOutset - mr - fRightOutset);
    for (std::size_t i = 0; i < forward; ++i) {
        KalvexCViewProxy& c = *kids[i];
        switch (c.fHorizontal ? c.fHorizontal : kAlignNear) {
        case kAlignFill:
            c.fWidth = W(L(c.fWidth) + extra);
            c.fLeft = x;
            x = W(L(x) + c.fWidth + s);
            break;
        case kAlignCenter:
            c.fLeft = W(L(x) + extra / 2);
            x = W(L(x) + extra + c.fWidth + s);
            break;
        case kAlignProportional: {
            const int room = W(L(d) - c.fWidth);
            c.fLeft = room > 0 ? Nearest(x + (double(x) - double(ml) - fLeftOutset) / room * extra) : x;
            x = W(L(x) + extra + c.fWidth + s);
            break;
        }
        case kAlignNear:
        case kAlignFar:
            c.fLeft = x;
            x = W(L(x) + c.fWidth + s);
            break;
        default:
            x = W(L(x) + c.fWidth + s);
            break;
        }
    }
}

void KalvexCViewProxy::LayoutOffscreen()
{
    const L ml = fMarginLeft, mt = fMarginTop, mr = fMarginRight, mb = fMarginBottom;
    for (AViewProxy& child : *fChildren) {
        KalvexCViewProxy& c = *child;
        c.fTop = W(fTopOutset + mt);
        c.fHeight = c.CapHeight(W(fHeight - mt - mb));
        switch (c.fHorizontal ? c.fHorizontal : kAlignNear) {
        case kAlignFill:
            c.fWidth = W(fWidth - ml - mr);
            c.fLeft = W(ml + fLeftOutset);
            break;
        case kAlignCenter:
        case kAlignProportional:
            c.fLeft = W(W(L(fWidth) - c.fWidth) / 2 + L(fLeftOutset));
            break;
        case kAlignNear:
            c.fLeft = W(fLeftOutset + ml + c.fInset);
            break;
        case kAlignFar:
            c.fLeft = W(fWidth - ml - fLeftOutset - c.fWidth);
            break;
        default:
            break;
        }
    }
}

// ---- Create pass

private_token* KalvexCViewProxy::Create(CGenerator* generator, private_token* parentToken)
{
    const struct {
        const char* name;
        int value;
    } metrics[] = {{"height", fHeight},
                   {"width", fWidth},
                   {"top", fTop},
                   {"left", fLeft},
                   {"max_height", fMaxHeight},
                   {"outset", fOutset},
                   {"top_outset", fTopOutset},
                   {"left_outset", fLeftOutset},
                   {"bottom_outset", fBottomOutset},
                   {"right_outset", fRightOutset},
                   {"label_width", fLabelWidth}};
    for (const auto& m : metrics)
        fScope->SetVariable(m.name, m.value);
    return generator->Create(fClassName.c_str(), fScope.get(), parentToken);
}

private_token* KalvexCViewProxy::HandleCreate(CGenerator* generator, private_token* parentToken)
{
    private_token* view = Create(generator, parentToken);
    for (AViewProxy& child : *fChildren)
        child->HandleCreate(generator, view);
    return view;
}

private_token* KalvexCViewProxy::MakeView(CGenerator* generator, KalvexCViewProxy& proxy)
{
    proxy.HandleCalculate();
    proxy.HandleLayout();
    return proxy.HandleCreate(generator, nullptr);
}

} // namespace Kalvex
