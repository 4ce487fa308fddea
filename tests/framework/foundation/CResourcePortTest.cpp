/*
 * Tests resource lookup through ports, which can search one file or the chain, with an icon index
 * that answers ahead of the files for icon types. The fixture builds a real resource file and an
 * index beside it whose texts differ, so the text returned tells which source answered. Further
 * tests cover a broken index, the current file being left as it was, and the start-up search for
 * the file holding 'Klvx'. The data provider is a single shared instance, so it is reset around
 * each fixture test.
 */
#include "framework/foundation/CResourcePort.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/KalvexStartup.h"
#include "platform/resources/ResourceFile.h"
#include "support/IconIndexWriter.h"
#include "support/ResourceFixture.h"
#include "support/TestProcess.h"

using namespace Kalvex;
using Native::FourCharCode;

namespace {

// Takes the length from the block, since resource data need not end in a zero byte.
std::string Text(const CBlock& b)
{
    return std::string(reinterpret_cast<const char*>(b.GetData()), b.GetSize());
}

// A resource file with layouts and icons, and an icon index beside it that serves some
// of the same icons from its data file.
class ResourcePorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sources must exist before the compile step below, which refers to them by name.
        fixture.Write("marker.txt", "Kalvex");
        fixture.Write("layout.txt", "layout from the file");
        fixture.Write("icon.png", "icon from the file");
        fixture.Write("empty-name.txt", "the empty name");
        fixture.Write("only-file.png", "only in the file");
        // Each line gives a type, an id, an optional quoted name and the source. Id 5 has an
        // explicitly empty name, which the lookup with a null name relies on.
        file = fixture.CompileAndOpen("Klvx 0 marker.txt\n"
                                      "LUMf 300 \"PDialog.lumo\" layout.txt\n"
                                      "PICr 300 icon.png\n"
                                      "PNGf 5 \"\" empty-name.txt\n"
                                      "PNGf 6 only-file.png\n");

        TestSupport::IconFamilySpec alpha;
        alpha.name = "Alpha_300";
        alpha.offset[0][0] = 1, alpha.size[0][0] = 5; // PICr: state 0, low resolution
        alpha.offset[1][2] = 6, alpha.size[1][2] = 4; // HICd: state 2, high resolution
        alpha.width[0] = alpha.height[0] = 16;
        alpha.hotX[0] = 2, alpha.hotY[0] = 3;
        TestSupport::IconFamilySpec tool;
        tool.name = "TB_editPlane";
        tool.offset[0][0] = 10, tool.size[0][0] = 3;
        tool.width[0] = tool.height[0] = 24;
        const std::string files[4] = {"Icons.dat", "Icons@2x.dat", "", ""};
        const auto index = TestSupport::WriteIconIndex(files, {alpha, tool});
        // Built from iterators because the index is binary: a C string would end at its first zero
        // byte.
        fixture.Write("IconResources.idx", std::string(index.begin(), index.end()));
        // The filler makes a wrong offset visible. Bytes 1 to 5 are "INDEX" and bytes 10 to 12 are
        // "PNG"; in the other file bytes 6 to 9 are "DIMS".
        fixture.Write("Icons.dat", "-INDEX----PNG");
        fixture.Write("Icons@2x.dat", "......DIMS");
        process.resourcesPath = fixture.Folder();
        // Comes after the path and the files are in place, so that the next lookup reads this
        // folder's index and not one kept from an earlier test.
        CResourceDataProvider::Instance().Reset();
    }
    void TearDown() override { CResourceDataProvider::Instance().Reset(); }

    TestSupport::ResourceFixture fixture{"ports"};
    TestSupport::TestProcess process;
    short file = -1;
};

} // namespace

TEST_F(ResourcePorts, IconIndexAnswersFirstForIconTypes)
{
    CObjectBlock data;
    const CResourcePort chain(true);
    // PICr 300 exists in both sources; the index wins over "icon from the file".
    ASSERT_TRUE(chain.GetByID(data, FourCharCode("PICr"), 300, true));
    EXPECT_EQ(Text(data), "INDEX"); // Alpha_300, state 0, resolution 0
    ASSERT_TRUE(chain.GetByID(data, FourCharCode("HICd"), 300, true));
    EXPECT_EQ(Text(data), "DIMS");
    // The index holds the name without an extension, so ".PNG" is dropped before the lookup,
    // whatever its case.
    ASSERT_TRUE(chain.GetByName(data, FourCharCode("PNGf"), "TB_editPlane.PNG", true));
    EXPECT_EQ(Text(data), "PNG");
    // LUMf is not an icon type and goes straight to the resource file.
    ASSERT_TRUE(chain.GetByID(data, FourCharCode("LUMf"), 300, true));
    EXPECT_EQ(Text(data), "layout from the file");
    ASSERT_TRUE(chain.GetByID(data, FourCharCode("PNGf"), 6, true)); // not in the index
    EXPECT_EQ(Text(data), "only in the file");

    int w = 0, h = 0, x = 0, y = 0;
    CResourceDataProvider& provider = CResourceDataProvider::Instance();
    // Size and hot spot belong to the whole icon family: PICn gets an answer although no data was
    // given for that type.
    EXPECT_TRUE(provider.GetIconSizeByID(FourCharCode("PICn"), 300, w, h));
    EXPECT_EQ(w, 16);
    EXPECT_TRUE(provider.GetIconHotSpotByID(FourCharCode("HICd"), 300, x, y));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    EXPECT_FALSE(provider.GetIconHotSpotByName(FourCharCode("PNGf"), "TB_editPlane.png", x, y)); // name unchanged
    EXPECT_FALSE(provider.GetIconSizeByID(FourCharCode("LUMf"), 300, w, h));
}

TEST_F(ResourcePorts, BrokenIndexLeavesEverythingToTheFiles)
{
    // Replaces the index before anything has read it, since SetUp merely reset the provider.
    // Nothing follows the header line here.
    fixture.Write("IconResources.idx", "Marrowick Icon Resource Index 1.0\r");
    CObjectBlock data;
    ASSERT_TRUE(CResourcePort(true).GetByID(data, FourCharCode("PICr"), 300, true));
    EXPECT_EQ(Text(data), "icon from the file");
    EXPECT_TRUE(CResourceDataProvider::Instance().Failed());
    int x, y;
    EXPECT_FALSE(CResourceDataProvider::Instance().GetIconHotSpotByID(FourCharCode("PICr"), 300, x, y));
}

TEST_F(ResourcePorts, CurrentFileStaysAndMissesEmptyTheBlock)
{
    CObjectBlock data;
    // Old contents make the check meaningful: a miss has to empty the block, not leave stale bytes
    // in it.
    data.Assign("old bytes", 0, 9);
    // A lookup in a particular file may have to switch the current one, so each kind of port is
    // followed by a check that this value is back, after hits and misses alike.
    const short current = GetCurrentResourcePort();
    const CResourcePort defaultPort(true);
    EXPECT_FALSE(defaultPort.GetByID(data, FourCharCode("LUMf"), 999, true));
    EXPECT_TRUE(data.IsEmpty());
    EXPECT_EQ(GetCurrentResourcePort(), current);

    // This port is limited to the system file, so it must miss a layout that the fixture's own
    // file does hold.
    const CResourcePort system(GetSystemResourcePort(), false);
    EXPECT_FALSE(system.GetByName(data, FourCharCode("LUMf"), "PDialog.lumo", true));
    EXPECT_EQ(GetCurrentResourcePort(), current);
    const CResourcePort own(file, false);
    ASSERT_TRUE(own.GetByName(data, FourCharCode("LUMf"), "PDialog.lumo", true));
    EXPECT_EQ(Text(data), "layout from the file");
    // A null name is treated as the empty name and finds id 5.
    ASSERT_TRUE(own.GetByName(data, FourCharCode("PNGf"), nullptr, true));
    EXPECT_EQ(Text(data), "the empty name");
    // 255 is the largest length that fits in one byte; such a name is simply not found.
    EXPECT_FALSE(own.GetByName(data, FourCharCode("LUMf"), std::string(255, 'n').c_str(), true));
    EXPECT_EQ(GetCurrentResourcePort(), current);

    ASSERT_EQ(own.TypeCount(), 4u);
    EXPECT_EQ(own.GetType(0), FourCharCode("Klvx"));
    // Indexes start at 0, so with four types index 4 is past the end and gives 0.
    EXPECT_EQ(own.GetType(4), 0u);
    EXPECT_EQ(own.ResourceCount(FourCharCode("PNGf")), 2u);
    // Index 1 is the second PNGf resource, id 6; index 2 is past the end and fails.
    ASSERT_TRUE(own.GetByIndex(data, FourCharCode("PNGf"), 1, true));
    EXPECT_EQ(Text(data), "only in the file");
    EXPECT_FALSE(own.GetByIndex(data, FourCharCode("PNGf"), 2, true));
}

TEST_F(ResourcePorts, StartUpFindsTheFileHoldingKlvx)
{
    // Forgets the remembered file so that the next request searches afresh.
    ClearResourceRefNum();
    Native::ResourceManager::Get().UseFile(0); // another file current: the lookup searches the chain
    EXPECT_EQ(GetResourceRefNum(), 0); // the system file alone cannot see it
    ClearResourceRefNum();
    Native::ResourceManager::Get().UseFile(file);
    KalvexInitialize();
    EXPECT_EQ(GetModuleResourcePort(), file);
    EXPECT_EQ(GetProcessResourcePort(), file);
    EXPECT_TRUE(IsMainThread());
    // Moving the current file away shows that the number found at start-up is remembered and not
    // looked up again.
    Native::ResourceManager::Get().UseFile(0);
    EXPECT_EQ(GetResourceRefNum(), file); // kept
    KalvexDispose();
    EXPECT_EQ(GetResourceRefNum(), 0); // looked up again: without 'Klvx' in reach, the current file
    // The request above stored a result again; clearing it keeps it from later tests.
    ClearResourceRefNum();
}

TEST(KalvexStartup, VersionAndConstants)
{
    EXPECT_EQ(KalvexVersion(), 0x0100000Fu);
    EXPECT_EQ(std::to_string(KalvexVersionMajor()) + "." + std::to_string(KalvexVersionMinor()) + "."
                  + std::to_string(KalvexVersionBuild()),
              KalvexVersionStr());
    EXPECT_TRUE(UIMacAqua());
    EXPECT_FALSE(UIWinClassic());
    EXPECT_FALSE(HostIsCarbon());
    // major << 16 | minor << 8 | patch of the running kernel, each capped at 255.
    struct utsname name {};
    ASSERT_EQ(::uname(&name), 0);
    std::istringstream release(name.release);
    // Parts missing from the release text stay 0. A release of "5.15.0-91" reads as 5, 15 and 0,
    // which makes the expected version 0x050F00.
    unsigned int part[3] = {0, 0, 0};
    char dot = 0;
    release >> part[0] >> dot >> part[1] >> dot >> part[2];
    const unsigned int version = GSystemVersion();
    EXPECT_EQ(version >> 24, 0u);
    // The top byte was just shown to be zero, so this shift leaves the major number alone.
    EXPECT_GE(version >> 16, 2u) << name.release; // no kernel this runs on is older
    // The shifts are 16, 8 and 0, for the major, minor and patch bytes.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((version >> (16 - 8 * i)) & 0xFF, std::min(part[i], 255u)) << name.release;
    EXPECT_EQ(GSystemVersion(), version);
    EXPECT_THROW(GetCoreFoundationBundle(), CSystemError);
}
