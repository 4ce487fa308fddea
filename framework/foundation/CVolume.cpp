/*
 * Describes a mounted volume by asking the platform for its record on each query, since the object
 * holds only the reference number. Read serves the queries that answer false or 0 on failure,
 * ReadOrThrow those that must have an answer, the name and the root. Some kinds of volume are not
 * reported directly but worked out by combining simpler queries, which read the record again.
 */
#include "framework/foundation/CVolume.h"

#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/FileLayer.h"
#include "platform/system/Volumes.h"

namespace Kalvex {

namespace {

bool Read(short refNum, Native::VolumeInfo& info)
{
    return Native::GetVolumeInfo(refNum, info) == 0;
}

Native::VolumeInfo ReadOrThrow(short refNum)
{
    Native::VolumeInfo info;
    RSThrow(Native::GetVolumeInfo(refNum, info));
    return info;
}

} // namespace

CVolume::CVolume(EVolume kind, unsigned index)
{
    Native::VolumeInfo info;
    switch (kind) {
    case kVolume_Indexed:
        // The platform counts from 1 and this index from 0, so 0 asks for volume 1. The limit is
        // tested before the cast and keeps the number passed on at 0x7FFF or below.
        if (index >= 0x7FFF)
            RSThrow(Native::kErrNoSuchVolume);
        RSThrow(Native::GetIndexedVolume(static_cast<int>(index) + 1, info));
        refNum_ = info.refNum;
        break;
    case kVolume_System:
        RSThrow(Native::GetSystemVolume(refNum_));
        break;
    default:
        RSThrow(Native::kErrNoSuchVolume);
    }
}

CVolume::CVolume(const CVolEntry& entry)
{
    RSThrow(Native::GetVolumeOfEntry(entry.Ref(), refNum_));
}

CVolume::~CVolume() = default;

bool CVolume::IsOnline() const
{
    Native::VolumeInfo info;
    return Read(refNum_, info) && info.driveNumber != 0;
}

bool CVolume::IsFixed() const
{
    return !IsRemovable() && !IsRemote();
}

bool CVolume::IsRemovable() const
{
    Native::VolumeInfo info;
    // The extended attributes count only from version 3 of the record, so the version is tested
    // first.
    return Read(refNum_, info) && info.parametersVersion >= 3 && (info.extendedAttributes & Native::kVolumeEjectable);
}

bool CVolume::IsFloppy() const
{
    if (!IsRemovable())
        return false;
    const std::uint64_t size = TotalSize();
    // Exact capacities of 400, 720, 800 and 1440 KB at 1024 bytes each; 1440 * 1024 is 1474560.
    return size == 409600 || size == 737280 || size == 819200 || size == 1474560;
}

bool CVolume::IsCDROM() const
{
    return IsRemovable() && IsExternal() && !IsRemote();
}

bool CVolume::IsRemote() const
{
    Native::VolumeInfo info;
    return Read(refNum_, info) && info.serverAddress != 0;
}

bool CVolume::IsReadOnly() const
{
    Native::VolumeInfo info;
    // Either lock makes the volume read-only; IsLocked looks at the software one alone.
    return Read(refNum_, info) && (info.attributes & (Native::kVolumeHardwareLock | Native::kVolumeSoftwareLock)) != 0;
}

bool CVolume::IsLocked() const
{
    Native::VolumeInfo info;
    return Read(refNum_, info) && (info.attributes & Native::kVolumeSoftwareLock) != 0;
}

std::uint64_t CVolume::TotalSize() const
{
    Native::VolumeInfo info;
    return Read(refNum_, info) ? info.totalBytes : 0;
}

std::uint64_t CVolume::FreeSpace() const
{
    Native::VolumeInfo info;
    return Read(refNum_, info) ? info.freeBytes : 0;
}

CString CVolume::Name() const
{
    CString name;
    GetName(name);
    return name;
}

void CVolume::GetName(CString& name) const
{
    name = TextFromUTF8(ReadOrThrow(refNum_).name);
}

CDirectory CVolume::Root() const
{
    CDirectory root;
    GetRoot(root);
    return root;
}

void CVolume::GetRoot(CDirectory& root) const
{
    root = CDirectory(ReadOrThrow(refNum_).root);
}

bool CVolume::IsBusy() const
{
    Native::VolumeInfo info;
    return Read(refNum_, info) && (info.attributes & Native::kVolumeFilesOpen) != 0;
}

bool CVolume::IsExternal() const
{
    Native::VolumeInfo info;
    return Read(refNum_, info) && info.fileSystemID != 0;
}

unsigned CountDrives()
{
    unsigned count = 0;
    Native::VolumeInfo info;
    // The first index that fails ends the count: with three volumes 1 to 3 succeed, 4 fails, and
    // count is 3.
    while (Native::GetIndexedVolume(static_cast<int>(count) + 1, info) == 0)
        ++count;
    return count;
}

} // namespace Kalvex
