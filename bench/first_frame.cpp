// How soon marrowick-host edit first shows a 6000 x 4000 picture: from the
// start of the program to the moment its dialog first shows (the platform
// records it with ORTHELION_FIRST_FRAME; that first frame holds the picture),
// side by side with the time the host takes to decode the same PNG. Headless;
// also on the desktop back end when DISPLAY is set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostChild.h"
#include "host/PngFile.h"

namespace {

// Starts the host as a child process, reads the moment it recorded for its first frame, and
// subtracts the clock value taken just before the launch. The recorded value must therefore be in
// seconds on the same system-wide steady clock that Now reads. Each iteration then decodes the
// same PNG in this process, and the counters report the best times and two ratios. The headless
// and desktop benchmarks share one scene, so the large picture is generated and encoded once.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Scene {
    std::filesystem::path dir;
    std::string image, script, first;

    Scene()
    {
        dir = std::filesystem::temp_directory_path() / ("orth-bench-first-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        image = (dir / "large.png").string();
        script = (dir / "script.txt").string();
        first = (dir / "first.png").string();
        // Something like a photograph: smooth shading, edges and grain.
        Host::PngImage png;
        png.width = 6000;
        png.height = 4000;
        png.channels = 3;
        png.pixels.resize(png.RowBytes() * std::size_t(png.height));
        // A fixed seed makes the picture, and so its compressed size and decoding work, the same
        // in every run.
        std::uint32_t seed = 12345;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                // Unsigned arithmetic wraps at 32 bits, which the generator relies on.
                seed = seed * 1664525u + 1013904223u;
                // Uses the top three bits, since the low bits of such a generator repeat after
                // short periods. The result runs from -4 to 3.
                const int grain = int(seed >> 29) - 4;
                // Swings between 68 and 188, which leaves room for the brick and grain terms.
                const double shade = 128 + 60 * std::sin(x * 0.003) * std::cos(y * 0.004);
                // A checkerboard of 97 x 41 cells that adds 0 or 30: x = 97, y = 0 gives 30, while
                // x = 97, y = 41 gives 0.
                const int brick = ((x / 97 + y / 41) % 2) * 30;
                // Counts on one byte per sample and rows without padding, 18,000 bytes each.
                std::uint8_t* p = png.pixels.data() + (std::size_t(y) * 6000 + std::size_t(x)) * 3;
                // Converting an out-of-range double to a byte is undefined, hence the clamp. With
                // these constants red stays between 64 and 221.
                p[0] = std::uint8_t(std::clamp(shade + brick + grain, 0.0, 255.0));
                p[1] = std::uint8_t(std::clamp(shade * 0.9 + grain, 0.0, 255.0));
                p[2] = std::uint8_t(std::clamp(shade * 0.8 + brick + grain, 0.0, 255.0));
            }
        std::ofstream(image, std::ios::binary) << Host::EncodePng(png, Host::HostPngOptions());
        std::ofstream(script) << "window\nkey Escape\n";
    }
    ~Scene()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // Seconds from the start of the run to the dialog's first frame; negative on failure.
    double FirstFrame(bool desktop) const
    {
        // Clears the stamp of the previous run, so that a child which records nothing cannot be
        // credited with an old time.
        std::filesystem::remove(first + ".time");
        const std::string home = dir.string();
        std::vector<std::string> env = {"HOME=" + home,
                                        "XDG_STATE_HOME=" + home + "/state",
                                        "XDG_CONFIG_HOME=" + home + "/config",
                                        "XDG_DATA_HOME=" + home + "/data",
                                        "TMPDIR=" + home,
                                        "ORTHELION_FIRST_FRAME=" + first};
        std::vector<std::string> argv = {ORTH_HOST_PROGRAM,    "edit",     image,  "-o",
                                         home + "/out.png",    "--script", script, "--plugin",
                                         ORTH_ORTHELION_BUNDLE};
        // The caller must have made sure that DISPLAY is set, because building a string from a
        // null getenv result is undefined. FirstFrameAgainstDecode checks this first.
        if (desktop) {
            env.insert(
                env.end(),
                {std::string("DISPLAY=") + std::getenv("DISPLAY"), "ORTHELION_DISPLAY=desktop", "NO_AT_BRIDGE=1"});
        } else {
            argv.push_back("--headless");
        }
        const double start = Now();
        support::RunChild(argv, env);
        double shown = 0;
        // The run is judged by this file: if it is missing or does not start with a number, the
        // extraction fails and the method returns -1. A start of 100.0 and a stamp of 100.8 give
        // 0.8 seconds.
        if (!(std::ifstream(first + ".time") >> shown))
            return -1;
        return shown - start;
    }
};

Scene const& TheScene()
{
    static Scene const scene;
    return scene;
}

void FirstFrameAgainstDecode(benchmark::State& state, bool desktop)
{
    Scene const& scene = TheScene();
    if (desktop && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    // The huge starting values are replaced by the first measurement.
    double frameBest = 1e300, decodeBest = 1e300, frameSum = 0, decodeSum = 0;
    for (auto _ : state) {
        const double frame = scene.FirstFrame(desktop);
        if (frame < 0) {
            state.SkipWithError("no first frame recorded");
            // Returning also skips the counters, which would divide by a zero decodeSum if the
            // first run failed.
            return;
        }
        // The decode has its own clock reading, but the iteration time that the library prints
        // covers the whole child run and the decode together. The counters are what separates
        // them.
        const double start = Now();
        Host::PngImage decoded = Host::ReadPng(scene.image, Host::PngForm::kColor);
        const double decode = Now() - start;
        benchmark::DoNotOptimize(decoded.pixels.data());
        frameBest = std::min(frameBest, frame);
        decodeBest = std::min(decodeBest, decode);
        frameSum += frame;
        decodeSum += decode;
    }
    state.counters["first_frame_ms"] = frameBest * 1e3;
    state.counters["png_decode_ms"] = decodeBest * 1e3;
    // Frames of 0.8 and 1.2 s with decodes of 0.5 and 0.3 s give 2.0 / 0.8 = 2.5 here. The ratio
    // below takes each best on its own, even from different iterations: 0.8 / 0.3 = 2.67.
    state.counters["frame_over_decode"] = frameSum / decodeSum;
    state.counters["best_frame_over_decode"] = frameBest / decodeBest;
}

void BM_FirstFrame6000x4000_Headless(benchmark::State& state)
{
    FirstFrameAgainstDecode(state, false);
}
void BM_FirstFrame6000x4000_Desktop(benchmark::State& state)
{
    FirstFrameAgainstDecode(state, true);
}
BENCHMARK(BM_FirstFrame6000x4000_Headless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_FirstFrame6000x4000_Desktop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
