// The product bundle's factory: the host's entry makes the shell's filter object. The
// bundle also offers the stand-in host two routines of its user interface: the check of
// an event script before the host reads its inputs, and the platform's colour chooser
// for the host's colour picker.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "platform/ui/ColorPanel.h"
#include "platform/ui/EventPlayer.h"
#include "plugin/shell/PFilter.h"

Kalvex::CMarrowickFilter* Kalvex::CMarrowickFilter::Create(int)
{
    return new Project::PFilter();
}

extern "C" __attribute__((visibility("default"))) int OrthelionCheckEventScript(const char* path, char* why,
                                                                                std::size_t size)
{
    try {
        Native::ReadEventScript(path);
        return 0;
    } catch (const std::exception& e) {
        if (why && size)
            std::snprintf(why, size, "%s", e.what());
    } catch (...) {
        if (why && size)
            std::snprintf(why, size, "%s: the event script cannot be read", path);
    }
    return 1;
}

extern "C" __attribute__((visibility("default"))) int OrthelionChooseColor(std::uint8_t* rgb)
{
    try {
        Native::ColorPanel panel;
        panel.SetColor(Native::PanelColor{rgb[0], rgb[1], rgb[2]});
        if (!panel.RunModal())
            return 0;
        const Native::PanelColor chosen = panel.Color();
        rgb[0] = chosen.red;
        rgb[1] = chosen.green;
        rgb[2] = chosen.blue;
        return 1;
    } catch (...) {
        // Nothing crosses back into the host: a chooser that failed chose nothing.
        return 0;
    }
}
