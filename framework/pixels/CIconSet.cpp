/*
 * Fills one reference-counted record with six icons and picks among them by control state. Loading
 * runs from the normal icon outward: pressed and rollover fall back on it, inactive on a dimmed
 * copy, disabled on inactive, and disactive on disabled. Sharing works on two levels, since sets
 * share the record and the icons in it share pixel maps. The public setters clear first, which
 * gives the set its own record for the loading steps to write into.
 */
#include "framework/pixels/CIconSet.h"

#include "framework/drawing/CProcessAppearance.h"

namespace Kalvex {

namespace {

// Packs four characters with the first in the top byte: "PICn" becomes 0x5049436E. Going through
// unsigned char keeps a negative char from spreading its sign into the higher bytes.
constexpr unsigned int Code(const char (&c)[5])
{
    return (unsigned(static_cast<unsigned char>(c[0])) << 24) | (unsigned(static_cast<unsigned char>(c[1])) << 16)
        | (unsigned(static_cast<unsigned char>(c[2])) << 8) | unsigned(static_cast<unsigned char>(c[3]));
}

// At this level an opaque alpha of 255 becomes 102.
constexpr double kInactiveLevel = 0.4;

} // namespace

// The icons are copied by sharing their maps, so this is cheap. The count is left out and starts
// at 1.
CIconSetData::CIconSetData(const CIconSetData& other)
    : normal(other.normal), pressed(other.pressed), rollover(other.rollover), inactive(other.inactive),
      disabled(other.disabled), disactive(other.disactive)
{}

// Members go in reverse order: disactive first, normal last.
CIconSetData::~CIconSetData() = default;

CIconSet::CIconSet() : data_(new CIconSetData) {}

// As the delegated constructor has completed, the destructor follows LoadFailed when this throws;
// it finds a null record and releases nothing.
CIconSet::CIconSet(int id) : CIconSet()
{
    try {
        SetFromID(id);
    } catch (...) {
        LoadFailed();
        throw;
    }
}

CIconSet::CIconSet(const char* name) : CIconSet()
{
    try {
        SetFromName(name);
    } catch (...) {
        LoadFailed();
        throw;
    }
}

// An unreadable file gives a set whose six icons have no map, not an exception from the load.
CIconSet::CIconSet(const CFile& file) : CIconSet()
{
    SetFromFile(file, kIconResolutionLow);
}

CIconSet::CIconSet(const CString& path) : CIconSet()
{
    SetFromPath(path, kIconResolutionLow);
}

CIconSet::CIconSet(const CIconSet& other) : data_(other.data_)
{
    ++data_->refCount;
}

CIconSet& CIconSet::operator=(const CIconSet& other)
{
    ReplaceData(other.data_);
    return *this;
}

CIconSet::~CIconSet()
{
    DisposeData();
}

void CIconSet::LoadFailed()
{
    DisposeData();
}

// Pressed wins over rollover when both are set.
CIcon CIconSet::State(bool able, bool active, bool pressed, bool rollover) const
{
    if (able && active) {
        if (pressed)
            return data_->pressed;
        if (rollover)
            return data_->rollover;
        return data_->normal;
    }
    if (able)
        return data_->inactive;
    if (active)
        return data_->disabled;
    return data_->disactive;
}

CIcon CIconSet::ButtonState(EButtonState state) const
{
    switch (state) {
    case kButtonState_Pressed:
        return data_->pressed;
    case kButtonState_Rollover:
        return data_->rollover;
    case kButtonState_Inactive:
        return data_->inactive;
    case kButtonState_Disabled:
        return data_->disabled;
    case kButtonState_Disactive:
        return data_->disactive;
    // Values outside the enumeration are drawn as normal.
    default:
        return data_->normal;
    }
}

void CIconSet::SetID(int id)
{
    ClearData();
    SetFromID(id);
}

void CIconSet::SetName(const char* name)
{
    ClearData();
    SetFromName(name);
}

void CIconSet::SetFile(const CFile& file, ResourceIconResolution r)
{
    ClearData();
    SetFromFile(file, r);
}

void CIconSet::SetPath(const CString& path, ResourceIconResolution r)
{
    ClearData();
    SetFromPath(path, r);
}

void CIconSet::LoadStates(bool byName, int id, const char* name)
{
    // Resource ids are 16 bits wide, so higher bits of the id are dropped: 65537 loads as 1.
    const short rid = static_cast<short>(id);
    auto load = [&](CIcon& icon, unsigned int type) {
        return byName ? icon.SetName(type, name) : icon.SetID(type, rid);
    };
    CIconSetData& d = *data_;
    const int theme = GetProcessColorTheme();
    bool normalFound = false;
    // Under these two themes the dark icon is tried first; the ordinary normal icon is loaded only
    // if its low map is missing.
    if (theme == 2 || theme == 3) {
        CIcon dark;
        if (load(dark, Code("PIND"))) {
            d.normal = dark;
            normalFound = true;
        }
    }
    if (!normalFound)
        load(d.normal, Code("PICn"));
    const bool pressed = load(d.pressed, Code("PICp"));
    // By name, rollover is not looked up at all and takes the normal icon.
    const bool rollover = !byName && load(d.rollover, Code("PICr"));
    const bool inactive = load(d.inactive, Code("PICi"));
    const bool disabled = load(d.disabled, Code("PICd"));
    const bool disactive = load(d.disactive, Code("PICx"));
    if (!pressed)
        d.pressed = d.normal;
    if (!rollover)
        d.rollover = d.normal;
    if (!inactive) {
        d.inactive = d.normal;
        // The assignment only shares the map; Dim clones it before changing alpha, so the normal
        // icon keeps its full strength.
        d.inactive.Dim(kInactiveLevel);
    }
    // Taken after the dimming, so disabled and disactive look like inactive and are not dimmed a
    // second time.
    if (!disabled)
        d.disabled = d.inactive;
    if (!disactive)
        d.disactive = d.disabled;
}

void CIconSet::SetFromID(int id)
{
    LoadStates(false, id, nullptr);
}

void CIconSet::SetFromName(const char* name)
{
    LoadStates(true, 0, name);
}

void CIconSet::DeriveFromNormal()
{
    CIconSetData& d = *data_;
    d.pressed = d.normal;
    d.rollover = d.normal;
    d.inactive = d.normal;
    d.inactive.Dim(kInactiveLevel);
    d.disabled = d.inactive;
    d.disactive = d.disabled;
}

// Works on the current record in place. SetFile clears first so that sets sharing the record do
// not change too.
void CIconSet::SetFromFile(const CFile& file, ResourceIconResolution r)
{
    data_->normal.SetFile(file, r);
    DeriveFromNormal();
}

void CIconSet::SetFromPath(const CString& path, ResourceIconResolution r)
{
    data_->normal.SetPath(path, r);
    DeriveFromNormal();
}

// Writes into the current record, so sets sharing it see the new icons unless CloneData is called
// before.
void CIconSet::SetIcons(CIcon normal, CIcon pressed, CIcon rollover, CIcon inactive, CIcon disabled, CIcon disactive)
{
    CIconSetData& d = *data_;
    d.normal = normal;
    d.pressed = pressed;
    d.rollover = rollover;
    d.inactive = inactive;
    d.disabled = disabled;
    d.disactive = disactive;
}

void CIconSet::ClearData()
{
    if (data_->refCount < 2) {
        data_->normal.Clear();
        data_->pressed.Clear();
        data_->rollover.Clear();
        data_->inactive.Clear();
        data_->disabled.Clear();
        data_->disactive.Clear();
        return;
    }
    --data_->refCount;
    data_ = new CIconSetData;
}

// Only the record is duplicated; its icons go on sharing pixel maps until one of them is changed.
void CIconSet::CloneData()
{
    if (data_->refCount < 2)
        return;
    CIconSetData* copy = new CIconSetData(*data_);
    --data_->refCount;
    data_ = copy;
}

// The accessors read through the record without a check, so a set must get a new one from
// ReplaceData before further use.
void CIconSet::DisposeData()
{
    ReleaseData(data_);
    data_ = nullptr;
}

void CIconSet::ReplaceData(CIconSetData* d)
{
    if (d == data_)
        return;
    if (d)
        ++d->refCount;
    ReleaseData(data_);
    data_ = d;
}

void CIconSet::ReleaseData(CIconSetData* d)
{
    if (!d)
        return;
    if (d->refCount < 2)
        delete d;
    else
        --d->refCount;
}

} // namespace Kalvex
