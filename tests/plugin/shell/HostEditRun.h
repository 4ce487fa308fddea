#pragma once
// marrowick-host edit on the product bundle as a child of the test, driven by an event
// script: private settings, state and data folders, headless unless the test asks for
// the desktop back end by its environment; and what the run left in OUT's sidecar.
#include <gtest/gtest.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "HostChild.h"
#include "ScratchFolder.h"
#include "core/exchange/HostPixels.h"
#include "core/images/ColorConversion.h"
#include "core/images/ImagePixel.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementLength.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"

namespace support {

// The room (1600 x 1000) fills the dialog at 74.3 %, its top-left corner at (143, 47) of
// the window. The floor's corners (550, 620), (1050, 640), (1475, 960), (125, 960) of
// the image (kFloorImageCorners), clicked with the create-plane tool (kFloor); the back wall
// torn off its far edge with Command held, up to the wall's top (kFloorAndWall): one
// group of two planes with a camera.
inline constexpr double kFloorImageCorners[4][2] = {{550, 620}, {1050, 640}, {1475, 960}, {125, 960}};
inline const char* const kFloor = "window\nwait 0.3\nkey c\n"
                                  "click 552 508\nwait 0.6\nclick 923 523\nwait 0.6\n"
                                  "click 1239 760\nwait 0.6\nclick 236 760\nwait 0.6\n";
inline const std::string kFloorAndWall = std::string(kFloor)
    + "mods command\ndown 737 515\n"
      "drag 737 485\ndrag 737 425\ndrag 737 325\ndrag 737 230\nup 737 230\n"
      "mods\nwait 0.3\n";

// With the edit tool the floor of kFloorAndWall is selected (kSelectTheFloor); its near
// right corner dragged up and in breaks the group's projection (kBreakTheFloor): both
// planes are drawn red.
inline const char* const kSelectTheFloor = "key v\nwait 0.2\nclick 700 650\nwait 0.3\n";
inline const char* const kBreakTheFloor = "down 1239 760\ndrag 1200 740\ndrag 1100 700\ndrag 1000 650\nup 1000 650\n"
                                          "wait 0.3\n";

// A plane with two vanishing points on the horizon, (-700, 500) and (2300, 500), so that
// a camera fits it: corners (800, 700), (1300, 767), (800, 900), (300, 767) of the image.
inline const char* const kCameraPlaneCorners = "move 737 567\nclick 737 567\n"
                                               "move 1109 617\nclick 1109 617\n"
                                               "move 737 716\nclick 737 716\n"
                                               "move 366 617\nclick 366 617\n"
                                               "wait 0.3\n";

// The outline colours: a plane's colour with its luma scaled by 0.6.
inline const Tavolin::RGBColor kBlueOutline = Tavolin::AdjustColor(Tavolin::RGBColor{255, 79, 128, 255}, 0.6);
inline const Tavolin::RGBColor kRedOutline = Tavolin::AdjustColor(Tavolin::RGBColor{255, 255, 0, 0}, 0.6);

// A picture whose every pixel names its place: red x mod 256, green y mod 256, blue the
// 256-pixel block (x / 256) * 16 + y / 256, for pictures up to 4096 pixels a side.
inline std::uint8_t PlaceSample(int x, int y, int channel)
{
    return std::uint8_t(channel == 0 ? x % 256 : channel == 1 ? y % 256 : (x / 256) * 16 + y / 256);
}

inline Host::PngImage PlaceImage(int width, int height)
{
    Host::PngImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + std::size_t(c)] =
                    PlaceSample(x, y, c);
    return image;
}

// The pixel of a screenshot at a window point: its red, green and blue samples.
inline const std::uint8_t* ShotPixel(const Host::PngImage& shot, int x, int y)
{
    return &shot.pixels[(std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * std::size_t(shot.channels)];
}

// Pixels of a screenshot that differ from the other's by more than antialiasing does,
// within the rectangle counted from the top-left (bottom false) or the bottom-left corner,
// or with right from the right edge instead of the left.
inline int Differing(const Host::PngImage& a, const Host::PngImage& b, int x0, int y0, int x1, int y1, bool bottom,
                     bool right = false)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int ya = bottom ? a.height - y : y, yb = bottom ? b.height - y : y;
            const int xa = right ? a.width - x : x, xb = right ? b.width - x : x;
            const std::size_t ia = (std::size_t(ya) * std::size_t(a.width) + std::size_t(xa)) * std::size_t(a.channels);
            const std::size_t ib = (std::size_t(yb) * std::size_t(b.width) + std::size_t(xb)) * std::size_t(b.channels);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a.pixels[ia + std::size_t(c)]) - int(b.pixels[ib + std::size_t(c)])) > 48) {
                    ++count;
                    break;
                }
        }
    return count;
}

// Columns across the back wall's top edge of kFloorAndWall (window x 600 to 900, y 200
// to 260, where no other plane runs) that show the outline in the colour: 13 of 13
// when it is drawn in it.
inline int EdgeColumnsIn(const Host::PngImage& shot, const Tavolin::RGBColor& colour)
{
    int columns = 0;
    for (int x = 600; x <= 900; x += 25) {
        bool found = false;
        for (int y = 200; y <= 260 && !found; ++y) {
            const std::uint8_t* p = ShotPixel(shot, x, y);
            found = p[0] == colour.r && p[1] == colour.g && p[2] == colour.b;
        }
        columns += found;
    }
    return columns;
}

class HostEditRun : public ::testing::Test {
protected:
    // `through`, when given, is a program and its arguments that run the host (timeout,
    // setpriv ...).
    int Run(const std::vector<std::string>& args, const std::vector<std::string>& display = {},
            const std::vector<std::string>& through = {})
    {
        return RunChild(HostArguments(args, display, through), HostEnvironment(display), dir / "host.log", &messages);
    }
    // Starts a run as Run does, with its standard error in the log, without waiting for
    // it (support::WaitChild waits); entries of `more` come after the run's environment
    // and so win over it.
    pid_t Start(const std::vector<std::string>& args, const std::string& log,
                const std::vector<std::string>& display = {}, const std::vector<std::string>& more = {})
    {
        std::vector<std::string> env;
        for (const std::string& entry : HostEnvironment(display))
            if (std::none_of(more.begin(), more.end(), [&](const std::string& m) {
                    return m.substr(0, m.find('=')) == entry.substr(0, entry.find('='));
                }))
                env.push_back(entry);
        env.insert(env.end(), more.begin(), more.end());
        return StartChild(HostArguments(args, display, {}), env, log);
    }
    // The host's folders in the scratch folder, its temporary folder the scratch folder.
    std::vector<std::string> HostEnvironment(const std::vector<std::string>& display) const
    {
        std::vector<std::string> env = {"XDG_STATE_HOME=" + (dir / "state"), "XDG_DATA_HOME=" + (dir / "data"),
                                        "XDG_CONFIG_HOME=" + (dir / "config"), "HOME=" + dir.Path(),
                                        "TMPDIR=" + dir.Path()};
        env.insert(env.end(), display.begin(), display.end());
        env.push_back(HostLeakOptions());
        return env;
    }
    static std::vector<std::string> HostArguments(const std::vector<std::string>& args,
                                                  const std::vector<std::string>& display,
                                                  const std::vector<std::string>& through)
    {
        std::vector<std::string> argv = through;
        argv.push_back(ORTH_HOST_PROGRAM);
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--plugin", ORTH_ORTHELION_BUNDLE});
        if (std::none_of(display.begin(), display.end(),
                         [](const std::string& e) { return e.rfind("ORTHELION_DISPLAY=desktop", 0) == 0; }))
            argv.push_back("--headless");
        return argv;
    }
    // The environment of a run on the desktop back end of the test's display; empty
    // without a display.
    static std::vector<std::string> Desktop() { return DesktopRunEnvironment(); }
    // Writes the script into the scratch folder; "DIR" in it stands for the folder.
    std::string Script(const std::string& name, std::string text)
    {
        for (std::size_t at = text.find("DIR"); at != std::string::npos; at = text.find("DIR", at + dir.Path().size()))
            text.replace(at, 3, dir.Path());
        const std::string path = dir / name;
        std::ofstream(path) << text;
        return path;
    }

    // Runs the session of the steps to its end with OUT NAME.png in the scratch folder;
    // true when it ended well and the planes it kept read into the document (made while
    // a shell is installed).
    bool RunToKeptPlanes(const std::string& name, const std::string& steps, const std::vector<std::string>& display,
                         Tavolin::Document& document);

    // Runs the session of the steps to its end; the grid size of the first plane's
    // group it kept (made while a shell is installed).
    std::optional<double> KeptGridSize(const std::string& name, const std::string& steps,
                                       const std::vector<std::string>& display = {});

    ScratchFolder dir;
    std::string messages;
};

// Reads the planes that the sidecar beside OUT keeps into the document (made while a
// shell is installed); false without exactly one planes record or when it does not read.
inline bool ReadStoredPlanes(const std::string& out, Tavolin::Document& document)
{
    const Host::SidecarContents sidecar = Host::ParseSidecar(ReadText(Host::SidecarPath(out)));
    const auto planes = sidecar.resources.find(Tavolin::kPlanesResourceType);
    if (planes == sidecar.resources.end() || planes->second.size() != 1)
        return false;
    std::istringstream stored(planes->second.front());
    return Tavolin::DocumentFromStream(document, stored) == Tavolin::kDocumentStreamRead;
}

// How many planes the sidecar beside OUT keeps (read while a shell is installed); -1
// where it keeps none that read.
inline int StoredPlaneCount(const std::string& out)
{
    Tavolin::Document document;
    return ReadStoredPlanes(out, document) ? int(document.GetDocumentData()->GetSurfacesModeManager()->size()) : -1;
}

// The desktop's screenshot shows what the headless one does: the same size, and no pixel
// apart by more than antialiasing, but for the options bar's field with barField false
// (on the desktop the dialog becoming key again selects its text anew). The desktop's is
// kept in the build folder as KEPT, to be looked at.
inline void ExpectAsHeadless(const std::string& headless, const std::string& desktop, const std::string& kept,
                             const std::string& what, bool barField = true)
{
    const Host::PngImage h = Host::ReadPng(headless, Host::PngForm::kColor);
    const Host::PngImage d = Host::ReadPng(desktop, Host::PngForm::kColor);
    ASSERT_GT(h.width, 0) << what;
    ASSERT_EQ(d.width, h.width) << what;
    ASSERT_EQ(d.height, h.height) << what;
    std::filesystem::copy_file(desktop, std::string(ORTH_BUILD_DIR) + "/" + kept,
                               std::filesystem::copy_options::overwrite_existing);
    const int apart = barField
        ? Differing(h, d, 0, 0, h.width, h.height, false)
        : Differing(h, d, 0, 46, h.width, h.height, false) + Differing(h, d, 160, 0, h.width, 46, false);
    EXPECT_EQ(0, apart) << what;
}

inline bool HostEditRun::RunToKeptPlanes(const std::string& name, const std::string& steps,
                                         const std::vector<std::string>& display, Tavolin::Document& document)
{
    const std::string out = dir / (name + ".png");
    EXPECT_EQ(0, Run({"edit", "-o", out, "--script", Script(name + ".txt", steps)}, display)) << messages;
    if (ReadStoredPlanes(out, document))
        return true;
    ADD_FAILURE() << name << ": no planes kept";
    return false;
}

inline std::optional<double> HostEditRun::KeptGridSize(const std::string& name, const std::string& steps,
                                                       const std::vector<std::string>& display)
{
    Tavolin::Document document;
    if (!RunToKeptPlanes(name, steps, display, document))
        return std::nullopt;
    const auto planes = document.GetDocumentData()->GetSurfacesModeManager()->GetHitTestOrderedList();
    if (planes.empty() || !planes.front()->GetRelations()) {
        ADD_FAILURE() << name << ": no group kept";
        return std::nullopt;
    }
    return planes.front()->GetRelations()->GetTickDistance();
}

inline std::list<Tavolin::Measurement*> Measurements(Tavolin::Document& document)
{
    return document.GetDocumentData()->GetMeasurementManager()->GetHitTestOrderedList();
}

// The length the measurement reads on its plane; none when its plane measures nothing.
inline std::optional<double> LengthOf(const Tavolin::Measurement& measurement)
{
    Tavolin::Point<double> start, end;
    measurement.GetLocation(start, end);
    const Tavolin::SurfaceProjectionData* measuring = Tavolin::GetMeasuringData(measurement.GetSurface());
    if (!measuring)
        return std::nullopt;
    return Tavolin::MeasuredLength(*measuring, start, end);
}

// The runs' temporary items left in the user's private temporary folder in FOLDER (the
// runs' TMPDIR): each run's own, named ".TemporaryItems.run-PID-XXXXXX".
inline std::vector<std::string> RunFoldersIn(const std::string& folder)
{
    std::vector<std::string> found;
    std::error_code error;
    const std::string base = folder + "/kalvex-" + std::to_string(geteuid());
    for (std::filesystem::directory_iterator it(base, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().rfind(".TemporaryItems.run-", 0) == 0)
            found.push_back(it->path().string());
    return found;
}

// The 3D layer a run with OUT "FOLDER/NAME.png" left: the scene "NAME-3d.3ds" beside OUT,
// read as a 3DS reader reads it, each material's texture named "NAME-3d-N.png" and found
// beside it, a PNG; and nothing of the run's own temporary items, where the plug-in made
// them (TMPDIR is FOLDER). Answers the number of materials, 0 for a scene that does not
// read.
inline int ExpectThe3DLayerBeside(const std::string& folder, const std::string& name)
{
    EXPECT_EQ(RunFoldersIn(folder), std::vector<std::string>{}) << "the run's temporary items went with it";
    Lib3dsFile* file = lib3ds_file_load((folder + "/" + name + "-3d.3ds").c_str());
    EXPECT_NE(file, nullptr) << "the 3D layer's scene lies beside OUT";
    if (!file)
        return 0;
    int materials = 0;
    for (Lib3dsMaterial* m = file->materials; m; m = m->next, ++materials) {
        const std::string texture = m->texture1_map.name;
        EXPECT_EQ(texture, name + "-3d-" + std::to_string(materials) + ".png");
        EXPECT_GT(Host::ReadPng(folder + "/" + texture, Host::PngForm::kColor).width, 0) << texture;
    }
    lib3ds_file_free(file);
    return materials;
}

} // namespace support
