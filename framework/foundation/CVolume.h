#pragma once
// A mounted volume, named by its reference number (0 for none).

#include <cstdint>

namespace Kalvex {

class CDirectory;
class CString;
class CVolEntry;

enum EVolume : int {
    kVolume_Indexed = 1, // the index-th mounted volume, from 0
    kVolume_System = 2, // the volume that holds the system folder
};

class CVolume {
public:
    CVolume() = default;
    CVolume(short refNum) : refNum_(refNum) {}
    // Throws the platform's code; -35 for any other kind.
    CVolume(EVolume kind, unsigned index);
    // The volume that holds the entry; throws the platform's code.
    explicit CVolume(const CVolEntry& entry);
    CVolume(const CVolume&) = default;
    CVolume& operator=(const CVolume&) = default;
    virtual ~CVolume();

    // The queries answer false or 0 when the volume cannot be read.
    virtual bool IsOnline() const;
    virtual bool IsFixed() const;
    virtual bool IsRemovable() const;
    virtual bool IsFloppy() const;
    virtual bool IsCDROM() const;
    virtual bool IsRemote() const;
    virtual bool IsReadOnly() const;
    virtual bool IsLocked() const;
    virtual std::uint64_t TotalSize() const;
    virtual std::uint64_t FreeSpace() const;
    // These throw the platform's code.
    virtual CString Name() const;
    virtual void GetName(CString& name) const;
    virtual CDirectory Root() const;
    virtual void GetRoot(CDirectory& root) const;
    virtual bool IsBusy() const;
    virtual bool IsExternal() const;

    bool Equals(const CVolume& other) const { return refNum_ == other.refNum_; }
    short RefNum() const { return refNum_; }

private:
    short refNum_ = 0;
};

// The number of mounted volumes.
unsigned CountDrives();

} // namespace Kalvex
