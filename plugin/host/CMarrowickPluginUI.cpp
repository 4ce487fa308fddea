// The host-facing side of the plug-in's user interface: translation through the
// host's string suites, the host's theme, palettes, wait cursor and events, and the
// open, close and about steps.
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/controls/drawn/CZoomPane.h"
#include "framework/controls/native/CTip.h"
#include "framework/foundation/CString.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CMarrowickMenuBar.h"
#include "plugin/host/CMarrowickPlugin.h"

// Connects the plug-in's user interface to services of the host: text translation, theme settings,
// palettes, wait cursor, events and menu bar. Optional host routines are checked before use, and
// where one is absent the call falls back or does nothing. DoOpen and DoClose form a pair steered
// by flags_: the close step reads the same flags to decide what to put back, so they must not
// change in between. This entry point is declared here because its address later serves to find
// the plug-in's own file on disk.
extern "C" void EntryFI(short selector, FilterRecord* record, void** data, short* result);

namespace Kalvex {

namespace {

constexpr std::uint32_t kZKVR = FourCC("ZKVR");
// Counted in 16-bit units, not bytes. It sizes the buffer, is told to the host and limits the
// host's answer.
constexpr std::int32_t kPascalCapacity = 4096;

template <typename Table>
bool Covers(const Table* table, int n)
{
    return table && table->routineCount >= n;
}

} // namespace

// Translation.

bool CMarrowickPlugin::TranslateTokstring(CString& text)
{
    // The suites are asked for once, found or not; later calls just read the suites_ slots.
    if (!translationSuitesFetched_) {
        GetKLTokstringSuite();
        GetKLZDictionarySuite();
        GetExpressViewSuite();
        GetQXUtilitiesSuite();
        translationSuitesFetched_ = true;
    }
    const auto* strings = static_cast<const TokstringSuite1*>(suites_[kTokstring].suite);
    // The older Pascal route is taken just when one of the two suites is absent. If both are there
    // but lack a needed routine, the answer is false with no second route.
    const auto* dictionary = static_cast<const TokstringDictionarySuite1*>(suites_[kTokstringDictionary].suite);
    if (!strings || !dictionary)
        return PascalTranslation(text);

    if (!Covers(dictionary, 3) || !dictionary->lookUp || !Covers(strings, 19) || !strings->release
        || !strings->lengthUTF16 || !strings->getUTF16)
        return false;
    const std::string utf8 = text.GetUTF8String();
    HostString found = nullptr;
    if (dictionary->lookUp(GetPluginRef(), utf8.c_str(), &found, std::uint32_t(utf8.size())) != 0)
        return false;
    if (!found)
        return false;
    // Gives the host's string back on every way out below, including an exception from sizing the
    // vector. It is set up after the null test, so release gets a real handle.
    struct Release {
        const TokstringSuite1* strings;
        HostString string;
        ~Release() { strings->release(string); }
    } release{strings, found};
    std::uint32_t length = 0;
    if (strings->lengthUTF16(found, &length) != 0)
        return false;
    // The length counts a closing NUL, so 1 means an empty translation. That is a success with
    // empty text, unlike a missing one.
    if (length < 2) {
        text.Clear();
        return true;
    }
    // The length is the host's word: bounded before anything is sized from it.
    if (length > kMaxTranslationUnits)
        return false;
    std::vector<std::uint16_t> units(length, 0);
    if (strings->getUTF16(found, units.data(), length, 0) != 0)
        return false;
    // The closing NUL is dropped: a length of 6 gives 5 units of text.
    text.AssignUTF16(units.data(), length - 1);
    return true;
}

bool CMarrowickPlugin::PascalTranslation(CString& text)
{
    using Translate = std::int32_t (*)(const unsigned char*, std::int32_t, std::uint16_t*, std::int32_t);
    Translate translate = nullptr;
    const auto* utilities = static_cast<const UtilitiesSuite1*>(suites_[kUtilities].suite);
    const auto* express = static_cast<const ExpressViewSuite3*>(suites_[kExpressView].suite);
    // The utilities suite is preferred; the other one is tried when the first is absent, too short
    // or has a null pointer.
    if (Covers(utilities, 5) && utilities->translatePascal)
        translate = utilities->translatePascal;
    else if (Covers(express, 17) && express->translatePascal)
        translate = express->translatePascal;
    if (!translate)
        return false;

    const std::string utf8 = text.GetUTF8String();
    // The length byte says at most 255; every byte follows, and a NUL after them.
    std::vector<unsigned char> pascal(utf8.size() + 2, 0);
    // A text of 300 bytes gets a length byte of 255 and a buffer of 302: the length byte, the 300
    // bytes and the NUL.
    pascal[0] = static_cast<unsigned char>(std::min<std::size_t>(utf8.size(), 255));
    if (!utf8.empty())
        std::memcpy(pascal.data() + 1, utf8.data(), utf8.size());
    std::vector<std::uint16_t> units(kPascalCapacity, 0);
    const std::int32_t answer = translate(pascal.data(), kPascalCapacity, units.data(), 0);
    // No units at all is the host saying it has no translation.
    if (answer <= 0)
        return false;
    // The answer may be larger than the buffer, so it is limited before use. An answer of 5000
    // counts as 4096 and gives 4095 units, the last one being taken as the NUL.
    const std::int32_t n = std::min(answer, kPascalCapacity);
    if (n < 2)
        text.Clear();
    else
        text.AssignUTF16(units.data(), unsigned(n - 1));
    return true;
}

// Theme.

void CMarrowickPlugin::InitializeUI(const PropertyProcs* procs)
{
    if (!Covers(procs, 1) || !procs->getProperty)
        return;
    const auto read = [&](std::uint32_t key, std::intptr_t& value) {
        // Cleared before each read, so a value left from the previous key can't be taken for this
        // one.
        value = 0;
        HostHandle ignored = nullptr;
        return procs->getProperty(kZKVR, key, 0, &value, &ignored) == 0;
    };
    std::intptr_t v = 0;
    if (read(FourCC("UIBR"), v))
        colorTheme_ = v == 0 || v == 1 || v == 3 ? unsigned(v) : 2u;
    if (read(FourCC("HLCR"), v))
        highlightColor_ = v == 2 ? 1u : 0u;
    if (read(FourCC("LGTB"), v))
        largeTabs_ = v == 1;
}

namespace {

// Zoom panes ask the current process, which counts only when it is the plug-in.
const bool gWheelZoomHook = (Kalvex::CZoomPane::SetWheelZoomHook([] {
                                 auto* plugin = dynamic_cast<CMarrowickPlugin*>(Kalvex::CProcess::Get());
                                 return plugin && plugin->ZoomWithScrollWheel();
                             }),
                             true);

} // namespace

// The result says whether the host answered, not whether zooming is on. The setting itself goes to
// zoomWithScrollWheel_, which keeps its old value on failure.
bool CMarrowickPlugin::GetPrefsZoomWithScrollWheel()
{
    long value = 0;
    if (!GetSimpleProperty(kZKVR, FourCC("zScW"), 0, value))
        return false;
    zoomWithScrollWheel_ = value != 0;
    return true;
}

// Palettes, wait cursor, windows and events.

void CMarrowickPlugin::ShowMarrowickPalettes()
{
    const PaletteSuite1* palettes = GetPaletteSuite();
    // The argument means hide: 0 shows the palettes and 1 hides them.
    if (Covers(palettes, 1) && palettes->showHide)
        palettes->showHide(0);
}

void CMarrowickPlugin::HideMarrowickPalettes()
{
    const PaletteSuite1* palettes = GetPaletteSuite();
    if (Covers(palettes, 1) && palettes->showHide)
        palettes->showHide(1);
}

void CMarrowickPlugin::SuspendWaitCursor()
{
    SetSimpleProperty(kZKVR, FourCC("wtch"), 0, 1);
}

void CMarrowickPlugin::ResumeWaitCursor()
{
    SetSimpleProperty(kZKVR, FourCC("wtch"), 0, 0);
}

COSWindow CMarrowickPlugin::OSWindowOwner() const
{
    // The host's window comes first as owner; the inherited choice is used when the host gives
    // none.
    if (COSWindow host = HostWindow())
        return host;
    return CMessenger::OSWindowOwner();
}

void CMarrowickPlugin::HostEvent(const Native::EventRef& event)
{
    ProcessEventProc proc = GetProcessEventProc();
    if (!proc || !flags_.IsSet(kServingFilter))
        return;
    // The host's routine takes a pointer it may write through, so it gets a copy and the caller's
    // const event stays unchanged. Events are passed on just while a filter is being served.
    Native::EventRef copy = event;
    proc(&copy);
}

// Names.

void CMarrowickPlugin::GetProcessName(CString& name)
{
    name = "$$$/Kalvex/Marrowick/Plugin/Process/Name=Marrowick Plugin";
}

CString CMarrowickPlugin::GetWindowClassName(int windowClass)
{
    switch (windowClass) {
    case 2:
        return CString("QXPlugin_ModalClass");
    case 3:
        return CString("QXPlugin_FloatingClass");
    case 4:
        return CString("QXPlugin_PopupClass");
    case 5:
        return CString("QXPlugin_LayeredClass");
    case 6:
        return CString("QXPlugin_MDIFrameClass");
    case 7:
        return CString("QXPlugin_MDIChildClass");
    // Class numbers outside 2 to 7 share the plain window class.
    default:
        return CString("QXPlugin_WindowClass");
    }
}

unsigned int CMarrowickPlugin::GetWindowSignature(int signature)
{
    switch (signature) {
    case 1:
        return FourCC("PiVw");
    case 2:
        return FourCC("PiCo");
    case 3:
        return FourCC("PiRp");
    case 4:
        return FourCC("PiCb");
    default:
        return FourCC("PiWi");
    }
}

std::string CMarrowickPlugin::PluginResourcesPath()
{
    Dl_info info{};
    // dladdr finds the file that holds this entry point, which is the plug-in's library and not
    // the host program. An empty result means the file could not be found.
    if (dladdr(reinterpret_cast<void*>(&EntryFI), &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    std::string library = info.dli_fname;
    // The loader may name the program as it was started: the folder is made absolute.
    if (char* real = realpath(library.c_str(), nullptr)) {
        library = real;
        std::free(real);
    }
    const std::size_t slash = library.rfind('/');
    if (slash == std::string::npos)
        return "Resources";
    return library.substr(0, slash) + "/Resources";
}

bool CMarrowickPlugin::UpdateHICommand(unsigned int command, bool& enabled)
{
    // These two commands belong to the host while the plug-in runs inside it, so they are shown
    // disabled. Returning true reports them as handled and keeps the base class from enabling
    // them.
    if (command == FourCC("quit") || command == FourCC("pref")) {
        enabled = false;
        return true;
    }
    return CProcess::UpdateHICommand(command, enabled);
}

CMenuBar* CMarrowickPlugin::MakeMainMenuBar()
{
    return new CMarrowickMenuBar();
}

// Open, close, about.

void CMarrowickPlugin::DoOpen()
{
    CExecutable::DoOpen();
    try {
        // If the hooks fail, just the base open has to be undone, so this step has its own try
        // block. The later block has more to take back.
        InstallEventHooks();
    } catch (...) {
        CExecutable::DoClose();
        throw;
    }
    if (flags_.IsSet(kServingAbout))
        return;
    // Records that the palettes were really hidden, so that a failure before that step does not
    // show them for no reason.
    bool hidden = false;
    try {
        long tips = 1;
        if (!GetSimpleProperty(kZKVR, FourCC("tltp"), 0, tips))
            tips = 1;
        CTip::SetTipsEnabled(tips != 0);
        if (flags_.IsSet(kHidePalettes)) {
            HideMarrowickPalettes();
            hidden = true;
        }
        if (IsCorvaneHost())
            flags_.Set(kKeepHostMenuBar);
        if (!flags_.IsSet(kKeepHostMenuBar))
            CDesktop::Get(true)->InstallMenuBar(GetMainMenuBar());
    } catch (...) {
        if (hidden)
            ShowMarrowickPalettes();
        RemoveEventHooks();
        CExecutable::DoClose();
        throw;
    }
}

void CMarrowickPlugin::DoClose()
{
    if (!flags_.IsSet(kServingAbout)) {
        // Deleting the bar puts back the main menu it stood in for.
        if (!flags_.IsSet(kKeepHostMenuBar)) {
            // The desktop lets go of the bar before it is deleted, so it is never left holding a
            // dead one. Get(false) may return null, and then there is nothing to detach.
            if (CDesktop* desktop = CDesktop::Get(false))
                desktop->RemoveMenuBar();
            DeleteMainMenuBar();
        }
        if (flags_.IsSet(kHidePalettes))
            ShowMarrowickPalettes();
    }
    RemoveEventHooks();
    CExecutable::DoClose();
}

void CMarrowickPlugin::DoAbout()
{
    CExecutable::Open();
    try {
        DoAboutBox();
    } catch (...) {
        CExecutable::Close();
        throw;
    }
    CExecutable::Close();
}

} // namespace Kalvex
