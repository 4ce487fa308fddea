// The core's host exchange run against the stand-in host through the shell's access.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exchange/HostPixels.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "host/HostFixtures.h"
#include "plugin/host/CHostAccess.h"
#include "plugin/host/CMarrowickError.h"

namespace {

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
        for (int channels : {3, 4}) {
            HostTest::SessionOver host(HostTest::Pattern(300, 260, channels, depth));
            Kalvex::CHostAccess access(&host.Record());
            auto const before = LayerValues(*host.document);
            Tavolin::Document document;
            document.GetDocumentData()->DataRef("planes text");
            ASSERT_TRUE(Tavolin::DoLoadImage(document));
            auto* ref = document.GetDocumentData()->GetSourceImage()->GetImage();
            ASSERT_TRUE(ref);
            SCOPED_TRACE(testing::Message() << depth << " " << channels);
            if (channels == 3) {
                std::size_t const i = 240 * 300 + 120; // (120, 240)
                if (depth == 8) {
                    ASSERT_TRUE(ref->Get8());
                    auto const p = *ref->Get8()->At(120, 240);
                    EXPECT_EQ(p.r, before[0][i]);
                    EXPECT_EQ(p.g, before[1][i]);
                    EXPECT_EQ(p.b, before[2][i]);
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
            for (std::size_t c = 0; c < before.size(); ++c)
                for (std::size_t i = 0; i < before[c].size(); ++i)
                    if (channels == 3 || before[3][i] != 0) {
                        ASSERT_EQ(after[c][i], before[c][i]) << c << " " << i;
                    }
            EXPECT_EQ(host.Record().autoMask, 0);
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
    std::uint32_t sum = 0;
    for (auto& channel : host.clipboard->Layer())
        for (std::size_t i = 0; i < 200; ++i)
            sum += channel->HostValue(i);
    EXPECT_EQ(stamp, sum);
}

TEST(HostAccess, FailuresAreTheHostsErrors)
{
    HostTest::SessionOver host(HostTest::Pattern(4, 3, 3, 8));
    Kalvex::CHostAccess access(&host.Record());
    try {
        access.Fail(-50);
        ADD_FAILURE();
    } catch (Kalvex::CMarrowickError const& e) {
        EXPECT_EQ(e.Code(), -50);
    }
}

} // namespace
