/*
 * Keeps a snapshot of one display. The id is settled at construction, and Update then looks it up
 * in the platform's current screen list and derives the other fields from the entry it finds.
 * Nothing here follows later changes, so the getters answer as of the last Update.
 */
#include "framework/ui/CMonitor.h"

#include <strings.h>

#include <vector>

#include "framework/ui/CDesktop.h"
#include "platform/ui/Screen.h"

namespace Kalvex {

namespace {

struct EncodingDepth {
    const char* encoding;
    int depth;
};

constexpr EncodingDepth kEncodings[] = {
    {"P", 1},
    {"PP", 2},
    {"PPPP", 4},
    {"PPPPPPPP", 8},
    {"O8", 8},
    {"Y4U2V2", 8},
    {"-RRRRRGGGGGBBBBB", 16},
    {"-16FR16FG16FB16", 16},
    {"--RRRRRRRRRRGGGGGGGGGGBBBBBBBBBB", 30},
    {"--------RRRRRRRRGGGGGGGGBBBBBBBB", 32},
    {"-32FR32FG32FB32", 32},
    {"-16R16G16B16", 64},
};

} // namespace

int CMonitor::DepthFromPixelEncoding(const std::string& encoding)
{
    for (const EncodingDepth& e : kEncodings)
        if (strcasecmp(encoding.c_str(), e.encoding) == 0)
            return e.depth;
    return 1;
}

CMonitor::CMonitor() : CMonitor(0u) {}

CMonitor::CMonitor(unsigned int displayID) : id_(displayID)
{
    // Id 0 stands for the first screen listed. With no screens at all it stays 0.
    if (id_ == 0) {
        const std::vector<Native::ScreenInfo> screens = Native::Screens::All();
        if (!screens.empty())
            id_ = screens.front().id;
    }
    Update();
}

void CMonitor::Update()
{
    const std::vector<Native::ScreenInfo> screens = Native::Screens::All();
    const Native::ScreenInfo* found = nullptr;
    for (const Native::ScreenInfo& s : screens)
        if (s.id == id_) {
            found = &s;
            break;
        }
    device_ = work_ = desk_ = CRectL();
    depth_ = 1;
    flags_ = 0;
    colorComponents_ = 0;
    if (!found)
        return;
    device_ = TranslateUnflippedNSRectToFlippedCRect(found->frame);
    // found points into screens, so comparing addresses tells whether the match is the first
    // entry, which counts as the main display.
    const bool main = found == &screens.front();
    if (main) {
        flags_ |= kMainDisplay;
        GetMainWindowRectMinusDock(work_);
    } else {
        work_ = device_;
    }
    desk_ = work_;
    depth_ = DepthFromPixelEncoding(Native::Screens::PixelEncoding(*found));
    const double wide = double(device_.right - device_.left), high = double(device_.bottom - device_.top);
    // Pixels per inch from millimetres: 1920 pixels over 508 mm give 1920 / 508 * 25.4 = 96.
    // Without a physical size the division is skipped and resolution_ keeps its value.
    if (found->millimetres.width > 0 && found->millimetres.height > 0)
        resolution_ = CPointD(wide / found->millimetres.width * 25.4, high / found->millimetres.height * 25.4);
    colorComponents_ = found->colorComponents;
    // No colour space at all counts as colour, as a grey one does not.
    if (colorComponents_ <= 0 || colorComponents_ >= 2)
        flags_ |= kColorDisplay;
}

} // namespace Kalvex
