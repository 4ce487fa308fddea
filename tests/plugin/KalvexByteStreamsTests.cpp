#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CFile.h"
#include "framework/foundation/CString.h"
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
    }
    EXPECT_EQ(Contents(scratch / "out.bin"), "0123x56789");

    // Made again, the file starts empty.
    {
        auto file = folder.CreateFile("out.bin");
        file->Stream().Put('a');
    }
    EXPECT_EQ(Contents(scratch / "out.bin"), "a");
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
