/*
 * Hands out tile slots from one growing scratch file and removes that file when the swap goes. The
 * constructor makes and opens the file, with the volumes object supplying the port; AllocateTiles
 * appends slots and raises length_; Dispose or the destructor empties, closes and deletes the
 * file, in that order. After a completed Dispose port_ is null, so AllocateTiles answers 0.
 */
#include "framework/pixels/CVirtualSwap.h"

#include <algorithm>

#include "framework/foundation/CFilePort.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/CVolume.h"
#include "framework/foundation/FileLayer.h"
#include "framework/pixels/CVirtualTile.h"
#include "platform/system/ScratchFile.h"
#include "platform/system/SpecialFolders.h"

namespace Kalvex {

CSwapVolumes::~CSwapVolumes() = default;

unsigned CSwapVolumes::CountDrives()
{
    // The qualified name picks the namespace function; a bare CountDrives() would call this method
    // again without end.
    return Kalvex::CountDrives();
}

std::unique_ptr<CVolume> CSwapVolumes::IndexedVolume(unsigned index)
{
    return std::make_unique<CVolume>(kVolume_Indexed, index);
}

std::unique_ptr<CVolume> CSwapVolumes::ReferencedVolume(short refNum)
{
    return std::make_unique<CVolume>(refNum);
}

CDirectory CSwapVolumes::ScratchFolder(const CVolume& volume)
{
    return CDirectory(volume, kDirectory_CleanupAtStartup);
}

CDirectory CSwapVolumes::SystemScratchFolder()
{
    return CDirectory(kDirectory_CleanupAtStartup);
}

std::uint64_t CSwapVolumes::FreeSpaceOf(const CFile& file)
{
    return CVolume(file).FreeSpace();
}

std::unique_ptr<CFilePort> CSwapVolumes::OpenPort(const CFile& file)
{
    return std::make_unique<CFilePort>(file, kFileAccess_ReadWrite, kFilePort_Data, CFlags<unsigned int>());
}

CSwapVolumes& CSwapVolumes::Platform()
{
    static CSwapVolumes platform;
    return platform;
}

// volumes is kept as a bare pointer and used again by AllocateTiles, so a table passed in must
// outlive those calls.
CVirtualSwap::CVirtualSwap(const CDirectory& folder, const CString& name, std::uint64_t reserve, std::uint64_t maximum,
                           unsigned int swapIndex, CSwapVolumes* volumes)
    : folder_(folder), swapIndex_(swapIndex), reserve_(reserve), maximum_(maximum),
      volumes_(volumes ? volumes : &CSwapVolumes::Platform())
{
    Native::FileRef ref;
    RSThrow(Native::CreateScratchFile(folder.Ref(), ResolvedUTF8(name), ref));
    file_ = std::make_unique<CFile>(ref);
    try {
        port_ = volumes_->OpenPort(*file_);
        port_->SetLength(0);
    } catch (...) {
        // Errors of the clean-up are swallowed, so the caller sees the failure that started it.
        try {
            if (port_)
                port_->SetLength(0);
        } catch (...) {}
        port_.reset();
        try {
            file_->Delete();
        } catch (...) {}
        file_.reset();
        Native::ReleaseFolder(folder_.Ref());
        throw;
    }
}

// Each step is tried even when one before it failed: a file that could not be
// emptied still holds the user's pixels and must not stay behind.
CVirtualSwap::~CVirtualSwap()
{
    try {
        if (port_)
            port_->SetLength(0);
    } catch (...) {}
    port_.reset();
    try {
        if (file_) {
            file_->Delete();
            Native::ReleaseFolder(folder_.Ref());
        }
    } catch (...) {}
    file_.reset();
}

void CVirtualSwap::Dispose()
{
    // A throw from here leaves port_ and file_ set, so the destructor tries the same steps again.
    if (port_)
        port_->SetLength(0);
    port_.reset();
    if (file_) {
        file_->Delete();
        Native::ReleaseFolder(folder_.Ref());
    }
    file_.reset();
}

unsigned int CVirtualSwap::AllocateTiles(unsigned char packSize, unsigned int count, CVirtualTile*& first,
                                         CVirtualTile*& last)
{
    first = nullptr;
    last = nullptr;
    if (count == 0 || !port_)
        return 0;
    const std::uint64_t slot = std::uint64_t(256) << packSize;
    const std::uint64_t free = volumes_->FreeSpaceOf(*file_);
    // Both differences stop at 0 instead of wrapping below it. With packSize 2 a slot is 1024
    // bytes; if free is 10000 above reserve_ and the maximum is far off, room is 10000, and a
    // count of 20 is cut to 10000 / 1024 = 9 tiles.
    const std::uint64_t room =
        std::min(free > reserve_ ? free - reserve_ : 0, maximum_ > length_ ? maximum_ - length_ : 0);
    if (room < slot)
        return 0;
    const unsigned int made = static_cast<unsigned int>(std::min<std::uint64_t>(count, room / slot));
    CVirtualTile* head = nullptr;
    CVirtualTile* tail = nullptr;
    const auto deleteChain = [&] {
        while (head) {
            CVirtualTile* next = head->next_;
            delete head;
            head = next;
        }
    };
    try {
        for (unsigned int i = 0; i < made; ++i) {
            CVirtualTile* tile = new CVirtualTile(packSize, swapIndex_, length_ + i * slot);
            if (tail) {
                tail->next_ = tile;
            } else {
                head = tile;
            }
            tail = tile;
        }
        // The file grows before length_ does: when this throws, the chain is deleted and length_
        // still marks the old end, so a later call gives out the same offsets.
        port_->SetLength(length_ + made * slot);
    } catch (...) {
        deleteChain();
        throw;
    }
    length_ += made * slot;
    first = head;
    last = tail;
    return made;
}

} // namespace Kalvex
