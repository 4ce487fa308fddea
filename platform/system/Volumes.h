#pragma once
// Mounted volumes, numbered by a reference number that stays the same for one file
// system while the process runs.

#include <cstdint>
#include <string>

#include "platform/system/FileSystem.h"

namespace Native {

// VolumeInfo::attributes
constexpr std::uint16_t kVolumeFilesOpen = 0x0040;
constexpr std::uint16_t kVolumeHardwareLock = 0x0080;
constexpr std::uint16_t kVolumeSoftwareLock = 0x8000;
// VolumeInfo::extendedAttributes
constexpr std::uint32_t kVolumeEjectable = 0x0001;

struct VolumeInfo {
    short refNum = 0;
    short driveNumber = 0; // non-zero while mounted
    std::uint16_t attributes = 0;
    int parametersVersion = 3;
    std::uint32_t extendedAttributes = 0;
    std::uint32_t serverAddress = 0; // non-zero for a network file system
    std::uint16_t fileSystemID = 0; // non-zero for a foreign file system
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0; // available to this user
    std::string name; // UTF-8
    FileRef root;
};

// The index-th mounted volume, counted from 1 (the system volume first);
// kErrNoSuchVolume past the last.
int GetIndexedVolume(int index, VolumeInfo& info);
int GetVolumeInfo(short refNum, VolumeInfo& info);
int GetVolumeOfEntry(const FileRef& entry, short& refNum);
// The volume that holds the system folder.
int GetSystemVolume(short& refNum);

} // namespace Native
