// A large picture is in the dialog's first frame: marrowick-host edit of a
// 6000 x 4000 image on the product bundle, the frame the window first shows
// recorded by the platform (ORTHELION_FIRST_FRAME), headless and on the desktop.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "HostEditRun.h"
#include "host/PngFile.h"

namespace {

// Four flat quadrants of colours the dialog's own look never uses.
constexpr std::array<std::array<std::uint8_t, 3>, 4> kQuadrants = {
    {{{230, 20, 30}}, {{20, 200, 40}}, {{30, 40, 220}}, {{240, 220, 10}}}};

Host::PngImage Quadrants(int width, int height)
{
    Host::PngImage image;
    image.width = width;
    image.height = height;
    image.channels = 3;
    image.pixels.resize(image.RowBytes() * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto& c = kQuadrants[std::size_t((x >= width / 2) + 2 * (y >= height / 2))];
            std::copy(c.begin(), c.end(), image.pixels.begin() + std::ptrdiff_t((std::size_t(y) * width + x) * 3));
        }
    return image;
}

// The pixels of the frame that show each quadrant's colour.
std::array<int, 4> QuadrantPixels(const Host::PngImage& frame)
{
    std::array<int, 4> counts{};
    for (std::size_t i = 0; i + 2 < frame.pixels.size(); i += std::size_t(frame.channels))
        for (std::size_t q = 0; q < 4; ++q) {
            bool near = true;
            for (std::size_t c = 0; c < 3; ++c)
                near = near && std::abs(int(frame.pixels[i + c]) - int(kQuadrants[q][c])) <= 6;
            counts[q] += near;
        }
    return counts;
}

class FirstFrame : public support::HostEditRun {
protected:
    // The first frame of an edit of the large picture, cancelled once shown.
    Host::PngImage EditAndRecord(const std::string& name, const std::vector<std::string>& display)
    {
        const std::string image = dir / (name + "-in.png");
        if (!std::ifstream(image).good()) {
            std::ofstream(image, std::ios::binary) << Host::EncodePng(Quadrants(6000, 4000), Host::HostPngOptions());
        }
        const std::string first = dir / (name + "-first.png");
        std::vector<std::string> env = display;
        env.push_back("ORTHELION_FIRST_FRAME=" + first);
        EXPECT_EQ(1,
                  Run({"edit", image, "-o", dir / (name + "-out.png"), "--script",
                       Script(name + ".txt", "window\nwait 0.2\nkey Escape\n")},
                      env))
            << messages;
        EXPECT_TRUE(std::ifstream(first + ".time").good()) << "the moment is recorded beside the frame";
        return Host::ReadPng(first, Host::PngForm::kColor);
    }
};

// The image is read before the dialog first shows, and drawn into it first: all
// four quadrants are on the canvas in the very first frame, not an empty window
// that the image fills later.
TEST_F(FirstFrame, ALargeImageIsOnTheCanvasInTheDialogsFirstFrame)
{
    const Host::PngImage frame = EditAndRecord("headless", {});
    ASSERT_GT(frame.width, 700);
    for (int count : QuadrantPixels(frame))
        EXPECT_GT(count, 20000) << "a quadrant of the picture is missing from the first frame";
}

// Under a private X server (scripts/with-xvfb): the same on the desktop back end,
// whose first frame holds what the headless one does.
TEST_F(FirstFrame, OnTheDesktopTheFirstFrameShowsTheImageAsHeadless)
{
    if (Desktop().empty())
        GTEST_SKIP() << "no display";
    const Host::PngImage headless = EditAndRecord("headless", {});
    const Host::PngImage desktop = EditAndRecord("desktop", Desktop());
    const std::array<int, 4> a = QuadrantPixels(headless), b = QuadrantPixels(desktop);
    for (std::size_t q = 0; q < 4; ++q) {
        EXPECT_GT(b[q], 20000) << "quadrant " << q;
        // The display may be smaller than the dialog wants, and the canvas with it.
        EXPECT_GT(b[q], a[q] / 3) << "quadrant " << q;
    }
}

} // namespace
