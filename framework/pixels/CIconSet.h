#pragma once
// The picture of a drawn button in its six states, loaded as a whole from one id,
// one name or one file; states without resources of their own are derived from the
// others (the inactive one by dimming the normal icon). Copies share one record.
#include "framework/pixels/CIcon.h"

namespace Kalvex {

enum EButtonState : int {
    kButtonState_Normal = 0,
    kButtonState_Pressed = 1,
    kButtonState_Rollover = 2,
    kButtonState_Inactive = 3,
    kButtonState_Disabled = 4,
    kButtonState_Disactive = 5,
};

class CIconSetData {
public:
    CIconSetData() = default;
    CIconSetData(const CIconSetData& other);
    CIconSetData& operator=(const CIconSetData&) = delete;
    ~CIconSetData();

    unsigned int refCount = 1;
    CIcon normal;
    CIcon pressed;
    CIcon rollover;
    CIcon inactive;
    CIcon disabled;
    CIcon disactive;
};

class CIconSet {
public:
    CIconSet();
    explicit CIconSet(int id);
    explicit CIconSet(const char* name);
    explicit CIconSet(const CFile& file);
    explicit CIconSet(const CString& path);
    CIconSet(const CIconSet& other);
    CIconSet& operator=(const CIconSet& other);
    ~CIconSet();

    CIcon Normal() const { return data_->normal; }
    CIcon Pressed() const { return data_->pressed; }
    CIcon Rollover() const { return data_->rollover; }
    CIcon Inactive() const { return data_->inactive; }
    CIcon Disabled() const { return data_->disabled; }
    CIcon Disactive() const { return data_->disactive; }
    // Pressed and rollover count only for an able control in an active window.
    CIcon State(bool able, bool active, bool pressed, bool rollover) const;
    CIcon ButtonState(EButtonState state) const;
    int Width() const { return data_->normal.Width(); }
    int Height() const { return data_->normal.Height(); }
    CPointL Size() const { return data_->normal.Size(); }
    CRectL Bounds() const { return data_->normal.Bounds(); }

    void SetID(int id);
    void SetName(const char* name);
    void SetFile(const CFile& file, ResourceIconResolution r);
    void SetPath(const CString& path, ResourceIconResolution r);
    void SetFromID(int id);
    void SetFromName(const char* name);
    void SetFromFile(const CFile& file, ResourceIconResolution r);
    void SetFromPath(const CString& path, ResourceIconResolution r);
    void SetIcons(CIcon normal, CIcon pressed, CIcon rollover, CIcon inactive, CIcon disabled, CIcon disactive);
    void Clear() { ClearData(); }

    void ClearData();
    void CloneData();
    void DisposeData();
    void ReplaceData(CIconSetData* d);
    static void ReleaseData(CIconSetData* d);
    const CIconSetData* Data() const { return data_; }

private:
    void LoadStates(bool byName, int id, const char* name);
    void DeriveFromNormal();
    void LoadFailed();

    CIconSetData* data_;
};

} // namespace Kalvex
