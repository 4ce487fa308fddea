#pragma once
// marrowick-host edit on the product bundle as a child of the test, driven by an event
// script: private settings, state and data folders, headless unless the test asks for
// the desktop back end by its environment; and what the run left in OUT's sidecar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "HostChild.h"
#include "ScratchFolder.h"
#include "core/exchange/HostPixels.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementLength.h"
#include "core/tools/MeasurementManager.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"

namespace support {

// The room (1600 x 1000) fills the dialog at 74.3 %, its top-left corner at (143, 47) of
// the window. The floor's corners (550, 620), (1050, 640), (1475, 960), (125, 960) of
// the image, clicked with the create-plane tool; the back wall torn off its far edge
// with Command held, up to the wall's top: one group of two planes with a camera.
inline const char* const kFloorAndWall = "window\nwait 0.3\nkey c\n"
                                         "click 552 508\nwait 0.6\nclick 923 523\nwait 0.6\n"
                                         "click 1239 760\nwait 0.6\nclick 236 760\nwait 0.6\n"
                                         "mods command\ndown 737 515\n"
                                         "drag 737 485\ndrag 737 425\ndrag 737 325\ndrag 737 230\nup 737 230\n"
                                         "mods\nwait 0.3\n";

class HostEditRun : public ::testing::Test {
protected:
    int Run(const std::vector<std::string>& args, const std::vector<std::string>& display = {})
    {
        std::vector<std::string> env = {"XDG_STATE_HOME=" + (dir / "state"), "XDG_DATA_HOME=" + (dir / "data"),
                                        "XDG_CONFIG_HOME=" + (dir / "config"), "HOME=" + dir.Path(),
                                        "TMPDIR=" + dir.Path()};
        env.insert(env.end(), display.begin(), display.end());
        env.push_back(HostLeakOptions());
        std::vector<std::string> argv = {ORTH_HOST_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--plugin", ORTH_ORTHELION_BUNDLE});
        if (std::none_of(display.begin(), display.end(),
                         [](const std::string& e) { return e.rfind("ORTHELION_DISPLAY=desktop", 0) == 0; }))
            argv.push_back("--headless");
        return RunChild(argv, env, dir / "host.log", &messages);
    }
    // The environment of a run on the desktop back end of the test's display; empty
    // without a display.
    static std::vector<std::string> Desktop()
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            return {};
        return {std::string("DISPLAY=") + display, "ORTHELION_DISPLAY=desktop", "GDK_CORE_DEVICE_EVENTS=1",
                "NO_AT_BRIDGE=1"};
    }
    // Writes the script into the scratch folder; "DIR" in it stands for the folder.
    std::string Script(const std::string& name, std::string text)
    {
        for (std::size_t at = text.find("DIR"); at != std::string::npos; at = text.find("DIR", at + dir.Path().size()))
            text.replace(at, 3, dir.Path());
        const std::string path = dir / name;
        std::ofstream(path) << text;
        return path;
    }

    ScratchFolder dir;
    std::string messages;
};

// The pixel of a screenshot at a window point: its red, green and blue samples.
inline const std::uint8_t* ShotPixel(const Host::PngImage& shot, int x, int y)
{
    return &shot.pixels[(std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * std::size_t(shot.channels)];
}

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

} // namespace support
