// The host's banded PNG writing: the same pixels back through libpng, through
// an independent reader and past pngcheck, in every form the host writes, and
// its progress on the terminal.
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostFixtures.h"
#include "PngStructure.h"
#include "host/PngFile.h"

using Host::PngForm;

TEST(PngWrite, BandedImagesReadBackExactlyAndPassPngcheck)
{
    struct Case {
        int width, height, channels, depth;
    };
    // Many bands, several runs of them; the widest image, a few rows a band;
    // one column.
    Case const cases[] = {
        {2100, 1700, 3, 8}, {1200, 1000, 4, 16}, {900, 800, 1, 16}, {30000, 11, 4, 16}, {1, 500, 3, 8}};
    for (Case const& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << " x " << c.height << ", " << c.channels << " channels, " << c.depth << " bits");
        Host::PngImage const image = HostTest::Pattern(c.width, c.height, c.channels, c.depth);
        Host::PngWriteOptions options = Host::HostPngOptions();
        options.threads = 4;
        std::string const png = Host::EncodePng(image, options);
        EXPECT_EQ(pngstructure::Pngcheck(png), "");
        pngstructure::Read const read = pngstructure::ReadPng(png);
        ASSERT_EQ(read.error, "");
        ASSERT_EQ(read.channels, c.channels);
        ASSERT_EQ(read.bitDepth, c.depth);
        // Every row filtered by the byte to its left.
        EXPECT_EQ(read.filters, std::vector<int>(std::size_t(c.height), 1));
        std::vector<std::uint16_t> want(image.pixels.size() / image.SampleBytes());
        for (std::size_t i = 0; i < want.size(); ++i) {
            if (c.depth == 8) {
                want[i] = image.pixels[i];
            } else {
                std::uint16_t s;
                std::memcpy(&s, image.pixels.data() + 2 * i, 2);
                want[i] = s;
            }
        }
        EXPECT_TRUE(read.samples == want);
        if (c.channels >= 3) {
            Host::PngImage const back = Host::DecodePng(png, "out", PngForm::kColor);
            EXPECT_TRUE(back.pixels == image.pixels);
        }
        // The same file whichever number of threads wrote it.
        options.threads = 1;
        EXPECT_TRUE(Host::EncodePng(image, options) == png);
    }
}

TEST(PngWrite, ALongWriteShowsItsProgressOnOneLineAndAShortOneNothing)
{
    Host::PngImage const image = HostTest::Pattern(1500, 1500, 3, 8);
    Host::PngWriteOptions options = Host::HostPngOptions();
    options.threads = 1;
    std::ostringstream shown;
    Host::EncodePng(image, options, Host::TerminalProgress(shown, "out.png", 0));
    // Each share rewrites the line; the shares grow to 100, and the line ends there.
    std::istringstream updates(shown.str());
    std::vector<int> shares;
    std::string update;
    std::string const prefix = "marrowick-host: writing out.png: ";
    ASSERT_EQ(shown.str().front(), '\r');
    ASSERT_EQ(shown.str().back(), '\n');
    updates.get();
    while (std::getline(updates, update, '\r')) {
        ASSERT_EQ(update.substr(0, prefix.size()), prefix);
        shares.push_back(std::stoi(update.substr(prefix.size())));
    }
    ASSERT_GT(shares.size(), 2u) << shown.str();
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_EQ(shares.back(), 100);
    EXPECT_EQ(shown.str().find('\n'), shown.str().size() - 1);

    std::ostringstream quiet;
    Host::EncodePng(image, options, Host::TerminalProgress(quiet, "out.png", 3600));
    EXPECT_EQ(quiet.str(), "");
}
