#pragma once
// The virtual heap's swap files. Each is a plain file in the private scratch folder
// of a local, writable volume that hands out tile slots from its end, growing slot
// batch by slot batch; no header, no index, never reopened. A file is made new and
// exclusively (mode 0600): nothing already under its name is ever opened or emptied,
// and only files the heap made are deleted.
#include <cstdint>
#include <memory>

#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CFile.h"

namespace Kalvex {

class CFilePort;
class CString;
class CVirtualTile;
class CVolume;

// Where the heap finds its volumes and how it reaches its files: the platform's,
// or a table of volumes that a test sets up.
class CSwapVolumes {
public:
    virtual ~CSwapVolumes();
    virtual unsigned CountDrives();
    // The index-th mounted volume, from 0.
    virtual std::unique_ptr<CVolume> IndexedVolume(unsigned index);
    virtual std::unique_ptr<CVolume> ReferencedVolume(short refNum);
    // The private scratch folder of a volume, and of the system's volume.
    virtual CDirectory ScratchFolder(const CVolume& volume);
    virtual CDirectory SystemScratchFolder();
    // The free space of the volume that holds the file.
    virtual std::uint64_t FreeSpaceOf(const CFile& file);
    // The file's data, open for reading and writing.
    virtual std::unique_ptr<CFilePort> OpenPort(const CFile& file);

    static CSwapVolumes& Platform();
};

class CVirtualSwap {
public:
    static constexpr std::uint64_t kReserve = 8388608; // left free on the volume
    static constexpr std::uint64_t kMaximum = 68719476736ull; // 28 bits of 256-byte units

    // Makes the file of that name in the folder, exclusively, and opens it. When a
    // step after the making fails, the file is deleted and the failure passes.
    CVirtualSwap(const CDirectory& folder, const CString& name, std::uint64_t reserve, std::uint64_t maximum,
                 unsigned int swapIndex, CSwapVolumes* volumes = nullptr);
    // The steps of Dispose, each tried whatever failed before it; never throws.
    ~CVirtualSwap();
    CVirtualSwap(const CVirtualSwap&) = delete;
    CVirtualSwap& operator=(const CVirtualSwap&) = delete;

    // Empties, closes and deletes the file.
    void Dispose();
    // Up to count new tiles with slots at the end of the file, linked first to last;
    // the file grows once to hold them. Answers how many (0, both null, when none fit).
    unsigned int AllocateTiles(unsigned char packSize, unsigned int count, CVirtualTile*& first, CVirtualTile*& last);

    unsigned int GetSwapIndex() const { return swapIndex_; }
    std::uint64_t GetReserve() const { return reserve_; }
    std::uint64_t GetMaximum() const { return maximum_; }
    std::uint64_t GetLength() const { return length_; }
    CFilePort* GetPort() const { return port_.get(); }
    const CFile* GetFile() const { return file_.get(); }

private:
    CDirectory folder_;
    std::unique_ptr<CFile> file_;
    std::unique_ptr<CFilePort> port_;
    unsigned int swapIndex_ = 0;
    std::uint64_t reserve_ = 0;
    std::uint64_t maximum_ = 0;
    std::uint64_t length_ = 0;
    CSwapVolumes* volumes_ = nullptr;
};

} // namespace Kalvex
