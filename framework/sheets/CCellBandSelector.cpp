#include "framework/sheets/CCellBandSelector.h"

#include <algorithm>

#include "framework/drawing/CSystemPort.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

bool IsEmptyRect(const CRectL& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

CRectL Truncated(const CRectD& r)
{
    return CRectL(int(r.left), int(r.top), int(r.right), int(r.bottom));
}

CRectL ClampInto(const CRectL& r, const CRectL& b)
{
    return CRectL(
        std::clamp(r.left, b.left, std::max(b.left, b.right)), std::clamp(r.top, b.top, std::max(b.top, b.bottom)),
        std::clamp(r.right, b.left, std::max(b.left, b.right)), std::clamp(r.bottom, b.top, std::max(b.top, b.bottom)));
}

bool Same(const CSelectionFlags& a, const CSelectionFlags& b)
{
    if (a.Count() != b.Count())
        return false;
    for (std::uint64_t i = 0; i < a.Count(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

void Copy(const CSelectionFlags& from, CSelectionFlags& to)
{
    to.Clear();
    to.SetCountFilled(from.Count(), false);
    for (std::uint64_t i = 0; i < from.Count(); ++i)
        to[i] = from[i];
}

} // namespace

CCellBandSelector::CCellBandSelector(CCellSheet& sheet, CFlags<unsigned int> options)
    : CTracker(sheet, options), sheet_(&sheet)
{}

CCellBandSelector::CCellBandSelector(CCellSheet& sheet, CFlags<unsigned int> options, const CPointL& autoScrollMin)
    : CTracker(sheet, options, autoScrollMin), sheet_(&sheet)
{}

CRectL CCellBandSelector::LocalBand() const
{
    CRectD b = band_;
    sheet_->NormalToLocal(b);
    return Truncated(b);
}

void CCellBandSelector::DrawView(const CViewState& s)
{
    sheet_->DrawView(s);
    DrawBand(s, LocalBand());
}

void CCellBandSelector::DrawBand(const CViewState& s, const CRectL& band)
{
    CRectL b = s.GetDrawArea().GetBounds();
    b = CRectL(b.left - 32, b.top - 32, b.right + 32, b.bottom + 32);
    const CRectL r = ClampInto(band, b);
    if (!IsEmptyRect(r))
        RenderBand(r, s.GetDrawArea());
}

void CCellBandSelector::RenderBand(const CRectL& band, const CRegion& area)
{
    sheet_->RenderBandSelection(band, area);
}

void CCellBandSelector::SelectArea(const CRectD& band, CSelectionFlags& flags)
{
    CRectD local = band;
    sheet_->NormalToLocal(local);
    CRectL range;
    if (!sheet_->DrawRectToCellRange(Truncated(local), range))
        return;
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column) {
            const int index = sheet_->CellToIndex(CPointL(column, row));
            // Never past the last cell, however big the band.
            if (index >= 0 && std::uint64_t(index) < flags.Count())
                flags[std::uint64_t(index)] = true;
        }
}

bool CCellBandSelector::TrackBegin()
{
    sheet_->GetSelection(starting_);
    const CKeyboardMod& mods = GetStartClick().GetModifiers();
    if (mods.Shift() || mods.Command())
        Copy(starting_, base_);
    else {
        base_.Clear();
        base_.SetCountFilled(starting_.Count(), false);
    }
    const CPointD a = GetStartClick().GetPosition();
    band_ = CRectD(a.h, a.v, a.h + 1, a.v + 1);
    sheet_->LocalToNormal(band_);
    Copy(base_, current_);
    SelectArea(band_, current_);
    sheet_->SelectionChanged(6, true);
    sheet_->SetSelection(current_, 7, true);
    return true;
}

void CCellBandSelector::PaintArea(const CRectL& r, bool setOrigin)
{
    CSystemPort* port = sheet_->GetPort();
    if (!port || IsEmptyRect(r))
        return;
    CRegion area;
    if (!CRegion::IntersectF(GetClip(), CRegion(r), area))
        return;
    CPointL origin;
    CRegion clip;
    port->GetOriginAndClip(origin, clip);
    port->SetOriginAndClip(setOrigin ? GetOrigin() : origin, area);
    sheet_->PaintView(CViewState(*port, area));
    port->SetOriginAndClip(origin, clip);
}

bool CCellBandSelector::TrackChange(bool, bool)
{
    const CRectL old = LocalBand();
    const CPointD a = GetStartClick().GetPosition(), m = GetCurrentState().GetPosition();
    CRectD now(std::min(a.h, m.h), std::min(a.v, m.v), std::max(a.h, m.h) + 1, std::max(a.v, m.v) + 1);
    const CRectL changed = Truncated(now);
    band_ = now;
    sheet_->LocalToNormal(band_);
    if (changed != old) {
        CRectL area = changed;
        if (!IsEmptyRect(old))
            area = IsEmptyRect(changed)
                ? old
                : CRectL(std::min(old.left, changed.left), std::min(old.top, changed.top),
                         std::max(old.right, changed.right), std::max(old.bottom, changed.bottom));
        PaintArea(ClampInto(area, GetClip().GetBounds()), true);
    }
    Copy(base_, current_);
    SelectArea(band_, current_);
    sheet_->SetSelection(current_, 7, true);
    return true;
}

void CCellBandSelector::TrackEnd(bool)
{
    CRectL r = Truncated(band_);
    band_ = CRectD();
    sheet_->NormalToLocal(r);
    PaintArea(ClampInto(r, GetClip().GetBounds()), false);
    sheet_->SelectionChanged(8, false);
    if (!Same(current_, starting_))
        sheet_->SelectionChanged(2, false);
}

} // namespace Kalvex
