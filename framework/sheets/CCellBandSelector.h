#pragma once
// Selects the cells of a cell sheet by dragging a band over them. The band is drawn
// as a one-unit black frame while the mouse moves and the selection follows it at
// once, adding to the selection of the mouse-down when Shift or Command was held.
// The owner hears 6 when the band begins, 7 for each change, 8 at the end and a
// final 2 when the selection differs from the one at the start.
#include "framework/sheets/CCellSheet.h"
#include "framework/ui/CTracker.h"

namespace Kalvex {

class CCellBandSelector : public CTracker {
public:
    CCellBandSelector(CCellSheet& sheet, CFlags<unsigned int> options);
    CCellBandSelector(CCellSheet& sheet, CFlags<unsigned int> options, const CPointL& autoScrollMin);

    void DrawView(const CViewState& s) override;
    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    void TrackEnd(bool cancelled) override;

    virtual void DrawBand(const CViewState& s, const CRectL& band);
    virtual void SelectArea(const CRectD& band, CSelectionFlags& flags);
    virtual void RenderBand(const CRectL& band, const CRegion& area);

    // In the sheet's normal coordinates, so that it stays on its cells as the sheet scrolls.
    const CRectD& GetBand() const { return band_; }
    const CSelectionFlags& GetStartingSelection() const { return starting_; }
    const CSelectionFlags& GetCurrentSelection() const { return current_; }

private:
    CRectL LocalBand() const;
    // Paints the part of the drawing region within r at once.
    void PaintArea(const CRectL& r, bool setOrigin);

    CCellSheet* sheet_;
    CSelectionFlags starting_;
    CSelectionFlags base_;
    CSelectionFlags current_;
    CRectD band_;
};

} // namespace Kalvex
