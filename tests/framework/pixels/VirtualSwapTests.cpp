/*
 * Checks how the heap chooses volumes for its swap files, and how a single swap file is named,
 * grown, limited and deleted. The SwapFiles tests go through the heap: a fake table of volumes is
 * attached, InitSwap runs once, and the resulting files are read back in index order. The SwapFile
 * tests build a CVirtualSwap directly in a temporary folder and own the tiles it hands out. The
 * SwapPlatform tests use real volumes, the last one in a child process that reports by its exit
 * status. Heaps are disposed between cases, because an initialised heap ignores a further
 * InitSwap.
 */
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <fstream>

#include "ScratchFolder.h"
#include "VirtualTestSupport.h"
#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/foundation/CVolume.h"

namespace {

using namespace Kalvex;
using namespace vtest;

using SwapFiles = HeapTest;

// Gives the folder of each swap file in index order, and checks on the way that a file's own index
// matches its place in the heap, since tile positions carry that index.
std::vector<std::string> FoldersOfSwaps(const CVirtualHeap& heap)
{
    std::vector<std::string> folders;
    for (unsigned int i = 0; i < heap.CountSwaps(); ++i) {
        EXPECT_EQ(heap.GetSwap(i)->GetSwapIndex(), i);
        folders.push_back(FakeVolumes::FolderOf(*heap.GetSwap(i)));
    }
    return folders;
}

VolumeSetup Vol(short ref, std::uint64_t free)
{
    VolumeSetup setup;
    setup.ref = ref;
    setup.free = free;
    return setup;
}

// One table of volumes and the folders expected for its swap files, one entry per file in index
// order.
struct InitCase {
    const char* name;
    std::vector<VolumeSetup> volumes;
    bool withList; // list every volume's reference in table order
    std::vector<std::string> folders;
};

std::vector<InitCase> InitCases()
{
    // A file holds at most 64 GiB, so a volume gets its free space over 64 GiB, rounded up, in
    // files: 200 GiB gives four, 100 GiB two and 10 GiB one. The files of different volumes may
    // alternate, as the first case shows, and the total stops at 16.
    std::vector<InitCase> cases;
    cases.push_back({"three volumes",
                     {Vol(1, 200 * kGiB), Vol(2, 100 * kGiB), Vol(3, 10 * kGiB)},
                     true,
                     {"v1", "v1", "v1", "v2", "v1", "v2", "v3"}});
    cases.push_back({"largest first", {Vol(1, 10 * kGiB), Vol(2, 200 * kGiB)}, false, {"v2", "v2", "v2", "v2", "v1"}});
    cases.push_back({"exactly 64 GiB", {Vol(1, 64 * kGiB)}, true, {"v1"}});
    cases.push_back({"64 GiB and a byte", {Vol(1, 64 * kGiB + 1)}, true, {"v1", "v1"}});
    // 5000 GiB would fill 79 files, so the limit of 16 is used up before the second volume gets
    // one.
    cases.push_back({"a huge volume stops at 16",
                     {Vol(1, 5000 * kGiB), Vol(2, 10 * kGiB)},
                     false,
                     std::vector<std::string>(16, "v1")});
    // The exchange sort: 9 moves to the front past two equal fives, which changes
    // their order (a stable sort would keep v1 before v2).
    cases.push_back(
        {"exchange order", {Vol(1, 5 * kGiB), Vol(2, 5 * kGiB), Vol(3, 9 * kGiB)}, true, {"v3", "v2", "v1"}});
    {
        // With equal space nothing is exchanged, so the first sixteen volumes keep their table
        // order and the last four get no file.
        InitCase twenty{"twenty equal volumes", {}, false, {}};
        for (short r = 1; r <= 20; ++r)
            twenty.volumes.push_back(Vol(r, 10 * kGiB));
        for (int r = 1; r <= 16; ++r)
            twenty.folders.push_back("v" + std::to_string(r));
        cases.push_back(twenty);
    }
    {
        // Only the first 64 volumes are considered: the largest, 65th, is not.
        InitCase many{"sixty-four at most", {}, true, {}};
        for (short r = 1; r <= 64; ++r)
            many.volumes.push_back(Vol(r, 10 * kGiB));
        many.volumes.push_back(Vol(65, 900 * kGiB));
        for (int r = 1; r <= 16; ++r)
            many.folders.push_back("v" + std::to_string(r));
        cases.push_back(many);
    }
    {
        // The space of the failing volume is not made up for elsewhere: v2 gets the two files its
        // own 100 GiB call for.
        VolumeSetup broken = Vol(1, 500 * kGiB);
        broken.folderFails = true;
        cases.push_back({"a volume without a folder is skipped", {broken, Vol(2, 100 * kGiB)}, true, {"v2", "v2"}});
    }
    {
        // The exception from the probe must stay inside InitSwap; it costs this volume its place
        // but not the others theirs.
        VolumeSetup probing = Vol(1, 500 * kGiB);
        probing.probeThrows = true;
        cases.push_back({"a volume whose probing throws is dropped", {probing, Vol(2, 1 * kGiB)}, true, {"v2"}});
        cases.push_back({"also without a list", {probing, Vol(2, 1 * kGiB)}, false, {"v2"}});
    }
    {
        // Listed, the removable volume's 600 GiB give ten files. Unlisted, the remote volume's 900
        // GiB give fifteen, and v5 takes the sixteenth and last place.
        VolumeSetup remote = Vol(1, 900 * kGiB), offline = Vol(2, 800 * kGiB), readOnly = Vol(3, 700 * kGiB);
        VolumeSetup removable = Vol(4, 600 * kGiB);
        remote.remote = true;
        offline.online = false;
        readOnly.readOnly = true;
        removable.fixed = false;
        // A listed volume need not be fixed; an unlisted one must be, and may be remote.
        cases.push_back({"listed: remote, offline and read-only dropped",
                         {remote, offline, readOnly, removable, Vol(5, kGiB)},
                         true,
                         {"v4", "v4", "v4", "v4", "v4", "v4", "v4", "v4", "v4", "v4", "v5"}});
        cases.push_back(
            {"drives: removable, offline and read-only dropped",
             {remote, offline, readOnly, removable, Vol(5, kGiB)},
             false,
             {"v1", "v1", "v1", "v1", "v1", "v1", "v1", "v1", "v1", "v1", "v1", "v1", "v1", "v1", "v1", "v5"}});
    }
    cases.push_back({"no qualifying volume: the system's folder", {}, true, {"system"}});
    return cases;
}

TEST_F(SwapFiles, InitSwapPutsFilesOnTheVolumesWithMostFreeSpaceFirst)
{
    for (const InitCase& c : InitCases()) {
        // The heap of the previous case goes first, so that Get(true) makes a new one whose
        // InitSwap has an effect. The fake volumes must be attached before that call.
        CService::DisposeAll();
        fake_.volumes = c.volumes;
        std::vector<int> list;
        for (const VolumeSetup& v : c.volumes)
            list.push_back(v.ref | 0x7FFF0000); // only the low 16 bits count
        CVirtualHeap* heap = CVirtualHeap::Get(true);
        heap->SetSwapVolumes(&fake_);
        heap->InitSwap(c.withList ? &list : nullptr);
        EXPECT_TRUE(heap->IsSwapReady()) << c.name;
        EXPECT_EQ(FoldersOfSwaps(*heap), c.folders) << c.name;
        for (unsigned int i = 0; i < heap->CountSwaps(); ++i) {
            // Every file keeps 8 MiB of its volume free and may grow to 64 GiB; it starts empty
            // and takes space only when tiles are allocated.
            EXPECT_EQ(heap->GetSwap(i)->GetReserve(), 8388608u);
            EXPECT_EQ(heap->GetSwap(i)->GetMaximum(), 68719476736ull);
            EXPECT_EQ(heap->GetSwap(i)->GetLength(), 0u);
        }
    }
}

TEST_F(SwapFiles, AnEmptyListMakesOneFileInTheSystemFolder)
{
    // An empty list is not the same as null: null means the drives, and would have put the file on
    // v1.
    const std::vector<int> none;
    CVirtualHeap& heap = Heap(&none);
    EXPECT_EQ(FoldersOfSwaps(heap), std::vector<std::string>{"system"});
}

TEST_F(SwapFiles, FilesAreNamedAfterTheProcessAndTheTimeAndArePrivate)
{
    fake_.volumes = {Vol(1, 100 * kGiB), Vol(2, kGiB)};
    // The times taken on both sides of the heap's start bracket the one written into the names.
    const unsigned int before = CSystemTime::Now().GetOSTime();
    CVirtualHeap& heap = Heap(nullptr);
    const unsigned int after = CSystemTime::Now().GetOSTime();
    ASSERT_EQ(heap.CountSwaps(), 3u);
    std::string stem;
    for (unsigned int i = 0; i < 3; ++i) {
        // A name reads process id, "_", time, "_QVM_", index. The part before "_QVM_" is the same
        // for all files of one heap, so only the index tells them apart.
        const std::string path = heap.GetSwap(i)->GetFile()->Path().GetUTF8String();
        const std::string name = path.substr(path.find_last_of('/') + 1);
        const std::string prefix = std::to_string(getpid()) + "_";
        ASSERT_EQ(name.substr(0, prefix.size()), prefix);
        const std::size_t tail = name.rfind("_QVM_");
        ASSERT_NE(tail, std::string::npos);
        EXPECT_EQ(name.substr(tail + 5), std::to_string(i));
        const unsigned long ticks = std::stoul(name.substr(prefix.size(), tail - prefix.size()));
        EXPECT_GE(ticks, before);
        EXPECT_LE(ticks, after);
        if (i == 0)
            stem = name.substr(0, tail);
        EXPECT_EQ(name.substr(0, tail), stem);
        struct stat st {};
        // lstat does not follow links, so this proves that the path itself is a regular file.
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
    }
}

TEST_F(SwapFiles, ASecondInitSwapDoesNothing)
{
    CVirtualHeap& heap = Heap();
    ASSERT_EQ(heap.CountSwaps(), 1u);
    const std::vector<int> none;
    // Had it any effect, the empty list would have added a file in the system's folder.
    heap.InitSwap(&none);
    heap.InitSwap(nullptr);
    EXPECT_EQ(FoldersOfSwaps(heap), std::vector<std::string>{"v1"});
}

TEST_F(SwapFiles, AFailureWithNowhereToGoDisposesAndTheNextUseTriesAgain)
{
    fake_.systemFolderFails = true;
    const std::vector<int> none;
    CVirtualHeap* heap = CVirtualHeap::Get(true);
    heap->SetSwapVolumes(&fake_);
    // With an empty list the system's folder is the only choice, so its error reaches the caller
    // unchanged.
    EXPECT_EQ(ThrownCode([&] { heap->InitSwap(&none); }), -120);
    EXPECT_FALSE(heap->IsSwapReady());
    EXPECT_EQ(heap->CountSwaps(), 0u);
    // The next tile operation runs InitSwap with no list: the drives.
    fake_.systemFolderFails = false;
    // The fake volumes stay attached after the failure: the retry lands on the fake's v1.
    CVirtualTile* tile = heap->AcquireTile(0, 0, 1);
    EXPECT_TRUE(heap->IsSwapReady());
    EXPECT_EQ(FoldersOfSwaps(*heap), std::vector<std::string>{"v1"});
    heap->ReleaseTile(tile);
}

TEST_F(SwapFiles, CountingTheDrivesFailingPassesAndLeavesSwapNotReady)
{
    fake_.countThrows = true;
    CVirtualHeap* heap = CVirtualHeap::Get(true);
    heap->SetSwapVolumes(&fake_);
    // Unlike a failed probe, which costs one volume, a failed count leaves nothing to choose from
    // and is passed on.
    EXPECT_EQ(ThrownCode([&] { heap->InitSwap(nullptr); }), -35);
    EXPECT_FALSE(heap->IsSwapReady());
}

TEST_F(SwapFiles, VolumesWithoutAFileLeaveNoSwapAndTilesFail)
{
    VolumeSetup broken = Vol(1, 500 * kGiB);
    broken.folderFails = true;
    fake_.volumes = {broken};
    CVirtualHeap& heap = Heap();
    // The system's folder stands in when no volume qualifies, not when a qualifying one fails to
    // give a folder. Ready therefore means that InitSwap has finished, not that there is a file to
    // take tiles from.
    EXPECT_TRUE(heap.IsSwapReady());
    EXPECT_EQ(heap.CountSwaps(), 0u);
    EXPECT_NE(ThrownError([&] { heap.AcquireTile(0, 0, 1); }), "");
}

TEST_F(SwapFiles, SwapPositionsNameTheFileAndTheOffset)
{
    fake_.volumes = {Vol(1, 300 * kGiB)}; // four files
    CVirtualHeap& heap = Heap();
    // 300 GiB over 64 GiB rounds up to five files, with indices 0 to 4.
    ASSERT_EQ(heap.CountSwaps(), 5u);
    CFilePort* port = nullptr;
    std::uint64_t offset = 0;
    // A position holds the file's index in its top 4 bits and the offset in units of 256 bytes in
    // the lower 28: 16 units are byte 4096.
    heap.GetSwapIndexInfo((3u << 28) | 16u, port, offset);
    EXPECT_EQ(port, heap.GetSwap(3)->GetPort());
    EXPECT_EQ(offset, 4096u);
    heap.GetSwapIndexInfo((4u << 28) | 0x0FFFFFFFu, port, offset);
    EXPECT_EQ(port, heap.GetSwap(4)->GetPort());
    // The largest offset is 256 bytes short of 64 GiB, which is why files stop at that length. It
    // exceeds 32 bits, hence the wide constant.
    EXPECT_EQ(offset, 0x0FFFFFFFull * 256);
}

class SwapFile : public ::testing::Test {
protected:
    // temp_ has to stand before fake_, whose initialiser reads its path.
    TempFolder temp_;
    FakeVolumes fake_{temp_.Path()};
    std::string Path(const char* name) const { return temp_.Path() + "/" + name; }
};

TEST_F(SwapFile, AllocateTilesKeepsTheReserveFree)
{
    fake_.fileFree = 8 * kMiB + 200 * kKiB;
    CVirtualSwap swap(Folder(temp_.Path()), Text("s"), CVirtualSwap::kReserve, CVirtualSwap::kMaximum, 2, &fake_);
    CVirtualTile* first = nullptr;
    CVirtualTile* last = nullptr;
    // A class 8 slot takes 64 KiB. Of the ten asked for, three fit in the 200 KiB above the
    // reserve, and the call returns that smaller number instead of failing.
    ASSERT_EQ(swap.AllocateTiles(8, 10, first, last), 3u);
    EXPECT_EQ(swap.GetLength(), 192 * kKiB);
    EXPECT_EQ(std::filesystem::file_size(Path("s")), 192 * kKiB);
    const CVirtualTile* t = first;
    for (unsigned int i = 0; i < 3; ++i, t = t->GetNext()) {
        ASSERT_NE(t, nullptr);
        // Consecutive 64 KiB slots lie 256 units of 256 bytes apart, under file index 2.
        EXPECT_EQ(t->GetSwapPosition(), (2u << 28) | (i * 256u));
        EXPECT_EQ(t->GetPackSize(), 8);
        EXPECT_EQ(t->GetBlockClass(), 8);
        EXPECT_EQ(t->GetFlags(), 0);
        if (i == 2) {
            EXPECT_EQ(t, last);
        }
    }
    EXPECT_EQ(last->GetNext(), nullptr);
    // Free space does not shrink in this fake, but the file grew: the next slots follow.
    CVirtualTile* more = nullptr;
    CVirtualTile* moreLast = nullptr;
    // The 192 KiB in the file count as used, which leaves 8 KiB above the reserve, enough for two
    // slots of 256 bytes. They start at unit 768, right behind the three large ones.
    ASSERT_EQ(swap.AllocateTiles(0, 2, more, moreLast), 2u);
    EXPECT_EQ(more->GetSwapPosition(), (2u << 28) | 768u);
    EXPECT_EQ(moreLast->GetSwapPosition(), (2u << 28) | 769u);
    fake_.fileFree = 8 * kMiB + 100;
    // Both pointers start out non-null to show that a call which allocates nothing clears them.
    CVirtualTile* none = more;
    CVirtualTile* noneLast = more;
    EXPECT_EQ(swap.AllocateTiles(0, 1, none, noneLast), 0u);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(noneLast, nullptr);
    EXPECT_EQ(swap.AllocateTiles(0, 0, none, noneLast), 0u);
    // The tiles belong to the caller here, as two separate lists; the next pointer is read before
    // its tile is deleted.
    for (CVirtualTile* list : {first, more}) {
        while (list) {
            CVirtualTile* next = list->GetNext();
            delete list;
            list = next;
        }
    }
}

TEST_F(SwapFile, AllocateTilesStopsAtTheMaximumLength)
{
    CVirtualSwap swap(Folder(temp_.Path()), Text("s"), CVirtualSwap::kReserve, 5000, 0, &fake_);
    CVirtualTile* first = nullptr;
    CVirtualTile* last = nullptr;
    // A fifth slot would end at 5120, past the limit. The remaining 904 bytes stay unused, so the
    // single tile asked for at the end is refused too.
    EXPECT_EQ(swap.AllocateTiles(2, 8, first, last), 4u); // 4 x 1024 of 5000
    EXPECT_EQ(swap.GetLength(), 4096u);
    while (first) {
        CVirtualTile* next = first->GetNext();
        delete first;
        first = next;
    }
    EXPECT_EQ(swap.AllocateTiles(2, 1, first, last), 0u);
}

TEST_F(SwapFile, AnExistingFileOrLinkIsNeverOpenedNorEmptiedNorDeleted)
{
    {
        std::ofstream(Path("taken")) << "the user's own";
    }
    std::ofstream(Path("target")) << "elsewhere";
    ASSERT_EQ(symlink(Path("target").c_str(), Path("link").c_str()), 0);
    ASSERT_EQ(symlink(Path("missing").c_str(), Path("dangling").c_str()), 0);
    // A plain file, a link to a file and a link to nothing must all count as taken. Following the
    // last one would create "missing" outside the chosen name.
    for (const char* name : {"taken", "link", "dangling"}) {
        EXPECT_EQ(ThrownCode([&] {
                      CVirtualSwap swap(Folder(temp_.Path()), Text(name), CVirtualSwap::kReserve,
                                        CVirtualSwap::kMaximum, 0, &fake_);
                  }),
                  -48)
            << name;
    }
    // The sizes are those of the texts written above: 14 and 9 characters.
    EXPECT_EQ(std::filesystem::file_size(Path("taken")), 14u);
    EXPECT_EQ(std::filesystem::file_size(Path("target")), 9u);
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link")));
    EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

TEST_F(SwapFile, DisposeAndTheDestructorDeleteOnlyTheirOwnFile)
{
    std::ofstream(Path("other")) << "x";
    {
        CVirtualSwap swap(Folder(temp_.Path()), Text("mine"), CVirtualSwap::kReserve, CVirtualSwap::kMaximum, 0,
                          &fake_);
        EXPECT_TRUE(std::filesystem::exists(Path("mine")));
    }
    EXPECT_FALSE(std::filesystem::exists(Path("mine")));
    // The same name works again only because the first swap's destructor removed its file; a name
    // in use is refused.
    CVirtualSwap swap(Folder(temp_.Path()), Text("mine"), CVirtualSwap::kReserve, CVirtualSwap::kMaximum, 0, &fake_);
    swap.Dispose();
    EXPECT_FALSE(std::filesystem::exists(Path("mine")));
    EXPECT_TRUE(std::filesystem::exists(Path("other")));
    CVirtualTile* first = nullptr;
    CVirtualTile* last = nullptr;
    // After Dispose() a request for tiles yields none and does not throw.
    EXPECT_EQ(swap.AllocateTiles(0, 1, first, last), 0u);
}

TEST_F(SwapFile, AFailedGrowthDeletesTheNewTilesAndChangesNothing)
{
    {
        CVirtualSwap swap(Folder(temp_.Path()), Text("s"), CVirtualSwap::kReserve, CVirtualSwap::kMaximum, 0, &fake_);
        // The growth fails when the fork is gone underneath.
        swap.GetPort()->Close();
        CVirtualTile* first = nullptr;
        CVirtualTile* last = nullptr;
        // The new tiles must not reach the caller when the file cannot grow, since they would name
        // slots that do not exist.
        EXPECT_NE(ThrownCode([&] { swap.AllocateTiles(0, 4, first, last); }), 0);
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(swap.GetLength(), 0u);
    }
    // The file could not be emptied, and is deleted all the same.
    EXPECT_FALSE(std::filesystem::exists(Path("s")));
}

TEST(SwapPlatform, TheFirstDataObjectMakesSwapFilesInThePrivateFolderOfTheDrives)
{
    CService::DisposeAll();
    {
        // No heap is set up beforehand: constructing the data object has to start it and its swap.
        // The object lives in an inner scope so that it is gone before the services are disposed.
        CVirtualData data(2, 0, false, true);
        CVirtualHeap* heap = CVirtualHeap::Get(false);
        ASSERT_NE(heap, nullptr);
        ASSERT_TRUE(heap->IsSwapReady());
        ASSERT_GE(heap->CountSwaps(), 1u);
        const std::string path = heap->GetSwap(0)->GetFile()->Path().GetUTF8String();
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        const std::string folder = path.substr(0, path.find_last_of('/'));
        ASSERT_EQ(lstat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    CService::DisposeAll();
}

// A scratch volume of its own (a file system mounted for this test alone) holds its swap
// file in the user's folder at its top while the heap lives; once the heap is disposed
// nothing of it is left on that volume. In a child process with a mount namespace of
// its own, which answers what it found by its exit status.
TEST(SwapPlatform, ASwapFileOnAnotherVolumeLeavesNoFolderAtItsTop)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to mount a volume";
    ScratchFolder dir;
    const std::string top = dir / "volume";
    std::filesystem::create_directory(top);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The mounts are made private first, so that the new volume does not spread to the
        // parent's namespace. Status 77 stands for a system that forbids this, and the parent
        // turns it into a skip.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", top.c_str(), "tmpfs", 0, "size=64m") != 0)
            _exit(77);
        CService::DisposeAll();
        const std::string folder = top + "/.kalvex-" + std::to_string(geteuid()) + "/Cleanup At Startup";
        try {
            CVirtualHeap* heap = CVirtualHeap::Get(true);
            // The reference is taken from the folder after mounting, so it names the new volume
            // and not the one underneath.
            const std::vector<int> list{CVolume(CDirectory(CString(top.c_str()))).RefNum()};
            heap->InitSwap(&list);
            if (heap->CountSwaps() != 1)
                _exit(10);
            const std::string path = heap->GetSwap(0)->GetFile()->Path().GetUTF8String();
            if (path.rfind(folder + "/", 0) != 0)
                _exit(11);
            CService::DisposeAll();
        } catch (...) {
            // No exception may leave the child's branch, or the child would go on running as a
            // second copy of the test program. _exit also skips destructors, so the parent's
            // scratch folder is not removed here.
            _exit(12);
        }
        std::error_code error;
        // is_empty runs first and sets the error that is tested after it. Even an empty leftover
        // folder at the top counts as a failure.
        _exit(std::filesystem::is_empty(top, error) && !error ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so this comes before the codes are
    // told apart.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_NE(WEXITSTATUS(status), 10) << "one swap file, on the volume given";
    EXPECT_NE(WEXITSTATUS(status), 11) << "in the user's folder at the volume's top";
    EXPECT_NE(WEXITSTATUS(status), 12) << "no failure";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "nothing left at the volume's top";
}

} // namespace
