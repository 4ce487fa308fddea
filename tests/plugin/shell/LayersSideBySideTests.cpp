// Runs of marrowick-host side by side with Return 3D Layer on, as a batch job runs
// replays (parallel, xargs -P) or a user OKs several dialogs: every run exported its
// layer into the user's one temporary folder and the host copied it only later, so the
// results took one run's scene and textures, with status 0 and no message. Now each
// run's layer is its own: its scene made from its own planes and picture, its textures
// of its own picture's pixels, whatever the others do meanwhile; and no run leaves its
// temporary items behind, a killed one's going with the next run.
#include <gtest/gtest.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "HostEditRun.h"
#include "host/PngFile.h"

namespace {

struct Colour {
    std::uint8_t r, g, b;
};

// Far enough apart that a texture of one picture never passes for another's.
const Colour kColours[] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}, {200, 40, 200}, {40, 200, 200}};

const std::string kReturn3DLayerAndOK = "click 21 24\nwait 0.3\nclick 90 128\nwait 0.3\nkey Return\n";
// One plane, whose camera the 3D layer needs: a scene of one material.
const std::string kOnePlane = std::string("window\nwait 0.3\n") + support::kCameraPlaneCorners + kReturn3DLayerAndOK;
// The floor and the wall torn off it: a scene of two materials.
const std::string kTwoPlanes = support::kFloorAndWall + kReturn3DLayerAndOK;

class LayersSideBySide : public support::HostEditRun {
protected:
    // A picture of one colour at path (its folder made), its size the room's unless
    // given: the scripts' clicks land where the room's planes are.
    void Picture(const std::string& path, Colour colour, int width = 1600, int height = 1000)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Host::PngImage image;
        image.width = width;
        image.height = height;
        image.pixels.resize(std::size_t(width) * std::size_t(height) * 3);
        for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
            image.pixels[i] = colour.r;
            image.pixels[i + 1] = colour.g;
            image.pixels[i + 2] = colour.b;
        }
        std::ofstream(path, std::ios::binary) << Host::EncodePng(image, Host::PngWriteOptions());
    }

    // The 3D layer beside OUT (FOLDER/NAME.png): its scene, read as a 3DS reader reads
    // it, has `materials` materials, each naming a texture beside it whose every pixel
    // is the colour of the run's own picture. Answers the scene's bytes.
    std::string ExpectLayerOf(const std::string& out, int materials, Colour colour, const std::string& why)
    {
        SCOPED_TRACE(why);
        const std::string folder = std::filesystem::path(out).parent_path().string();
        const std::string stem = std::filesystem::path(out).stem().string();
        const std::string scene = folder + "/" + stem + "-3d.3ds";
        Lib3dsFile* file = lib3ds_file_load(scene.c_str());
        EXPECT_NE(file, nullptr) << scene;
        if (!file)
            return {};
        int found = 0;
        for (Lib3dsMaterial* m = file->materials; m; m = m->next, ++found) {
            const std::string texture = folder + "/" + m->texture1_map.name;
            const Host::PngImage pixels = Host::ReadPng(texture, Host::PngForm::kColor);
            EXPECT_GT(pixels.width, 0) << texture;
            std::size_t other = 0;
            const std::size_t channels = std::size_t(pixels.channels);
            for (std::size_t i = 0; i + 2 < pixels.pixels.size(); i += channels)
                other += std::abs(int(pixels.pixels[i]) - colour.r) > 2
                    || std::abs(int(pixels.pixels[i + 1]) - colour.g) > 2
                    || std::abs(int(pixels.pixels[i + 2]) - colour.b) > 2;
            EXPECT_EQ(other, 0u) << texture << ": pixels of another picture";
        }
        lib3ds_file_free(file);
        EXPECT_EQ(found, materials) << scene << ": another run's planes";
        return support::ReadText(scene);
    }

    // Edit IMAGE -o OUT with the steps, started now; its script and its messages lie
    // beside OUT.
    pid_t StartEdit(const std::string& image, const std::string& out, const std::string& steps,
                    const std::vector<std::string>& display = {}, const std::vector<std::string>& more = {})
    {
        std::ofstream(out + ".txt") << steps;
        return Start({"edit", image, "-o", out, "--script", out + ".txt"}, out + ".log", display, more);
    }
    static std::string Log(const std::string& out) { return support::ReadText(out + ".log"); }

    // Two dialogs OKed together, to two folders, the first on the display given: each
    // gets its own layer (6 of 8 tries mixed them before).
    void TwoDialogsTogether(const std::vector<std::string>& firstDisplay)
    {
        const std::string first = dir / "first/out.png", second = dir / "second/out.png";
        Picture(dir / "first/picture.png", kColours[2]);
        Picture(dir / "second/picture.png", kColours[3]);
        const pid_t one = StartEdit(dir / "first/picture.png", first, kOnePlane, firstDisplay);
        const pid_t two = StartEdit(dir / "second/picture.png", second, kTwoPlanes);
        EXPECT_EQ(support::WaitChild(one), 0) << Log(first);
        EXPECT_EQ(support::WaitChild(two), 0) << Log(second);
        ExpectLayerOf(first, 1, kColours[2], "the first dialog");
        ExpectLayerOf(second, 2, kColours[3], "the second dialog");
        EXPECT_EQ(support::RunFoldersIn(dir.Path()), std::vector<std::string>{}) << "no run left its temporary items";
    }
};

// Six replays at once, each of its own picture (its own colour and size, and so its own
// camera): every result's scene is the one its run makes alone, byte for byte, and its
// texture is of its own picture. Before, in 8 of 8 tries all four results of four such
// runs got one run's texture, or one failed ("Cannot Export a Marrowick 3D Layer ... The
// file or directory could not be found.").
TEST_F(LayersSideBySide, ReplaysAtOnceEachGetTheirOwnScenesAndTextures)
{
    ASSERT_EQ(0, Run({"edit", "-o", dir / "planes.png", "--script", Script("planes.txt", kOnePlane)})) << messages;
    const std::string planes = support::ReadText(dir / "planes.png.marrowick");
    ASSERT_FALSE(planes.empty());
    constexpr int kRuns = int(std::size(kColours));
    std::vector<std::string> alone(kRuns);
    for (int i = 0; i < kRuns; ++i) {
        const std::string image = dir / ("picture" + std::to_string(i) + ".png");
        Picture(image, kColours[i], 1600 + 40 * i, 1000 + 24 * i);
        std::ofstream(image + ".marrowick", std::ios::binary) << planes;
        const std::string out = dir / ("alone/result" + std::to_string(i) + ".png");
        std::filesystem::create_directories(dir / "alone");
        ASSERT_EQ(0, Run({"apply", image, "-o", out})) << messages;
        alone[i] = ExpectLayerOf(out, 1, kColours[i], "run alone");
    }
    for (int i = 1; i < kRuns; ++i)
        ASSERT_NE(alone[i], alone[0]) << "each picture's camera is its own";

    std::filesystem::create_directories(dir / "together");
    std::vector<pid_t> runs;
    for (int i = 0; i < kRuns; ++i) {
        const std::string out = dir / ("together/result" + std::to_string(i) + ".png");
        runs.push_back(Start({"apply", dir / ("picture" + std::to_string(i) + ".png"), "-o", out}, out + ".log"));
    }
    for (int i = 0; i < kRuns; ++i) {
        const std::string out = dir / ("together/result" + std::to_string(i) + ".png");
        EXPECT_EQ(support::WaitChild(runs[std::size_t(i)]), 0) << Log(out);
        const std::string scene = ExpectLayerOf(out, 1, kColours[i], "run " + std::to_string(i) + " of six at once");
        EXPECT_TRUE(scene == alone[i]) << "run " << i << " has another run's scene";
        EXPECT_TRUE(support::ReadText(dir / ("together/result" + std::to_string(i) + "-3d-0.png"))
                    == support::ReadText(dir / ("alone/result" + std::to_string(i) + "-3d-0.png")))
            << "run " << i << " has another run's texture";
    }
    EXPECT_EQ(support::RunFoldersIn(dir.Path()), std::vector<std::string>{}) << "no run left its temporary items";
}

// A dialog OKed while a run commits in its folder waits for that commit before it copies
// its layer; meanwhile another dialog, in another folder, with a state folder of its
// own, OKs and is done. Before, the waiting run copied the other's scene and textures
// (3 of 3 tries, status 0); now each has its own.
TEST_F(LayersSideBySide, ARunWaitingToCommitKeepsItsLayerWhileAnotherExports)
{
    const std::string first = dir / "first/out.png", second = dir / "second/out.png";
    Picture(dir / "first/picture.png", kColours[0]);
    Picture(dir / "second/picture.png", kColours[1]);
    // Held as a run of the host's holds the folder for its commit: its lock file there.
    const std::string lock = dir / ("first/.marrowick-host-lock-" + std::to_string(::geteuid()));
    const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const pid_t waiting = StartEdit(dir / "first/picture.png", first, kOnePlane);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Log(first).find("waiting") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(Log(first).find("waiting"), std::string::npos)
        << "the first run OKed and waits to commit: " << Log(first);

    const pid_t other =
        StartEdit(dir / "second/picture.png", second, kTwoPlanes, {}, {"XDG_STATE_HOME=" + (dir / "second/state")});
    EXPECT_EQ(support::WaitChild(other), 0) << Log(second);
    ExpectLayerOf(second, 2, kColours[1], "the run that did not wait");

    ::close(held);
    EXPECT_EQ(support::WaitChild(waiting), 0) << Log(first);
    ExpectLayerOf(first, 1, kColours[0], "the run that waited");
    EXPECT_EQ(support::RunFoldersIn(dir.Path()), std::vector<std::string>{}) << "no run left its temporary items";
}

TEST_F(LayersSideBySide, TwoDialogsOKedTogetherEachGetTheirOwn)
{
    TwoDialogsTogether({});
}

TEST_F(LayersSideBySide, OnTheDesktopADialogOKedWithAHeadlessOneEachGetTheirOwn)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    TwoDialogsTogether(desktop);
}

} // namespace
