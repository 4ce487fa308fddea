/*
 * Exercises StdExportFolder on real files: creating a file inside the folder, writing through its
 * stream and completing it with Close. Content is checked by reading the file back after Close.
 * Names that would lead out of the folder, and names already taken by a directory, must end in
 * export_error.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/exchange/StdExportFolder.h"
#include "core/exchange/export_error.h"
#include "core/model/ByteStreamOperators.h"
#include "core/model/byte_stream_exception.h"
#include "support/ScratchFolder.h"

using namespace Tavolin;

namespace {

std::string Contents(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(StdExportFolder, ReplacesTheWholeContentOfAnExistingFile)
{
    ScratchFolder scratch;
    // The temporary stream is destroyed at the end of this statement, so the old text is on disk
    // before CreateFile runs.
    std::ofstream(scratch / "plan.dxf") << "an older and much longer export";
    StdExportFolder folder(scratch.Path());
    auto file = folder.CreateFile("plan.dxf");
    EXPECT_EQ(file->DisplayName(), "plan.dxf");
    for (char c : std::string("EOF\n"))
        file->Stream() << c;
    file->Close();
    EXPECT_EQ(Contents(scratch / "plan.dxf"), "EOF\n");
}

TEST(StdExportFolder, RefusesNamesThatLeaveTheFolder)
{
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch / "inner");
    StdExportFolder folder(scratch / "inner");
    // The length 3 keeps the zero byte inside the last name; without it the string would end after
    // "a" and be an ordinary name.
    for (std::string name :
         std::vector<std::string>{"", ".", "..", "../escape.png", "a/b.png", std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(folder.CreateFile(name), export_error);
    }
    EXPECT_FALSE(std::filesystem::exists(scratch / "escape.png"));
    // A folder in the way cannot be made into a file.
    std::filesystem::create_directory(scratch / "inner/taken.3ds");
    EXPECT_THROW(folder.CreateFile("taken.3ds"), export_error);
}

TEST(StdExportFolder, AFailedCompletionIsThrownByCloseNotByTheDestructor)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    StdExportFolder folder("/dev");
    auto file = folder.CreateFile("full");
    // Linux's /dev/full refuses all writes for lack of space. The byte is accepted into the stream
    // here and the failure comes out at Close.
    file->Stream() << 'x';
    EXPECT_THROW(file->Close(), byte_stream_exception);

    auto unclosed = folder.CreateFile("full");
    unclosed->Stream() << 'y';
    // An exception leaving a destructor would normally end the program, so the same failure has to
    // stay silent here.
    EXPECT_NO_THROW(unclosed.reset());
}
