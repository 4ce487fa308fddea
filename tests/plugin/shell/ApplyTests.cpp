/*
 * Runs the host's apply command in a child process on small generated PNGs and checks that a
 * replayed action gives back the picture and the planes stored with it. A test writes an image,
 * calls Store to put the action and the planes text into the image's sidecar, calls Run, then
 * decodes the output. Store has to come before Run, as the sidecar is how the planes reach the
 * child. Images, sidecars, log and the child's home share one scratch folder, so later runs in a
 * test find the state that earlier ones left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DocumentPlanes.h"
#include "HostChild.h"
#include "ScratchFolder.h"
#include "core/exchange/HostPixels.h"
#include "core/model/DocumentStream.h"
#include "core/tools/EditSurfaceUtils.h"
#include "host/Descriptor.h"
#include "host/HostFiles.h"
#include "host/HostFixtures.h"
#include "host/PngFile.h"

namespace {

constexpr std::uint32_t kActionText = 0x4F545473; // 'OTTs'

// The samples as an image shows them: the colour of a fully transparent pixel is
// none (the write-back keeps the layer's mask, not what lies under it).
std::vector<std::uint32_t> Visible(const Host::PngImage& image)
{
    // The pixels are raw bytes, so a 16-bit sample takes two of them. A 37 x 29 picture with four
    // channels has 4292 samples, held in 8584 bytes at depth 16.
    const std::size_t bytes = image.depth == 16 ? 2 : 1, channels = std::size_t(image.channels);
    std::vector<std::uint32_t> samples;
    const std::size_t count = image.pixels.size() / bytes;
    for (std::size_t i = 0; i < count; ++i)
        samples.push_back(bytes == 2 ? HostTest::Sample16(image, i) : image.pixels[i]);
    // Only four-channel images carry alpha, as the last sample of each pixel. (9, 8, 7, 0) becomes
    // (0, 0, 0, 0), while (9, 8, 7, 1) stays as it is.
    if (channels == 4)
        for (std::size_t p = 0; p + 3 < count; p += 4)
            if (samples[p + 3] == 0)
                samples[p] = samples[p + 1] = samples[p + 2] = 0;
    return samples;
}

// The planes text of one plane, as the editor stores it.
std::string OnePlaneText()
{
    // A real document with one group and one four-cornered plane is written out, so the text
    // follows the stream format without a copy of it here.
    Tavolin::Document document;
    support::DocumentPlanes planes(document);
    planes.Add(planes.NewGroup(),
               Tavolin::EditSurfaceUtils::WoundPointsToSurfaceBox({2, 3}, {40, 5}, {38, 30}, {4, 28}));
    std::ostringstream out;
    Tavolin::DocumentToStream(document, out);
    return out.str();
}

// marrowick-host apply on the product bundle, headless, in a private home.
class Apply : public ::testing::Test {
protected:
    int Run(const std::vector<std::string>& args)
    {
        // Home, state, data, config and temporary folders all point into the scratch folder. This
        // keeps the user's own settings out of the run and lets a test read the state file
        // afterwards.
        std::vector<std::string> env = {"XDG_STATE_HOME=" + (dir / "state"), "XDG_DATA_HOME=" + (dir / "data"),
                                        "XDG_CONFIG_HOME=" + (dir / "config"), "HOME=" + dir.Path(),
                                        "TMPDIR=" + dir.Path()};
        std::vector<std::string> argv = {ORTH_HOST_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--plugin", ORTH_ORTHELION_BUNDLE, "--headless"});
        return support::RunChild(argv, env, dir / "host.log", &messages);
    }
    // The stored action and the planes beside the image, as an earlier edit leaves them.
    void Store(const std::string& image, const std::string& planes)
    {
        // An existing sidecar is read first and only changed in part, so its other resources
        // survive. Reading has to precede the write below, which truncates the file.
        Host::SidecarContents sidecar;
        const std::string sidecarPath = Host::SidecarPath(image);
        if (std::ifstream(sidecarPath).good())
            sidecar = Host::ParseSidecar(support::ReadText(sidecarPath));
        // Empty text leaves the stored planes alone. The second run relies on this to test the
        // planes that the first run wrote.
        if (!planes.empty())
            sidecar.resources[Tavolin::kPlanesResourceType] = {planes};
        Host::Descriptor action;
        action.PutText(kActionText, "replayed");
        sidecar.descriptor = Host::FormatDescriptor(action);
        std::ofstream(sidecarPath, std::ios::binary) << Host::FormatSidecar(sidecar);
    }

    ScratchFolder dir;
    std::string messages;
};

TEST_F(Apply, TheReplayKeepsPicturePlanesAndHandleAcrossTwoRuns)
{
    const std::string planes = OnePlaneText();
    // The text must span lines, so that the comparisons below also cover line breaks passing
    // through the sidecar.
    ASSERT_NE(planes.find('\n'), std::string::npos);
    for (int depth : {8, 16}) {
        for (int channels : {3, 4}) {
            // All four combinations share one folder, so the tag, such as "16-4", keeps their
            // files apart.
            const std::string tag = std::to_string(depth) + "-" + std::to_string(channels);
            const Host::PngImage picture = HostTest::Pattern(37, 29, channels, depth);
            const std::string in = dir / ("in" + tag + ".png"), out = dir / ("out" + tag + ".png");
            std::ofstream(in, std::ios::binary) << Host::EncodePng(picture, Host::HostPngOptions());
            Store(in, planes);
            ASSERT_EQ(Run({"apply", in, "-o", out}), 0) << tag << messages;
            const Host::PngImage first = Host::ReadPng(out, Host::PngForm::kColor);
            EXPECT_EQ(Visible(first), Visible(picture)) << tag;
            // Visible returns bare sample values without their depth, so the depth is checked
            // separately.
            EXPECT_EQ(first.depth, depth);
            const Host::SidecarContents kept = Host::ParseSidecar(support::ReadText(Host::SidecarPath(out)));
            ASSERT_EQ(kept.resources.count(Tavolin::kPlanesResourceType), 1u) << tag;
            EXPECT_EQ(kept.resources.at(Tavolin::kPlanesResourceType), std::vector<std::string>{planes}) << tag;
            // The expected state ends in a NUL byte. The explicit length of 4 keeps it; without
            // the length the string would stop after three characters.
            EXPECT_EQ(Host::ParseState(support::ReadText(dir / "state/marrowick-host/state")),
                      std::string("0\n0\0", 4));

            // The second run reads what the first kept.
            Store(out, "");
            const std::string again = dir / ("again" + tag + ".png");
            // The input is now the first run's output, so its planes can come only from the
            // sidecar written by that run.
            ASSERT_EQ(Run({"apply", out, "-o", again}), 0) << tag << messages;
            EXPECT_EQ(Visible(Host::ReadPng(again, Host::PngForm::kColor)), Visible(picture)) << tag;
            EXPECT_EQ(Host::ParseSidecar(support::ReadText(Host::SidecarPath(again)))
                          .resources.at(Tavolin::kPlanesResourceType),
                      std::vector<std::string>{planes})
                << tag;
        }
    }
}

// The colour under a fully transparent pixel is the file's own and comes back with it:
// a replay that paints nothing gives back every sample as it went in.
TEST_F(Apply, FullyTransparentPixelsKeepTheColourTheyCarry)
{
    for (int depth : {8, 16}) {
        const std::string tag = std::to_string(depth);
        Host::PngImage picture = HostTest::Pattern(41, 23, 4, depth);
        const std::size_t bytes = depth == 16 ? 2 : 1;
        int clear = 0;
        // Every third of the 943 pixels is cleared, from 0 to 942, which makes 315 and passes the
        // check for more than 300.
        for (std::size_t p = 0; p < std::size_t(41 * 23); ++p)
            if (p % 3 == 0) {
                // Only the alpha bytes are zeroed. For pixel 3 at depth 16 the offset is (3 * 4 +
                // 3) * 2 = 30, so bytes 30 and 31 are cleared and the colour in bytes 24 to 29
                // stays.
                std::fill_n(picture.pixels.begin() + std::ptrdiff_t((p * 4 + 3) * bytes), bytes, 0);
                ++clear;
            }
        ASSERT_GT(clear, 300);
        const std::string in = dir / ("clear" + tag + ".png"), out = dir / ("clear-out" + tag + ".png");
        std::ofstream(in, std::ios::binary) << Host::EncodePng(picture, Host::HostPngOptions());
        Store(in, OnePlaneText());
        ASSERT_EQ(Run({"apply", in, "-o", out}), 0) << tag << messages;
        const Host::PngImage back = Host::ReadPng(out, Host::PngForm::kColor);
        ASSERT_EQ(back.channels, 4) << tag;
        // The raw bytes are compared, because Visible would blank the very colours this test is
        // about.
        EXPECT_TRUE(back.pixels == picture.pixels) << tag;
    }
}

} // namespace
