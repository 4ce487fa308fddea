#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CFile.h"
#include "framework/foundation/CFilePort.h"
#include "support/ScratchFolder.h"

namespace {

using namespace Kalvex;
using filetest::Text;
using filetest::ThrownCode;

class FilePort : public ::testing::Test {
protected:
    void SetUp() override
    {
        filetest::WriteFile(dir / "data.bin", "0123456789");
        file = CFile(Text(dir / "data.bin"));
    }
    ScratchFolder dir;
    CFile file;
};

TEST_F(FilePort, ReadWriteLengthAndPosition)
{
    CFilePort port(file, kFileAccess_ReadWrite, kFilePort_Data, 0);
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(port.GetLength(), 10u);
    EXPECT_EQ(port.GetPosition(), 0u);

    char got[4] = {};
    port.ReadAt(got, 3, 2);
    EXPECT_EQ(std::string(got, 3), "234");
    EXPECT_EQ(port.GetPosition(), 5u);
    port.ReadRelative(got, 2, -4);
    EXPECT_EQ(std::string(got, 2), "12");
    port.WriteRelative("ab", 2, 1); // at 4
    EXPECT_EQ(port.GetPosition(), 6u);
    port.WriteAt("XY", 2, 0);
    port.SetLength(8);
    EXPECT_EQ(port.GetLength(), 8u);
    port.Flush();
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(filetest::ReadFile(dir / "data.bin"), "XY23ab67");
}

TEST_F(FilePort, ReadPositionsPastTheEndThrowEndOfFileOnRead)
{
    CFilePort port(file, kFileAccess_Read, kFilePort_Data, kFilePort_NoCache);
    char got[16] = {};
    port.SetReadPosition(25);
    EXPECT_EQ(port.GetLength(), 10u); // not grown
    EXPECT_EQ(ThrownCode([&] { port.Read(got, 1); }), -39);
    EXPECT_EQ(ThrownCode([&] { port.ReadAt(got, 11, 0); }), -39);
    EXPECT_EQ(ThrownCode([&] { port.ReadAt(got, 4, 8); }), -39);
    port.ReadAt(got, 10, 0);
    EXPECT_EQ(std::string(got, 10), "0123456789");
    EXPECT_EQ(ThrownCode([&] { port.SetReadRelative(-11); }), -40);
    EXPECT_EQ(ThrownCode([&] { port.Write("x", 1); }), -61);
}

TEST_F(FilePort, WritePositionsPastTheEndGrowTheFork)
{
    CFilePort port(file, kFileAccess_ReadWrite, kFilePort_Data, kFilePort_Cache | kFilePort_NoCache);
    port.SetWritePosition(16);
    EXPECT_EQ(port.GetLength(), 16u);
    EXPECT_EQ(port.GetPosition(), 16u);
    port.SetWriteRelative(4);
    EXPECT_EQ(port.GetLength(), 20u);
    port.Write("!", 1);
    EXPECT_EQ(port.GetLength(), 21u);
    EXPECT_EQ(ThrownCode([&] { port.SetWriteRelative(-22); }), -40);
    port.Close();
    const std::string bytes = filetest::ReadFile(dir / "data.bin");
    EXPECT_EQ(bytes, std::string("0123456789") + std::string(10, '\0') + "!");
}

TEST_F(FilePort, ClosedPortsAndRefusedForks)
{
    CFilePort closed;
    EXPECT_FALSE(closed.IsOpen());
    char byte = 0;
    EXPECT_EQ(ThrownCode([&] { closed.Read(&byte, 1); }), -38);
    EXPECT_EQ(ThrownCode([&] { closed.GetLength(); }), -38);
    closed.Close();

    struct Case {
        const char* what;
        CFile target;
        EFilePort fork;
        int expected;
    };
    const Case cases[] = {
        {"resource fork", file, kFilePort_Resource, -1409},
        {"no file", CFile(), kFilePort_Data, -43},
        {"a folder held as a file", CFile(CDirectory(Text(dir.Path())).Ref()), kFilePort_Data, -1302},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ThrownCode([&] { CFilePort(c.target, kFileAccess_Read, c.fork, 0); }), c.expected);
        CFilePort port(file, kFileAccess_Read, kFilePort_Data, 0);
        EXPECT_EQ(ThrownCode([&] { port.Open(c.target, kFileAccess_Read, c.fork); }), c.expected);
        EXPECT_FALSE(port.IsOpen());
    }
}

} // namespace
