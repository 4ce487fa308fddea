// The core's host exchange run against the stand-in host through the shell's access.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/exchange/HostPixels.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "host/Descriptor.h"
#include "host/HostFixtures.h"
#include "hostapi/HostSuites.h"
#include "plugin/host/CHostAccess.h"
#include "plugin/host/CMarrowickError.h"

namespace {

// Copies each channel of the layer into a flat array, row by row, so that the sample at (x, y) is
// at y * width + x. Being copies, the values taken before a save are still there to compare with
// after it.
std::vector<std::vector<std::uint16_t>> LayerValues(Host::HostDocument& doc)
{
    std::vector<std::vector<std::uint16_t>> values;
    for (auto& channel : doc.Layer()) {
        std::vector<std::uint16_t> v;
        for (std::size_t i = 0; i < std::size_t(doc.Width()) * std::size_t(doc.Height()); ++i)
            v.push_back(channel->HostValue(i));
        values.push_back(v);
    }
    return values;
}

TEST(HostAccess, LoadsTheHostDocumentAndSavesItUnchangedWhenUntouched)
{
    for (int depth : {8, 16})
        for (int channels : {3, 4, 5}) {
            // 5: four channels over a lower layer, so that merged and target differ.
            auto const lower = HostTest::Pattern(300, 260, 3, depth);
            // The value 5 is a case label, not a channel count: it is cut to four here and adds
            // the lower layer below.
            HostTest::SessionOver host(HostTest::Pattern(300, 260, std::min(channels, 4), depth), false, nullptr,
                                       nullptr, "picture.png", {}, channels == 5 ? &lower : nullptr);
            // The load and save calls take no host argument and work through this object, so it
            // has to exist before them and outlive them.
            Kalvex::CHostAccess access(&host.Record());
            auto const before = LayerValues(*host.document);
            Tavolin::Document document;
            // Set before the load, so the text must also get through a load from a host that has
            // nothing stored yet.
            document.GetDocumentData()->DataRef("planes text");
            ASSERT_TRUE(Tavolin::DoLoadImage(document));
            auto* ref = document.GetDocumentData()->GetSourceImage()->GetImage();
            ASSERT_TRUE(ref);
            SCOPED_TRACE(testing::Message() << depth << " " << channels);
            if (channels == 3) {
                // Row 240 of 300 samples plus 120 is 72120. With x and y swapped it would be
                // 36240, so the check also tells the axes apart.
                std::size_t const i = 240 * 300 + 120; // (120, 240)
                if (depth == 8) {
                    ASSERT_TRUE(ref->Get8());
                    auto const p = *ref->Get8()->At(120, 240);
                    EXPECT_EQ(p.r, before[0][i]);
                    EXPECT_EQ(p.g, before[1][i]);
                    EXPECT_EQ(p.b, before[2][i]);
                    // Without a transparency channel the loaded pixel has 0 in a, not 255.
                    EXPECT_EQ(p.a, 0);
                } else {
                    ASSERT_TRUE(ref->Get16());
                    auto const p = *ref->Get16()->At(120, 240);
                    EXPECT_EQ(p.r, before[0][i]);
                    EXPECT_EQ(p.b, before[2][i]);
                }
            }
            Tavolin::SaveImage(document);
            auto const after = LayerValues(*host.document);
            ASSERT_EQ(after.size(), before.size());
            // Pixels with zero transparency are left out in every channel, so their colour need
            // not survive the round trip. The test for 3 channels comes first because before[3]
            // does not exist there.
            for (std::size_t c = 0; c < before.size(); ++c)
                for (std::size_t i = 0; i < before[c].size(); ++i)
                    if (channels == 3 || before[3][i] != 0) {
                        ASSERT_EQ(after[c][i], before[c][i]) << c << " " << i;
                    }
            EXPECT_EQ(host.Record().autoMask, 0);
            // Compared while access is still alive, so a suite held until its destructor would
            // show as one acquisition too many.
            EXPECT_EQ(host.session->Acquisitions(kChannelPortsSuiteName, kChannelPortsSuiteVersion),
                      host.session->Releases(kChannelPortsSuiteName, kChannelPortsSuiteVersion));
            EXPECT_EQ(host.session->Acquisitions(kResourceSuiteName, kResourceSuiteVersion),
                      host.session->Releases(kResourceSuiteName, kResourceSuiteVersion));

            // The stored planes come back with the next load.
            Tavolin::Document next;
            Tavolin::DoLoadImage(next);
            EXPECT_EQ(next.GetDocumentData()->DataRef(), "planes text");
        }
}

TEST(HostAccess, ReadsTheSelectionAndTheClipboardImage)
{
    auto const image = HostTest::Pattern(40, 30, 3, 8);
    auto const mask = HostTest::Pattern(40, 30, 1, 8);
    auto const clip = HostTest::Pattern(20, 10, 3, 8);
    HostTest::SessionOver host(image, false, &mask, &clip);
    Kalvex::CHostAccess access(&host.Record());
    auto matte = Tavolin::LoadSelection();
    ASSERT_TRUE(matte);
    EXPECT_EQ(matte->Size(), Tavolin::Point<int>(40, 30));
    EXPECT_EQ(*matte->At(7, 9), host.document->Selection()->HostValue(9 * 40 + 7));
    unsigned stamp = 0;
    auto ref = Tavolin::LoadClipboard(stamp);
    ASSERT_TRUE(ref && ref->Get8());
    EXPECT_EQ(ref->Size(), Tavolin::Point<int>(20, 10));
    // The stamp is the plain sum of the clipboard's samples, 200 for each channel of 20 by 10.
    // Three 8-bit channels reach at most 153000, well within 32 bits.
    std::uint32_t sum = 0;
    for (auto& channel : host.clipboard->Layer())
        for (std::size_t i = 0; i < 200; ++i)
            sum += channel->HostValue(i);
    EXPECT_EQ(stamp, sum);
}

// The host's channel-ports suite offered again with its reads recorded: the first byte
// each read filled and the bytes it filled.
struct RecordedReads {
    // Static because a suite entry is a bare function pointer: Read gets no object and must find
    // the host's routines and the log by itself. Just one recorder can therefore be in use at a
    // time.
    static inline ChannelPortsSuite3 host{};
    static inline std::vector<std::pair<char const*, std::size_t>> reads;
    static std::int16_t Read(ChannelPort port, std::int32_t level, HostRect32 const* rect, PixelMemoryDesc const* d)
    {
        // Bytes are rows times rowBits / 8, so padding at the row ends counts too: 256 rows of
        // 2048 bits make 65536.
        reads.emplace_back(static_cast<char const*>(d->data), std::size_t(rect->bottom - rect->top) * d->rowBits / 8);
        return host.readPixelsFromLevel(port, level, rect, d);
    }
    // Takes the host's own suite, keeps a copy of its routines and offers a second copy in which
    // just the level read is replaced. The session is handed the address of that second copy,
    // which is therefore a member and not a local.
    explicit RecordedReads(Host::Session& session)
    {
        void const* suite = nullptr;
        EXPECT_EQ(session.AcquireSuite(kChannelPortsSuiteName, kChannelPortsSuiteVersion, &suite), 0);
        host = *static_cast<ChannelPortsSuite3 const*>(suite);
        session.ReleaseSuite(kChannelPortsSuiteName, kChannelPortsSuiteVersion);
        recording = host;
        recording.readPixelsFromLevel = &Read;
        session.OfferSuite(kChannelPortsSuiteName, kChannelPortsSuiteVersion, &recording);
        reads.clear();
    }
    ChannelPortsSuite3 recording{};
};

// Loading the document, the clipboard image and the selection asks the host for one block
// of one channel at a time, every read into one and the same block of scratch memory:
// 64 KiB at 8 bits, 128 KiB at 16, whatever the document's size and channels.
TEST(HostAccess, EveryReadOfALoadGoesIntoTheSameOneBlockOfOneChannel)
{
    struct Case {
        int depth, channels;
        std::size_t block;
    } const cases[] = {{8, 3, 65536}, {8, 4, 65536}, {16, 3, 131072}, {16, 4, 131072}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " bits, " << c.channels << " channels");
        auto const image = HostTest::Pattern(600, 300, c.channels, c.depth); // 3 x 2 blocks
        auto const mask = HostTest::Pattern(600, 300, 1, c.depth);
        auto const clip = HostTest::Pattern(300, 260, c.channels, c.depth); // 2 x 2 blocks
        HostTest::SessionOver host(image, false, &mask, &clip);
        RecordedReads recorded(*host.session);
        Kalvex::CHostAccess access(&host.Record());
        auto const channels = access.DocumentChannels();
        // One source is one channel to read; with three colours and transparency the image load
        // makes 6 * 4 = 24 reads.
        std::size_t const sources = channels.mergedComposite.size() + (channels.mergedTransparency ? 1 : 0);
        // Checks the reads logged since the last call, then empties the log for the next stage.
        // The address must be the same each time, while the size may be smaller, since blocks at
        // the right and bottom edges are cut: 600 is 256 + 256 + 88.
        auto oneBlock = [&](std::size_t expectedReads, char const* what) {
            auto const& reads = RecordedReads::reads;
            ASSERT_EQ(reads.size(), expectedReads) << what;
            for (auto const& [at, bytes] : reads) {
                EXPECT_EQ(at, reads.front().first) << what;
                EXPECT_LE(bytes, c.block) << what;
            }
            RecordedReads::reads.clear();
        };
        Tavolin::Document document;
        ASSERT_TRUE(Tavolin::DoLoadImage(document));
        oneBlock(6 * sources, "image");
        unsigned stamp = 0;
        ASSERT_TRUE(Tavolin::LoadClipboard(stamp));
        // At least 4 blocks for each of 3 colours. The exact count is left open, so the next line
        // passes the log's own size and checks just address and block size.
        EXPECT_GE(RecordedReads::reads.size(), 4u * 3);
        oneBlock(RecordedReads::reads.size(), "clipboard");
        ASSERT_TRUE(Tavolin::LoadSelection());
        oneBlock(6, "selection");
    }
}

// Descriptor and string suites of the test's own: one descriptor, one string at a time.
struct Recorded {
    // The suite routines are lambdas without captures, as function pointers require, so what they
    // note has to be global.
    std::vector<std::uint16_t> units;
    std::uint32_t length = 0;
    std::uint32_t key = 0;
    int made = 0, freed = 0, strings = 0, released = 0;
    char handleByte = 0;
} gRecorded;

ActionDescriptor const kDescriptor = reinterpret_cast<ActionDescriptor>(0x10);
HostString const kString = reinterpret_cast<HostString>(0x20);
// A handle is a pointer to a pointer to the data. Assigning a fresh Recorded to gRecorded keeps
// its address, so this pointer stays valid after the reset in the test.
char* gHandleData = &gRecorded.handleByte;

ActionDescriptorSuite5 MakeDescriptorSuite()
{
    // Routines not set below stay null from the value initialisation, so the code under test can
    // call these four and no others.
    ActionDescriptorSuite5 s{};
    s.version = 5;
    s.routineCount = 42;
    s.make = [](ActionDescriptor* d) -> std::int16_t {
        ++gRecorded.made;
        *d = kDescriptor;
        return 0;
    };
    s.free = [](ActionDescriptor) -> std::int16_t {
        ++gRecorded.freed;
        return 0;
    };
    s.putString = [](ActionDescriptor, std::uint32_t key, HostString) -> std::int16_t {
        gRecorded.key = key;
        return 0;
    };
    s.asHandle = [](ActionDescriptor, HostHandle* h) -> std::int16_t {
        *h = &gHandleData;
        return 0;
    };
    return s;
}

TokstringSuite1 MakeStringSuite()
{
    TokstringSuite1 s{};
    s.version = 1;
    s.routineCount = 19;
    s.makeFromUTF16 = [](const std::uint16_t* units, std::uint32_t length, HostString* out) -> std::int16_t {
        ++gRecorded.strings;
        gRecorded.units.assign(units, units + length);
        gRecorded.length = length;
        *out = kString;
        return 0;
    };
    s.release = [](HostString) -> std::int16_t {
        ++gRecorded.released;
        return 0;
    };
    return s;
}

TEST(HostAccess, HandsAFileBackUnderFileInTheReturnedDescriptor)
{
    HostTest::SessionOver host(HostTest::Pattern(4, 3, 3, 8));
    Kalvex::CHostAccess access(&host.Record());
    gRecorded = Recorded{};
    // Without the suites the host cannot take it.
    host.session->OfferSuite(kActionDescriptorSuiteName, 5, nullptr);
    host.session->OfferSuite(kTokstringSuiteName, 1, nullptr);
    try {
        access.HandOverFile("/tmp/x/temp.3ds");
        ADD_FAILURE();
    } catch (Kalvex::CMarrowickError const& e) {
        EXPECT_EQ(e.Code(), -128);
    }
    EXPECT_EQ(gRecorded.made, 0);

    static ActionDescriptorSuite5 const descriptors = MakeDescriptorSuite();
    static TokstringSuite1 const strings = MakeStringSuite();
    host.session->OfferSuite(kActionDescriptorSuiteName, 5, &descriptors);
    host.session->OfferSuite(kTokstringSuiteName, 1, &strings);
    std::string const path = "/tmp/\xc3\xa9t\xc3\xa9/\xf0\x9f\x98\x80.3ds"; // "/tmp/été/" and an emoji
    access.HandOverFile(path);
    // 5 + 3 + 1 units, the emoji as a surrogate pair, then ".3ds".
    EXPECT_EQ(gRecorded.length, 5u + 3 + 1 + 2 + 4);
    // Each accented letter is two bytes of UTF-8 but one unit, so the t between them is unit 6
    // although it is byte 7 of the path.
    EXPECT_EQ(gRecorded.units[6], 0x74);
    // The emoji is U+1F600: less 0x10000 that is 0xF600, whose top ten bits give 0xD83D and low
    // ten 0xDE00.
    EXPECT_EQ(gRecorded.units[9], 0xD83D);
    EXPECT_EQ(gRecorded.units[10], 0xDE00);
    // The letters of File, one byte each, the key the next test spells with HOST_FOURCC.
    EXPECT_EQ(gRecorded.key, 0x46696C65u);
    EXPECT_EQ(host.Record().descriptorParameters->descriptor, &gHandleData);
    EXPECT_EQ(gRecorded.made, 1);
    // The working descriptor is freed although its handle form stays in the record for the host.
    EXPECT_EQ(gRecorded.freed, 1);
    EXPECT_EQ(gRecorded.strings, gRecorded.released);
    EXPECT_EQ(host.session->Acquisitions(kActionDescriptorSuiteName, 5),
              host.session->Releases(kActionDescriptorSuiteName, 5));
    EXPECT_EQ(host.session->Acquisitions(kTokstringSuiteName, 1), host.session->Releases(kTokstringSuiteName, 1));
    // This handle is the test's own and did not come from the session, so it is taken out of the
    // record again.
    host.Record().descriptorParameters->descriptor = nullptr;
    host.session->OfferSuite(kActionDescriptorSuiteName, 5, nullptr);
    host.session->OfferSuite(kTokstringSuiteName, 1, nullptr);
}

TEST(HostAccess, TheHostsOwnSuitesTakeTheFileAsTheFullPathUnderFile)
{
    HostTest::SessionOver host(HostTest::Pattern(4, 3, 3, 8));
    Kalvex::CHostAccess access(&host.Record());
    std::string const path = "/tmp/\xc3\xa9t\xc3\xa9/\xf0\x9f\x98\x80.3ds";
    access.HandOverFile(path);
    HostHandle h = host.Record().descriptorParameters->descriptor;
    // The handle must be one the session knows, because its bytes are looked up there in the next
    // step.
    ASSERT_TRUE(host.session->Handles().Knows(h));
    std::optional<Host::Descriptor> d = Host::ParseDescriptor(host.session->Handles().Bytes(h));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Text(HOST_FOURCC('F', 'i', 'l', 'e')), std::optional<std::string>(path));
    EXPECT_EQ(host.session->Scripts().LiveStrings(), 0u) << "the string is released";
    EXPECT_EQ(host.session->Scripts().LiveDescriptors(), 0u) << "the descriptor is freed";
}

TEST(HostAccess, FailuresAreTheHostsErrors)
{
    HostTest::SessionOver host(HostTest::Pattern(4, 3, 3, 8));
    Kalvex::CHostAccess access(&host.Record());
    try {
        // Fail has to throw with the code unchanged; reaching the next line means it returned.
        access.Fail(-50);
        ADD_FAILURE();
    } catch (Kalvex::CMarrowickError const& e) {
        EXPECT_EQ(e.Code(), -50);
    }
}

} // namespace
