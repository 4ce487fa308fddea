#pragma once
// Helpers of the virtual-memory tests: a table of fake volumes whose scratch folders
// lie in a private temporary folder, swap ports that fail or watch on demand, and
// allocators that count or refuse.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CError.h"
#include "framework/foundation/CFile.h"
#include "framework/foundation/CFilePort.h"
#include "framework/foundation/CService.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/CVolume.h"
#include "framework/pixels/CVirtualBlock.h"
#include "framework/pixels/CVirtualData.h"
#include "framework/pixels/CVirtualHeap.h"
#include "framework/pixels/CVirtualSwap.h"
#include "framework/pixels/CVirtualTile.h"

namespace vtest {

constexpr std::uint64_t kGiB = 1ull << 30;
constexpr std::uint64_t kMiB = 1ull << 20;
constexpr std::uint64_t kKiB = 1ull << 10;

struct VolumeSetup {
    short ref = 1;
    std::uint64_t free = 10 * kGiB;
    bool fixed = true;
    bool online = true;
    bool readOnly = false;
    bool remote = false;
    bool probeThrows = false; // its queries throw
    bool folderFails = false; // its scratch folder cannot be had
};

class FakeVolume : public Kalvex::CVolume {
public:
    explicit FakeVolume(const VolumeSetup& setup) : CVolume(setup.ref), setup_(setup) {}
    bool IsOnline() const override { return Probe(setup_.online); }
    bool IsFixed() const override { return Probe(setup_.fixed); }
    bool IsRemote() const override { return Probe(setup_.remote); }
    bool IsReadOnly() const override { return Probe(setup_.readOnly); }
    std::uint64_t FreeSpace() const override
    {
        if (setup_.probeThrows)
            throw Kalvex::CSystemError(-36);
        return setup_.free;
    }
    const VolumeSetup& Setup() const { return setup_; }

private:
    bool Probe(bool answer) const
    {
        if (setup_.probeThrows)
            throw Kalvex::CSystemError(-36);
        return answer;
    }
    VolumeSetup setup_;
};

// What the swap ports do; shared by every port the fake opens.
struct PortControl {
    bool failReads = false;
    bool failWrites = false;
    int reads = 0;
    int writes = 0;
    std::function<void()> onWrite; // runs inside every write
};

class WatchedPort : public Kalvex::CFilePort {
public:
    WatchedPort(const Kalvex::CFile& file, PortControl& control)
        : CFilePort(file, Kalvex::kFileAccess_ReadWrite, Kalvex::kFilePort_Data, Kalvex::CFlags<unsigned int>()),
          control_(control)
    {}
    void ReadAt(void* buffer, std::uint64_t count, std::uint64_t position) override
    {
        ++control_.reads;
        if (control_.failReads)
            throw Kalvex::CSystemError(-36);
        CFilePort::ReadAt(buffer, count, position);
    }
    void WriteAt(const void* buffer, std::uint64_t count, std::uint64_t position) override
    {
        ++control_.writes;
        if (control_.onWrite)
            control_.onWrite();
        if (control_.failWrites)
            throw Kalvex::CSystemError(-34);
        CFilePort::WriteAt(buffer, count, position);
    }

private:
    PortControl& control_;
};

// A private temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orth-virtual-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }
    std::string Sub(const std::string& name) const
    {
        std::string path = path_ + "/" + name;
        mkdir(path.c_str(), 0700);
        return path;
    }

private:
    std::string path_;
};

inline Kalvex::CString Text(const std::string& utf8)
{
    Kalvex::CString text;
    text.AssignUTF8(reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<unsigned int>(utf8.size()));
    return text;
}

inline Kalvex::CDirectory Folder(const std::string& path)
{
    return Kalvex::CDirectory(Text(path));
}

// Volumes from a table; each volume's scratch folder is "v<ref>" below the root and
// the system's is "system". The files share fileFree bytes of free space.
class FakeVolumes : public Kalvex::CSwapVolumes {
public:
    explicit FakeVolumes(const std::string& root) : root_(root) {}

    std::vector<VolumeSetup> volumes;
    std::uint64_t fileFree = 1024 * kGiB;
    bool countThrows = false;
    bool systemFolderFails = false;
    PortControl port;

    unsigned CountDrives() override
    {
        if (countThrows)
            throw Kalvex::CSystemError(-35);
        return static_cast<unsigned>(volumes.size());
    }
    std::unique_ptr<Kalvex::CVolume> IndexedVolume(unsigned index) override
    {
        return std::make_unique<FakeVolume>(volumes.at(index));
    }
    std::unique_ptr<Kalvex::CVolume> ReferencedVolume(short refNum) override
    {
        for (const VolumeSetup& setup : volumes)
            if (setup.ref == refNum)
                return std::make_unique<FakeVolume>(setup);
        throw Kalvex::CSystemError(-35);
    }
    Kalvex::CDirectory ScratchFolder(const Kalvex::CVolume& volume) override
    {
        const auto& fake = dynamic_cast<const FakeVolume&>(volume);
        if (fake.Setup().folderFails)
            throw Kalvex::CSystemError(-120);
        return Folder(Sub("v" + std::to_string(volume.RefNum())));
    }
    Kalvex::CDirectory SystemScratchFolder() override
    {
        if (systemFolderFails)
            throw Kalvex::CSystemError(-120);
        return Folder(Sub("system"));
    }
    // The space the files below the root take is no longer free.
    std::uint64_t FreeSpaceOf(const Kalvex::CFile&) override
    {
        std::uint64_t used = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
            if (entry.is_regular_file())
                used += entry.file_size();
        return fileFree > used ? fileFree - used : 0;
    }
    std::unique_ptr<Kalvex::CFilePort> OpenPort(const Kalvex::CFile& file) override
    {
        return std::make_unique<WatchedPort>(file, port);
    }

    std::string Sub(const std::string& name) const
    {
        std::string path = root_ + "/" + name;
        mkdir(path.c_str(), 0700);
        return path;
    }
    // The folder name of swap file i ("v3", "system").
    static std::string FolderOf(const Kalvex::CVirtualSwap& swap)
    {
        const std::string path = swap.GetFile()->Path().GetUTF8String();
        const std::string folder = path.substr(0, path.find_last_of('/'));
        return folder.substr(folder.find_last_of('/') + 1);
    }

private:
    std::string root_;
};

// Counts what it gives and takes; refuses once `limit` bytes are out, or always.
class CountingAllocator : public Kalvex::CVirtualAllocator {
public:
    struct Counts {
        int allocations = 0;
        int refusals = 0;
        int frees = 0;
        std::uint64_t live = 0;
        bool deleted = false;
        std::map<void*, unsigned int> blocks;
    };
    explicit CountingAllocator(Counts& counts, std::uint64_t limit = ~0ull) : counts_(counts), limit_(limit) {}
    ~CountingAllocator() override { counts_.deleted = true; }
    void* AllocateBlock(unsigned int bytes) override
    {
        ++counts_.allocations;
        if (counts_.live + bytes > limit_) {
            ++counts_.refusals;
            return nullptr;
        }
        void* p = std::malloc(bytes);
        counts_.blocks[p] = bytes;
        counts_.live += bytes;
        return p;
    }
    void FreeBlock(void* block) override
    {
        ++counts_.frees;
        auto found = counts_.blocks.find(block);
        ASSERT_NE(found, counts_.blocks.end()) << "freed a block it never gave";
        counts_.live -= found->second;
        counts_.blocks.erase(found);
        std::free(block);
    }

private:
    Counts& counts_;
    std::uint64_t limit_;
};

// A fresh heap whose swap files live on one fake volume in a temporary folder.
class HeapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kalvex::CService::DisposeAll();
        Kalvex::CVirtualBlock::SetAllocator(nullptr);
        fake_.volumes = {VolumeSetup{}};
    }
    void TearDown() override
    {
        Kalvex::CService::DisposeAll();
        Kalvex::CVirtualBlock::SetAllocator(nullptr);
    }
    // The heap, its swap made on the fake volumes with the given list (null: the drives).
    Kalvex::CVirtualHeap& Heap(const std::vector<int>* list = &kFirstVolume)
    {
        Kalvex::CVirtualHeap* heap = Kalvex::CVirtualHeap::Get(true);
        if (!heap->IsSwapReady()) {
            heap->SetSwapVolumes(&fake_);
            heap->InitSwap(list);
        }
        return *heap;
    }
    void ExpectSound()
    {
        const std::string fault = Kalvex::CVirtualHeap::Get(true)->CheckLists();
        EXPECT_EQ(fault, "");
    }

    static inline const std::vector<int> kFirstVolume{1};
    TempFolder temp_;
    FakeVolumes fake_{temp_.Path()};
};

// The error text a call throws as CError, or "" when it throws none.
template <typename Call>
std::string ThrownError(Call&& call)
{
    try {
        call();
    } catch (const Kalvex::CError& e) {
        Kalvex::CString text;
        e.GetError(text);
        return text.GetUTF8String();
    }
    return "";
}

template <typename Call>
int ThrownCode(Call&& call)
{
    try {
        call();
    } catch (const Kalvex::CSystemError& e) {
        return e.Code();
    }
    return 0;
}

} // namespace vtest
