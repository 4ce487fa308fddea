// marrowick-host apply of a 3840 x 2160 8-bit picture on the product bundle, wall
// time of the whole run (read, replay of the stored action, write back, write out).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostChild.h"
#include "host/Descriptor.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"

namespace {

// Writes one PNG into a scratch directory, then for each iteration stores a fresh sidecar beside
// it with the clock stopped and times a child process that applies it. The scene is a function
// static, so the picture is encoded once and the directory is removed when the program exits.
// StoreAction has to come before each Run, and a nonzero child status ends the benchmark with an
// error.
struct Scene {
    std::filesystem::path dir;
    std::string image, out;

    Scene()
    {
        // The process id keeps two runs at the same time out of each other's directory.
        dir = std::filesystem::temp_directory_path() / ("orth-bench-apply-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        image = (dir / "big.png").string();
        out = (dir / "out.png").string();
        Host::PngImage png;
        png.width = 3840;
        png.height = 2160;
        png.channels = 3;
        png.depth = 8;
        png.pixels.resize(png.RowBytes() * std::size_t(png.height));
        // Keeps bits 24 to 31 of the product, which makes neighbouring bytes differ widely: i = 1
        // gives 158 and i = 2 gives 60.
        for (std::size_t i = 0; i < png.pixels.size(); ++i)
            png.pixels[i] = std::uint8_t((i * 2654435761u) >> 24);
        std::ofstream(image, std::ios::binary) << Host::EncodePng(png, Host::HostPngOptions());
    }
    ~Scene()
    {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // The stored action the replay consumes.
    void StoreAction() const
    {
        Host::SidecarContents sidecar;
        Host::Descriptor action;
        action.PutText(0x4F545473, "replayed");
        sidecar.descriptor = Host::FormatDescriptor(action);
        std::ofstream(Host::SidecarPath(image), std::ios::binary) << Host::FormatSidecar(sidecar);
    }
    int Run() const
    {
        const std::string home = dir.string();
        std::vector<std::string> env = {"HOME=" + home, "XDG_STATE_HOME=" + home + "/state",
                                        "XDG_CONFIG_HOME=" + home + "/config", "TMPDIR=" + home};
        std::vector<std::string> argv = {ORTH_HOST_PROGRAM,    "apply", image, "-o", out, "--headless", "--plugin",
                                         ORTH_ORTHELION_BUNDLE};
        return support::RunChild(argv, env);
    }
};

void BM_Apply3840x2160x8(benchmark::State& state)
{
    static const Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.StoreAction();
        state.ResumeTiming();
        if (scene.Run() != 0) {
            state.SkipWithError("marrowick-host apply failed");
            break;
        }
    }
}
// Real time is needed because the work happens in a child process, which this process's CPU time
// leaves out.
BENCHMARK(BM_Apply3840x2160x8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
