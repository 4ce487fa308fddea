#pragma once
// The column of tab docks inside one tab enclosure. In an enclosure that snaps, the
// docks keep their heights and the enclosure follows the column; otherwise the
// enclosure's height is shared among the docks by remembered proportions inside
// each dock's limits. The bar tracker trades height between the docks above and
// below a dragged drag bar.
#include <vector>

#include "framework/sheets/CTabDock.h"
#include "framework/ui/CTracker.h"

namespace Kalvex {

class CTabEnclosure;
class CTabHub;

class CTabStack : public CPane {
public:
    enum : unsigned int { kNoPanelResizes = 1 };

    CTabStack(CTabEnclosure& enclosure, const CRectL& bounds, CFlags<unsigned int> options, unsigned int index);
    ~CTabStack() override;

    virtual unsigned int DockCount() const { return static_cast<unsigned int>(docks_.size()); }
    virtual CTabDock* GetDock(unsigned int i) const { return docks_[i]; }
    virtual CTabDock* InsertDock(unsigned int index);
    virtual CTabDock* AppendDock() { return InsertDock(DockCount()); }
    virtual CTabDock* PrependDock() { return InsertDock(0); }
    virtual void RemoveDock(unsigned int index);
    virtual bool GetSizeInfo(CPointL& size, CPointL& minimum, CPointL& maximum) const;
    virtual bool SizeableAboveBar(unsigned int bar) const;
    virtual bool SizeableBelowBar(unsigned int bar) const;
    virtual int GetCommonWidth() const;
    virtual void RecordDockProportions();
    virtual bool RecordPanelResizes() const { return !flags_.IsSet(kNoPanelResizes); }
    virtual void SetRecordPanelResizes(bool on) { flags_.Set(kNoPanelResizes, !on); }
    virtual void SnapDocks();
    virtual void ArrangeDocks();
    virtual void SetFreeBindings();
    virtual void SetSizeBindings(unsigned int dock);
    virtual void SetDefaultBindings();
    virtual CTabDock* MakeDock(unsigned int index);

    void DestructPane() override;

    CTabHub* GetHub() const { return hub_; }
    CTabEnclosure* GetEnclosure() const { return enclosure_; }
    unsigned int EnclosureIndex() const { return enclosureIndex_; }
    // Whether the dock takes height: expanded, with a selected tab whose panel's
    // maximum height is above its minimum.
    static bool IsVerticallySizeable(const CTabDock& dock);

private:
    void DeleteDocks();
    bool SizeableIn(unsigned int first, unsigned int last) const;

    CTabHub* hub_ = nullptr;
    CTabEnclosure* enclosure_ = nullptr;
    CFlags<unsigned int> flags_;
    unsigned int enclosureIndex_ = 0;
    std::vector<CTabDock*> docks_;
};

class CTabBarTracker : public CTracker {
public:
    struct Record {
        int current, previous, start, minimum, maximum;
    };

    CTabBarTracker(CTabDock& dock, bool bounded);

    bool TrackBegin() override;
    bool TrackChange(bool moved, bool scrolled) override;
    void TrackEnd(bool cancelled) override;

    const std::vector<Record>& Records() const { return records_; }
    // The move by delta from the start, applied to the records.
    void ApplyDelta(int delta);

private:
    CTabStack* stack_ = nullptr;
    CTabDock* dock_ = nullptr;
    std::vector<Record> records_;
    int lastDelta_ = 0;
    bool bounded_ = false;
    bool belowSizeable_ = false;
};

} // namespace Kalvex
