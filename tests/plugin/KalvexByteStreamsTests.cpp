#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/exchange/ExportFixture.h"
#include "core/exchange/WriteSceneFiles.h"
#include "core/exchange/export_error.h"
#include "core/images/RowPool.h"
#include "core/images/SourceImage.h"
#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CFile.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemError.h"
#include "platform/system/ReplacementFile.h"
#include "plugin/host/KalvexByteStreams.h"
#include "support/ScratchFolder.h"

namespace {

Kalvex::CString Utf8(const std::string& s)
{
    Kalvex::CString c;
    c.AssignUTF8(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned int>(s.size()));
    return c;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KalvexByteStreams, WritesThroughTheContainerAndRepositionsWithinIt)
{
    ScratchFolder scratch;
    Project::KalvexExportFolder folder{Kalvex::CDirectory(Utf8(scratch.Path()))};
    {
        auto file = folder.CreateFile("out.bin");
        OByteStream& out = file->Stream();
        unsigned char const bytes[] = "0123456789";
        out.WriteBlock(bytes, 0);
        EXPECT_EQ(out.CurPos(), 0u);
        out.WriteBlock(bytes, 10);
        EXPECT_EQ(out.CurPos(), 10u);
        out.CurPos(4);
        out.Put('x');
        EXPECT_EQ(out.CurPos(), 5u);
        EXPECT_EQ(file->DisplayName(), "out.bin");
        file->Close();
        EXPECT_FALSE(std::filesystem::exists(scratch / "out.bin")) << "closed, the file waits for the commit";
        folder.Commit();
    }
    EXPECT_EQ(Contents(scratch / "out.bin"), "0123x56789");

    // Made again, the file starts empty and replaces the whole earlier one.
    {
        auto file = folder.CreateFile("out.bin");
        file->Stream().Put('a');
        file->Close();
        folder.Commit();
    }
    EXPECT_EQ(Contents(scratch / "out.bin"), "a");
}

// Files in the folder's own entries: names of one component only, nothing left beside
// the file once it is closed or given up.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An export that fails on the way (the writer throws, a write fails) never completes its
// file: the earlier file of that name stays whole, a new name leaves nothing behind, and
// only a file that is closed takes its name.
TEST(KalvexByteStreams, AFileThatIsNotClosedLeavesTheEarlierOneWhole)
{
    ScratchFolder scratch;
    {
        std::ofstream(scratch / "plan.dxf", std::ios::binary) << "the earlier export";
    }
    Project::KalvexExportFolder folder{Kalvex::CDirectory(Utf8(scratch.Path()))};
    try {
        auto replaced = folder.CreateFile("plan.dxf");
        auto fresh = folder.CreateFile("new.dxf");
        unsigned char const half[] = "0\nSECTION\n";
        replaced->Stream().WriteBlock(half, sizeof half - 1);
        fresh->Stream().WriteBlock(half, sizeof half - 1);
        EXPECT_EQ(Contents(scratch / "plan.dxf"), "the earlier export") << "nothing shows before it is closed";
        throw std::runtime_error("the writer failed");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(Contents(scratch / "plan.dxf"), "the earlier export");
    EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"plan.dxf"}));
}

// What cannot be made is the framework's error, before anything is touched: a name that
// is not one component, a folder of that name, a folder that cannot be written.
TEST(KalvexByteStreams, AFileThatCannotBeMadeIsAFrameworkErrorAndTouchesNothing)
{
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch / "taken");
    std::filesystem::create_directory(scratch / "locked");
    {
        std::ofstream(scratch / "locked/plan.dxf", std::ios::binary) << "kept";
    }
    std::filesystem::permissions(scratch / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Project::KalvexExportFolder folder{Kalvex::CDirectory(Utf8(scratch.Path()))};
    EXPECT_THROW(folder.CreateFile("a/b.dxf"), Kalvex::CSystemError);
    EXPECT_THROW(folder.CreateFile(".."), Kalvex::CSystemError);
    EXPECT_THROW(folder.CreateFile("taken"), Kalvex::CSystemError);
    if (::geteuid() != 0) {
        Project::KalvexExportFolder locked{Kalvex::CDirectory(Utf8(scratch / "locked"))};
        EXPECT_THROW(locked.CreateFile("plan.dxf"), Kalvex::CSystemError);
        EXPECT_EQ(Contents(scratch / "locked/plan.dxf"), "kept");
    }
    std::filesystem::permissions(scratch / "locked", std::filesystem::perms::owner_all);
    EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"locked", "taken"}));
}

// A scene export whose texture cannot be made reports it, and its files take their
// names only as a whole: the scene, the exchange file and every texture of the earlier
// export stay as they were, and no temporary is left.
TEST(KalvexByteStreams, ASceneExportWhoseTextureFailsLeavesEveryEarlierFileAsItWas)
{
    exportfixture::ExportFixture f;
    f.AddForeshortenedPlane();
    std::vector<std::string> names = {"a b.3ds", "a b.orx"};
    const std::size_t planes = f.Hub().GetSurfacesModeManager()->GetHitTestOrderedList().size();
    for (std::size_t i = 0; i < planes; ++i)
        names.push_back("ab" + std::to_string(i) + ".png");
    ScratchFolder scratch;
    for (const std::string& name : names)
        std::ofstream(scratch / name, std::ios::binary) << "earlier " << name;
    {
        Project::KalvexExportFolder folder{Kalvex::CDirectory(Utf8(scratch.Path()))};
        std::string name = "a b";
        EXPECT_THROW(Tavolin::WriteSceneFiles(f.doc, name, folder, true), Tavolin::export_error);
    }
    for (const std::string& file : names)
        EXPECT_EQ(Contents(scratch / file), "earlier " + file);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Entries(scratch.Path()), names) << "no temporary file is left";
}

// The streams of an export held among its renames; the child is given the ends it needs.
int holdIn = -1, holdOut = -1;

// A scene export into `into` as the flyout's makes it, in a child process: first alone
// into `alone`, to show what it makes, then, once prepare has set its hooks, into the
// folder others export to. The second exporter's picture is another (of another size,
// and so another camera), so that every file of its export differs from the first's.
pid_t ExportInAChild(bool second, const std::string& alone, const std::string& into, void (*prepare)())
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    try {
        exportfixture::ExportFixture f;
        if (second) {
            auto picture = std::make_unique<Tavolin::ImageReference<Tavolin::TiledImage>>(
                Tavolin::kReference8Bit, Tavolin::Point<int>(900, 700));
            picture->CreateArea(Tavolin::Rect<int>(0, 0, 900, 700));
            for (int y = 0; y < 700; ++y)
                for (int x = 0; x < 900; ++x)
                    picture->Get8()->Set(Tavolin::ImagePixel{40, 200, 40, 0}, x, y);
            f.Hub().InstallSourceImage(std::make_unique<Tavolin::SourceImage>(std::move(picture), L"second"));
        }
        for (const std::string& folder : {alone, into}) {
            if (folder == into)
                prepare();
            Project::KalvexExportFolder files{Kalvex::CDirectory(Utf8(folder))};
            std::string name = "y.3ds";
            Tavolin::WriteSceneFiles(f.doc, name, files, true);
        }
    } catch (...) {
        _exit(1);
    }
    _exit(0);
}

int Wait(pid_t child)
{
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Two 3DS exports to one file, as two runs' flyouts make them: with the first held once
// its scene had taken its name, the second exported, and the set was y.3ds of one and
// the textures of the other, both done well. The second now waits for the first's
// renames, and the set is all the second's, file for file what it makes alone.
TEST(KalvexByteStreams, TwoSceneExportsToOneFileLeaveTheSetOfOne)
{
    // The exporters start their own row threads, none inherited half alive.
    Tavolin::RowPool::Shutdown();
    ScratchFolder temporary, first, second, shared;
    const char* tmp = getenv("TMPDIR");
    const std::string savedTmp = tmp ? tmp : "";
    setenv("TMPDIR", temporary.Path().c_str(), 1);
    int release[2], held[2], waiting[2];
    ASSERT_EQ(pipe(release), 0);
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(waiting), 0);
    holdIn = release[0];
    holdOut = held[1];
    const pid_t a = ExportInAChild(false, first.Path(), shared.Path(), [] {
        Native::ReplacementFile::afterRename = [](int made) {
            char byte = 'h';
            if (made == 1 && write(holdOut, &byte, 1) == 1)
                (void)!read(holdIn, &byte, 1);
        };
    });
    close(held[1]);
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1) << "the first export is held among its renames";
    holdOut = waiting[1];
    const pid_t b = ExportInAChild(true, second.Path(), shared.Path(), [] {
        Native::ReplacementFile::afterRename = [](int made) {
            if (made == 1)
                (void)!write(holdOut, "r", 1);
        };
        Native::ReplacementFile::beforeLockWait = [](const std::string&) { (void)!write(holdOut, "w", 1); };
    });
    close(waiting[1]);
    ASSERT_EQ(read(waiting[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'w') << "the second export waits for the first's renames";
    ASSERT_EQ(write(release[1], "g", 1), 1);
    EXPECT_EQ(Wait(a), 0);
    EXPECT_EQ(Wait(b), 0);
    for (int fd : {release[0], release[1], held[0], waiting[0]})
        close(fd);
    if (tmp)
        setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");

    const std::vector<std::string> names = Entries(second.Path());
    ASSERT_EQ(names, Entries(first.Path()));
    ASSERT_EQ(Entries(shared.Path()), names) << "the set's files, and no temporary";
    for (const std::string& name : names) {
        ASSERT_NE(Contents(first / name), Contents(second / name)) << name << " tells the exports apart";
        EXPECT_TRUE(Contents(shared / name) == Contents(second / name)) << name << " is the second export's";
    }
}

// The rename after which an exporter is killed.
int killAfter = 0;

// A scene export killed among its renames, with y.3ds in place and its textures not yet:
// the next export into the folder removed the killed one's temporaries and kept files, so
// that the set was y.3ds of the killed export with the exchange file and textures of the
// one before. The next export now completes the killed one's set from the record its lock
// kept, and nothing of it is left aside.
TEST(KalvexByteStreams, ASceneExportKilledAmongItsRenamesIsCompletedByTheNextExportThere)
{
    Tavolin::RowPool::Shutdown();
    ScratchFolder temporary, first, second;
    const char* tmp = getenv("TMPDIR");
    const std::string savedTmp = tmp ? tmp : "";
    setenv("TMPDIR", temporary.Path().c_str(), 1);
    ASSERT_EQ(Wait(ExportInAChild(false, first.Path(), second.Path(), [] {})), 0);
    const std::vector<std::string> names = Entries(first.Path());
    ASSERT_GT(names.size(), 2u);
    // Killed after the scene's rename, and after the last, before the old files went.
    for (const int renames : {1, int(names.size())}) {
        SCOPED_TRACE("killed after rename " + std::to_string(renames));
        ScratchFolder shared;
        ASSERT_EQ(Wait(ExportInAChild(false, first.Path(), shared.Path(), [] {})), 0);
        killAfter = renames;
        const pid_t killed = ExportInAChild(true, second.Path(), shared.Path(), [] {
            Native::ReplacementFile::afterRename = [](int made) {
                if (made == killAfter)
                    raise(SIGKILL);
            };
        });
        ASSERT_EQ(Wait(killed), 128 + SIGKILL);
        {
            Native::ReplacementFile next(shared / "other.bin");
        }
        EXPECT_EQ(Entries(shared.Path()), names) << "the set's files, and nothing aside";
        for (const std::string& name : names) {
            ASSERT_NE(Contents(first / name), Contents(second / name)) << name << " tells the exports apart";
            EXPECT_TRUE(Contents(shared / name) == Contents(second / name)) << name << " is the killed export's";
        }
        for (const std::string& entry : Entries(temporary / ("kalvex-" + std::to_string(geteuid()))))
            EXPECT_NE(entry.rfind(".replacing-in-", 0), 0u) << entry << ": no set's lock is left";
    }
    if (tmp)
        setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(KalvexByteStreams, ReadingPastTheEndIsTheContainersError)
{
    ScratchFolder scratch;
    {
        std::ofstream(scratch / "in.bin", std::ios::binary) << "abcd";
    }
    Kalvex::CFile file(Utf8(scratch / "in.bin"));
    Kalvex::CFileContainer container(file, Kalvex::kFileAccess_Read, Kalvex::kFilePort_Data,
                                     Kalvex::CFlags<unsigned int>());
    Tavolin::IKalvexByteStream in(container);
    EXPECT_EQ(in.Length(), 4u);
    EXPECT_EQ(in.Get(), 'a');
    unsigned char two[2];
    in.ReadBlock(two, 2);
    EXPECT_EQ(two[1], 'c');
    EXPECT_EQ(in.CurPos(), 3u);
    in.CurPos(1);
    EXPECT_EQ(in.Get(), 'b');
    unsigned char many[8];
    EXPECT_ANY_THROW(in.ReadBlock(many, 8));
    EXPECT_ANY_THROW(in.CurPos(5));
}

} // namespace
