/*
 * Compares what the Native volume queries report with stat and statvfs on the running host.
 * Volumes are reached by index, by reference number and through a file on them, and the answers
 * have to agree.
 */
#include "platform/system/Volumes.h"

#include "platform/system/SpecialFolders.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace {

using namespace Native;

TEST(NativeVolumes, IndexedVolumesEndWithNoSuchVolume)
{
    VolumeInfo first;
    ASSERT_EQ(GetIndexedVolume(1, first), 0);
    EXPECT_NE(first.driveNumber, 0);
    EXPECT_EQ(first.root.path, "/"); // the system volume comes first
    int count = 0;
    VolumeInfo info;
    // Indexes start at 1, so count + 1 is the next volume, and after the loop it is the first
    // index that fails. The limit of 1000 ends the test if the list never does.
    while (GetIndexedVolume(count + 1, info) == 0) {
        ++count;
        ASSERT_LT(count, 1000);
        EXPECT_GT(info.totalBytes, 0u);
        EXPECT_LE(info.freeBytes, info.totalBytes);
    }
    EXPECT_EQ(GetIndexedVolume(count + 1, info), kErrNoSuchVolume);
    EXPECT_EQ(GetIndexedVolume(0, info), kErrNoSuchVolume);
    EXPECT_EQ(GetVolumeInfo(0, info), kErrNoSuchVolume);
}

TEST(NativeVolumes, AnEntryLiesOnTheVolumeOfItsFileSystem)
{
    ScratchFolder dir;
    FileRef ref;
    ASSERT_EQ(MakeRef(dir.Path(), ref), 0);
    short refNum = 0, again = 0;
    ASSERT_EQ(GetVolumeOfEntry(ref, refNum), 0);
    ASSERT_EQ(GetVolumeOfEntry(ref, again), 0);
    EXPECT_EQ(refNum, again);
    VolumeInfo info;
    ASSERT_EQ(GetVolumeInfo(refNum, info), 0);
    EXPECT_EQ(info.refNum, refNum);
    EXPECT_EQ(info.root.device, ref.device);
    struct statvfs vfs {};
    ASSERT_EQ(statvfs(dir.Path().c_str(), &vfs), 0);
    // f_blocks counts units of f_frsize bytes. The cast comes before the multiplication so that
    // the product is computed in 64 bits.
    EXPECT_EQ(info.totalBytes, static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize);
    EXPECT_EQ((info.attributes & kVolumeSoftwareLock) != 0, (vfs.f_flag & ST_RDONLY) != 0);

    short system = 0;
    ASSERT_EQ(GetSystemVolume(system), 0);
    VolumeInfo systemInfo;
    ASSERT_EQ(GetVolumeInfo(system, systemInfo), 0);
    struct stat st {};
    ASSERT_EQ(stat(kSystemFolderPath, &st), 0);
    EXPECT_EQ(systemInfo.root.device, static_cast<std::uint64_t>(st.st_dev));
}

} // namespace
