/*
 * Checks how the resource manager finds resources across a chain of open files, and how it reports
 * files it cannot open. The manager is one process-wide object reached through Get(), so the
 * fixture records the current file, opens two files in memory and puts the earlier state back
 * afterwards. Both files hold a TEXT resource with the same id and name, and their contents tell
 * which file answered. The two plain tests at the end go through real paths in /tmp instead and
 * clean up by themselves.
 */
#include "platform/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using Native::FourCharCode;
using Native::ResourceFile;
using Native::ResourceManager;

namespace {

constexpr std::uint32_t kText = FourCharCode("TEXT");
constexpr std::uint32_t kOnlyOld = FourCharCode("OLDx");
constexpr std::uint32_t kOnlyNew = FourCharCode("NEWx");

// The shared TEXT 1 carries the tag in its text, while the resource under ownType has id 7, no
// name and the bare tag as data. MakeFile("old", kOnlyOld) thus answers "text of old" for TEXT 1
// and "old" for OLDx 7.
ResourceFile MakeFile(const std::string& tag, std::uint32_t ownType)
{
    ResourceFile file;
    const std::string text = "text of " + tag;
    file.Add(kText, 1, "one", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    file.Add(ownType, 7, std::nullopt, std::span(reinterpret_cast<const std::uint8_t*>(tag.data()), tag.size()));
    return file;
}

std::string Text(const std::optional<Native::ResourceData>& r)
{
    return r ? std::string(r->bytes.begin(), r->bytes.end()) : std::string("<none>");
}

// Two files on the chain: "old" opened first, then "new", which is current.
class ResourceChain : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before the first OpenFile, because opening a file makes it the current one.
        saved = rm.CurrentFile();
        oldFile = rm.OpenFile(MakeFile("old", kOnlyOld));
        newFile = rm.OpenFile(MakeFile("new", kOnlyNew));
        ASSERT_GT(oldFile, 0);
        ASSERT_GT(newFile, 0);
    }
    void TearDown() override
    {
        rm.CloseFile(newFile);
        rm.CloseFile(oldFile);
        // Comes last, since closing the current file makes the manager choose another one.
        rm.UseFile(saved);
    }
    ResourceManager& rm = ResourceManager::Get();
    short saved = 0, oldFile = -1, newFile = -1;
};

} // namespace

TEST_F(ResourceChain, OpeningMakesTheFileCurrent)
{
    EXPECT_EQ(rm.CurrentFile(), newFile);
}

TEST_F(ResourceChain, SearchRunsFromTheCurrentFileTowardsOlderOnes)
{
    struct Case {
        bool fromOld;
        bool chain;
        std::uint32_t type;
        std::string expected;
    } cases[] = {
        {false, true, kText, "text of new"}, {false, false, kText, "text of new"}, {false, true, kOnlyOld, "old"},
        {false, false, kOnlyOld, "<none>"},  {true, true, kOnlyNew, "<none>"},     {true, true, kText, "text of old"},
        {true, false, kOnlyOld, "old"},
    };
    for (const Case& c : cases) {
        rm.UseFile(c.fromOld ? oldFile : newFile);
        // Follows the ids given out in MakeFile: 1 for the shared TEXT, 7 for a file's own type.
        const short id = c.type == kText ? 1 : 7;
        EXPECT_EQ(Text(rm.GetResource(c.type, id, c.chain)), c.expected)
            << (c.fromOld ? "old" : "new") << (c.chain ? " chain " : " alone ") << Native::FourCharText(c.type);
    }
    // The last case left the old file current, and the checks below need the search to start at
    // the new one.
    rm.UseFile(newFile);
    EXPECT_EQ(rm.GetResource(kOnlyOld, 7, true)->file, oldFile);
    EXPECT_EQ(Text(rm.GetNamedResource(kText, "one", true)), "text of new");
    // Names match by exact case: "One" does not find "one".
    EXPECT_FALSE(rm.GetNamedResource(kText, "One", true));
    EXPECT_EQ(rm.LastError(), Native::kResourceNotFound);
}

TEST_F(ResourceChain, CountsAndIndexesCoverTheSearchedFiles)
{
    EXPECT_EQ(rm.CountTypes(true), 3u); // TEXT, NEWx, OLDx: shared types count once
    EXPECT_EQ(rm.CountTypes(false), 2u);
    EXPECT_EQ(rm.IndexedType(1, true), kText);
    // The current file's types come first, so OLDx, which only the older file has, takes the last
    // place. Indexes start at 1; 0 and 4 lie outside the three types and answer 0.
    EXPECT_EQ(rm.IndexedType(3, true), kOnlyOld);
    EXPECT_EQ(rm.IndexedType(4, true), 0u);
    EXPECT_EQ(rm.IndexedType(0, true), 0u);
    EXPECT_EQ(rm.CountResources(kText, true), 2u);
    EXPECT_EQ(rm.CountResources(kText, false), 1u);
    EXPECT_EQ(Text(rm.GetIndexedResource(kText, 2, true)), "text of old");
    // The second TEXT is in the old file, out of reach when only the current file is searched.
    EXPECT_FALSE(rm.GetIndexedResource(kText, 2, false));
    EXPECT_FALSE(rm.GetIndexedResource(kText, 0, true));
}

TEST_F(ResourceChain, UnknownFileLeavesTheCurrentOne)
{
    rm.UseFile(1234);
    EXPECT_EQ(rm.LastError(), Native::kResourceFileNotOpen);
    EXPECT_EQ(rm.CurrentFile(), newFile);
}

TEST_F(ResourceChain, ClosingTheCurrentFileFallsBackToTheNewestLeft)
{
    rm.CloseFile(newFile);
    EXPECT_EQ(rm.CurrentFile(), oldFile);
    EXPECT_EQ(Text(rm.GetResource(kText, 1, true)), "text of old");
    // Stored in newFile so that TearDown closes this file and not the number already closed above.
    newFile = rm.OpenFile(MakeFile("again", kOnlyNew));
    EXPECT_EQ(rm.CurrentFile(), newFile);
}

TEST(ResourceManager, OpeningBadFilesFailsWithTheirCodes)
{
    ResourceManager& rm = ResourceManager::Get();
    const short current = rm.CurrentFile();
    EXPECT_EQ(rm.OpenFile("/nonexistent/Orthelion.rsrc"), -1);
    EXPECT_EQ(rm.LastError(), Native::kResourceFileNotFound);

    char path[] = "/tmp/rsrc-test-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "not a resource file", 19), 19);
    ::close(fd);
    EXPECT_EQ(rm.OpenFile(path), -1);
    EXPECT_EQ(rm.LastError(), Native::kResourceMapUnreadable);
    std::remove(path);
    // Neither failed open may change which file is current.
    EXPECT_EQ(rm.CurrentFile(), current);
}

TEST(ResourceManager, OpensASavedFile)
{
    ResourceManager& rm = ResourceManager::Get();
    char path[] = "/tmp/rsrc-test-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Writes over the empty file that mkstemp created to reserve a unique name.
    MakeFile("saved", kOnlyOld).Save(path);
    const short current = rm.CurrentFile();
    const short f = rm.OpenFile(path);
    ASSERT_GT(f, 0);
    // Without the chain only the file just opened is searched, so no other open file can supply
    // the answer.
    EXPECT_EQ(Text(rm.GetResource(kOnlyOld, 7, false)), "saved");
    rm.CloseFile(f);
    rm.UseFile(current);
    std::remove(path);
}
