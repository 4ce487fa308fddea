/*
 * Carries one filter invocation from the host's call to the result reported back. DoStart sizes an
 * empty source image from the host's channels, then either replays a recorded action through
 * LoadAction, LoadImage and SaveImage, or hands over to RunProjectDialog. While the dialog runs,
 * runningDialog_ points at it, and window ownership, commands, menus and the scale factor are
 * answered through that pointer. Preferences are read on first use and saved after a dialog run
 * that ends without an exception. The constructor installs the services the core calls back
 * through, and the destructor removes them before the document goes.
 */
#include "plugin/shell/PFilter.h"

#include <sys/stat.h>

#include <cmath>
#include <ostream>

#include "core/exchange/HostPixels.h"
#include "core/exchange/WriteMeasurements.h"
#include "core/images/ColorPicker.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/ShellAccess.h"
#include "core/model/basic_membuf.h"
#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CError.h"
#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CReporter.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/foundation/CVolEntryInfo.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/pixels/NoiseOps8.h"
#include "framework/ui/CKeyboard.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CWindow.h"
#include "platform/ui/Application.h"
#include "plugin/adapters/CanvasViewPane.h"
#include "plugin/host/CHostAccess.h"
#include "plugin/host/CMarrowickError.h"
#include "plugin/host/MeasurementLabels.h"
#include "plugin/shell/CQNColorPane.h"
#include "plugin/shell/ExportFrontEnds.h"
#include "plugin/shell/OptionsBar.h"
#include "plugin/shell/PAboutBox.h"
#include "plugin/shell/PDialog.h"
#include "plugin/shell/PMainDialogRun.h"
#include "plugin/shell/PMenus.h"
#include "plugin/shell/ToolSet.h"

namespace Project {

namespace {

PDialogFactory& TheDialogFactory()
{
    // Allocated once and never deleted, so the factory stays usable even while other static
    // objects are being destroyed at exit. It starts as an empty function.
    static auto* factory = new PDialogFactory;
    return *factory;
}

// The headless back end's screens are made up: where the dialog was left on them
// stays in the process, so that a script or a test never moves or resizes the
// user's window, whose placement the preferences keep.
Kalvex::CWindowState& DialogPlacement(PPreferences& prefs)
{
    // Starts from default-constructed preferences on which Load is not called here, and keeps its
    // changes for later runs in the same process.
    static Kalvex::CWindowState* headless = new Kalvex::CWindowState(PPreferences());
    const Native::Application* app = Native::Application::Existing();
    return app && app->IsHeadless() ? *headless : prefs;
}

// The core's view of the shell while the filter object lives.
class PShellAccess : public Tavolin::ShellAccess {
public:
    // Install hands back the access that was in place before, which the destructor puts back;
    // nested lifetimes must therefore end in reverse order.
    explicit PShellAccess(PFilter& filter) : filter_(filter), previous_(Install(this)) {}
    ~PShellAccess() override { Install(previous_); }
    std::optional<float> GetDialogBackingScaleFactor() const override
    {
        if (PDialogRun* dialog = filter_.GetRunningDialog())
            return dialog->GetBackingScaleFactor();
        // No value means that no dialog is running, which lets the caller tell that case from a
        // real factor of 1.
        return std::nullopt;
    }
    void ScaleDataModel(double factor) override { filter_.ScaleDataModel(factor); }
    void ReportException(std::exception_ptr error) noexcept override
    {
        // Rethrowing is the way to recover the type behind an exception_ptr. Anything that is not
        // a CException is reported as a plain one, so its own text is not shown.
        try {
            std::rethrow_exception(error);
        } catch (const Kalvex::CException& e) {
            ReportSafely(e);
        } catch (...) {
            ReportSafely(Kalvex::CException());
        }
    }

private:
    static void ReportSafely(const Kalvex::CException& e) noexcept
    {
        // Both callers run under noexcept, where an escaping exception would end the process; a
        // failure to report is therefore dropped.
        try {
            if (Kalvex::CReporter* reporter = Kalvex::CReporter::Get(true))
                reporter->ReportError(e);
        } catch (...) {}
    }

    PFilter& filter_;
    Tavolin::ShellAccess* previous_;
};

// The host's colour picker through the record of the call in progress.
Tavolin::ColorServicesProc HostColorServices()
{
    PFilter* filter = PFilter::Get();
    ::ColorServicesProc proc = filter ? filter->GetColorServicesProc() : nullptr;
    // An empty function stands for no picker, either because no filter object exists or because
    // the record has no procedure. The lambda below captures the procedure itself, not the filter.
    if (!proc)
        return {};
    return
        [proc](Tavolin::ColorServicesRequest* request) { return proc(reinterpret_cast<ColorServicesInfo*>(request)); };
}

// One plain path component: not empty, ".", "..", and without "/" or NUL.
bool IsOneComponent(const std::string& name)
{
    // The NUL test matters because the path later goes to mkdir as a C string, which would end at
    // that byte. "Settings" passes, while "a/b" and ".." do not.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

} // namespace

// What the filter object installs for its life.
class PFilter::Services {
public:
    explicit Services(PFilter& filter) : shell(filter)
    {
        previousExports = Tavolin::ExportCommands::Install(&exports);
        Tavolin::SetColorServicesSource(&HostColorServices);
    }
    ~Services()
    {
        Tavolin::SetColorServicesSource({});
        // Restores the earlier commands just when these are still the installed ones, so that a
        // later installation by someone else is left alone.
        if (Tavolin::ExportCommands::Get() == &exports)
            Tavolin::ExportCommands::Install(previousExports);
    }

    // Declared first, so it is constructed before the other members and destroyed after them: the
    // core keeps its access to the shell while they go.
    PShellAccess shell;
    PExportCommands exports;
    Tavolin::ExportCommands* previousExports = nullptr;
    KalvexLabelRenderer labels;
};

PDialogRun::~PDialogRun() = default;

void PFilter::SetDialogFactory(PDialogFactory factory)
{
    // An empty factory is a valid setting: RunProjectDialog then makes the main dialog through
    // MakeMainDialogRun.
    TheDialogFactory() = std::move(factory);
}

PFilter::PFilter() : CMarrowickFilter(0u, 0u), document_(std::make_unique<Tavolin::Document>())
{
    current_ = this;
    // The layout's "PDialog" and "CanvasViewPane" classes are registered once their
    // builders are linked in.
    PDialog::GetBuilder();
    Tavolin::CanvasViewPane::GetBuilder();
    try {
        services_ = std::make_unique<Services>(*this);
        toolSet_ = std::make_unique<Tavolin::ToolSet>(document_.get());
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the static
        // pointer must be cleared here or Get would return a dead filter.
        current_ = nullptr;
        throw;
    }
}

// The order matters: the tool set was built on the document's pointer and must go before it, and
// Get still answers while the tool set, services and preferences are torn down.
PFilter::~PFilter()
{
    toolSet_.reset();
    services_.reset();
    preferences_.reset();
    current_ = nullptr;
    document_.reset();
}

double PFilter::DialogScaleFactor() const
{
    return runningDialog_ ? double(runningDialog_->GetBackingScaleFactor()) : 1.0;
}

PPreferences& PFilter::GetPreferences()
{
    if (preferences_)
        return *preferences_;
    // All three modifiers must be held to skip the file; with Command and Option alone the masked
    // value differs from kSkipFile and the file is loaded.
    const unsigned int held = Kalvex::CKeyboard::Modifiers(false).GetFlags();
    constexpr unsigned int kSkipFile =
        Kalvex::CKeyboardMod::kCommand | Kalvex::CKeyboardMod::kOption | Kalvex::CKeyboardMod::kShift;
    auto prefs = std::make_unique<PPreferences>();
    if ((held & kSkipFile) != kSkipFile) {
        try {
            prefs->Load();
        } catch (...) {
            // A load that threw may have filled some fields already, so a fresh object replaces it
            // and the run goes on with defaults.
            prefs = std::make_unique<PPreferences>();
        }
    }
    preferences_ = std::move(prefs);
    return *preferences_;
}

void PFilter::ClearPreferences()
{
    // Erases nothing: the preferences object in memory is kept, and its settings are applied to
    // the document again along with tool 1.
    SetDocSettings(GetPreferences().settings);
    document_->GetDocumentData()->SetCurTool(Tavolin::ToolID(1));
}

bool PFilter::DoParameters()
{
    void** slot = GetDataSlot();
    // The block is made once per slot; when the slot already holds a handle, it is left as it is
    // and only the host check below runs.
    if (slot && !*slot) {
        HandleProcs* procs = GetHandleProcs();
        char** handle = procs && procs->newHandle ? procs->newHandle(40) : nullptr;
        if (!handle)
            throw "No handle created in PFilter::DoParameters";
        *slot = handle;
        // The size the host reports bounds the writes, whatever was asked for.
        const unsigned int size = GetHandleSize(handle);
        char* bytes = LockHandle(handle, true);
        if (!bytes)
            throw "Can't lock new handle in PFilter::DoParameters";
        {
            Tavolin::basic_membuf<char> buf(bytes, size);
            std::ostream out(&buf);
            out.seekp(0);
            // Writes four bytes: the character 0, a newline, 0 again for false, and a closing NUL.
            out << 0u << std::endl << false << '\0';
        }
        UnlockHandle(handle);
    }
    SetBigDocuments(true);
    // The version bound is inclusive: 0x801 is served and 0x800 is refused.
    if (HostSignature() != kHostSignature || HostVersion() < kOldestHostVersion)
        throw Kalvex::CMarrowickError(kUnsuitableHost);
    return true;
}

bool PFilter::DoPrepare()
{
    SetBigDocuments(true);
    return true;
}

bool PFilter::DoStart()
{
    // Cleared first so that a run that throws or is cancelled cannot report the result of an
    // earlier one.
    applied_ = false;
    const DocumentDesc* info = GetDocumentInfo();
    // The merged composite gives the size; a document of alpha channels alone, its
    // first alpha channel.
    const ChannelReadDesc* sized =
        info ? (info->mergedCompositeChannels ? info->mergedCompositeChannels : info->alphaChannels) : nullptr;
    if (!sized)
        throw Kalvex::CMarrowickError(kParameterError);
    const ChannelReadDesc& first = *sized;
    // The edges are widened to 64 bits before subtracting, so extreme values cannot overflow. Left
    // -10 and right 90 give 100; empty or reversed bounds give zero or less and are refused below,
    // while a side of exactly kMaxHostSide passes.
    const std::int64_t width = std::int64_t(first.bounds.right) - first.bounds.left;
    const std::int64_t height = std::int64_t(first.bounds.bottom) - first.bounds.top;
    if (width <= 0 || height <= 0 || width > Tavolin::kMaxHostSide || height > Tavolin::kMaxHostSide)
        throw Kalvex::CMarrowickError(kParameterError);
    auto empty =
        std::make_unique<Tavolin::TiledImage<Tavolin::ImagePixel>>(Tavolin::Point<int>(int(width), int(height)), false);
    auto reference = std::make_unique<Tavolin::ImageReference<Tavolin::TiledImage>>(std::move(empty), nullptr);
    document_->GetDocumentData()->InstallSourceImage(
        std::make_unique<Tavolin::SourceImage>(std::move(reference), std::wstring()));
    SuspendWaitCursor();
    SetBigDocuments(true);
    Kalvex::gRandomSeed = std::uint32_t(Kalvex::CurrentFileTime());

    // The host's document for the core, for as long as this call lasts.
    Kalvex::CHostAccess host(GetFilterRecord());
    long playing = 0;
    const bool read = GetSimpleProperty(kHostSignature, Kalvex::FourCC("plip"), 0, playing);
    // A property that cannot be read is treated like playback: the descriptor is tried, and
    // without a usable one the run falls through to the dialog.
    if (playing != 0 || !read) {
        DoParameters();
        if (LoadAction() && !GetFilterFlags().IsSet(kParametersServed)) {
            SetDocSettings(GetPreferences().settings);
            // Must follow LoadAction, which works out this flag from the descriptor, and is set
            // before the image is loaded.
            document_->GetDocumentData()->SetReturn3DLayer(replaysLayer3D_);
            LoadImage();
            SaveImage();
            applied_ = true;
            SetClosing(true);
            return applied_;
        }
    }
    // The returned OK state is not used here; what the host learns is applied_, which SetApplied
    // can change during the run.
    RunProjectDialog();
    return applied_;
}

// Walks the descriptor's keys to note whether a 3D layer was recorded; no settings are taken from
// it, as the replay uses the preferences. A missing descriptor or routine gives false before
// anything is opened.
bool PFilter::LoadAction()
{
    DescriptorParameters* params = GetDescriptorParameters();
    if (!params || !HasHandleProcs() || !params->descriptor || !params->readDescriptorProcs
        || params->readDescriptorProcs->routineCount < 18)
        return false;
    const ReadDescriptorProcs& procs = *params->readDescriptorProcs;
    if (!procs.open || !procs.close || !procs.nextKey)
        return false;
    DescriptorReader reader = procs.open(params->descriptor, nullptr);
    if (!reader)
        return false;
    replaysLayer3D_ = false;
    try {
        std::uint32_t key = 0, type = 0;
        std::int32_t flags = 0;
        while (procs.nextKey(reader, &key, &type, &flags)) {
            // What the replay makes, the run made: the host's 3D layer among it.
            if (key == kLayer3DFileKey)
                replaysLayer3D_ = true;
            if (key != kActionTextKey || !procs.getText)
                continue;
            // The text is fetched and disposed of at once, without being read.
            HostHandle text = nullptr;
            if (procs.getText(reader, &text) == 0 && text)
                DisposeHandle(text);
        }
    } catch (...) {
        // The reader is closed on the exception path as well, so each successful open has its
        // close.
        procs.close(reader);
        throw;
    }
    procs.close(reader);
    DisposeHandle(params->descriptor);
    // Clearing the pointer after disposal keeps the handle from being used again; a second call
    // finds no descriptor and returns false.
    params->descriptor = nullptr;
    return true;
}

bool PFilter::RunProjectDialog()
{
    PPreferences& prefs = GetPreferences();
    Open();
    std::unique_ptr<PDialogRun> dialog;
    bool ok = false;
    try {
        dialog = TheDialogFactory() ? TheDialogFactory()(*this) : MakeMainDialogRun(*this);
        if (!dialog)
            throw Kalvex::CException();
        // A borrowed pointer, set before the window opens so that owner and scale queries made
        // during opening already reach this dialog. It must be cleared before the dialog is
        // destroyed.
        runningDialog_ = dialog.get();
        Kalvex::CWindowState& placement = DialogPlacement(prefs);
        dialog->SetWindowState(placement);
        dialog->OpenFromResourceName("PDialog.lumo");
        dialog->ConfirmOnScreen(true);
        dialog->TakeFocus();
        SetDocSettings(prefs.settings);
        LoadImage();
        dialog->InvalidateAll();
        Tavolin::DocumentData& data = *document_->GetDocumentData();
        data.SetCurTool(Tavolin::ToolID(1));
        // Comes after loading, so the user starts with the undo state reset.
        data.GetMultiUndoer()->Reset();
        dialog->Reveal();
        dialog->Run();
        dialog->GetWindowState(placement);
        ok = dialog->GetOKResult();
        // Read before the pointer is cleared, since DialogScaleFactor answers 1 without a dialog.
        // At a factor of 2, a grid size of 10 points is stored as 20 pixels.
        const double f = DialogScaleFactor();
        runningDialog_ = nullptr;
        GetDocSettings(prefs.settings);
        // The grid size was in the dialog's points; kept in image pixels, as it was read.
        if (f > 1.0)
            prefs.settings.gridSize *= f;
        // Placement and settings are saved whether the dialog ended with OK or not; ok goes to the
        // caller alone.
        prefs.Save();
    } catch (const Kalvex::CMarrowickError& e) {
        // The handlers share one order: drop the borrowed pointer, Close to match the Open above,
        // then destroy the dialog.
        runningDialog_ = nullptr;
        Close();
        dialog.reset();
        throw Kalvex::CMarrowickError(e);
    } catch (const Kalvex::CException& e) {
        runningDialog_ = nullptr;
        Close();
        dialog.reset();
        // Its texts and flags go on to the user; a plain exception would lose them.
        throw Kalvex::CError(e);
    } catch (...) {
        runningDialog_ = nullptr;
        Close();
        dialog.reset();
        throw;
    }
    Close();
    dialog.reset();
    return ok;
}

void PFilter::DoFinish()
{
    void** slot = GetDataSlot();
    // Unlocks without freeing: the handle stays in the slot, where the next DoParameters finds it
    // and makes no new one.
    if (slot && *slot)
        UnlockHandle(static_cast<char**>(*slot));
}

bool PFilter::ConfigureMemory(unsigned int total, unsigned int& buffer, unsigned int& plugin)
{
    // Half of the total goes to the buffer, so 1000 gives 500, while the plug-in's share is a
    // fixed 1 MiB whatever the total.
    buffer = static_cast<unsigned int>(Kalvex::RoundF(double(total) * 0.5));
    plugin = 1048576;
    return true;
}

void PFilter::InitializeUI(const PropertyProcs* procs)
{
    CMarrowickPlugin::InitializeUI(procs);
    // The dialog's layout names the shell's own classes: their builders must be in the bundle.
    Tavolin::OptionsBar::GetBuilder();
    Tavolin::CQNColorPane::GetBuilder();
    // The palette's buttons of this run find a set of their own.
    toolSet_.reset();
    // The old set was destroyed first; assigning directly would build the new one while the old
    // still existed.
    toolSet_ = std::make_unique<Tavolin::ToolSet>(document_.get());
}

void PFilter::GetPreferencesDirectory(Kalvex::CDirectory& folder)
{
    Kalvex::CDirectory parent;
    CMarrowickPlugin::GetPreferencesDirectory(parent);
    const std::string fallback = std::string("Velmora Marrowick ") + kHostEditionTag + " Settings";
    Kalvex::CString name(("$$$/private/Prefs/Directory/MarrowickPrefs=" + fallback).c_str());
    // Must come before the component check, because the unconverted token string itself contains
    // slashes and would be rejected.
    name.ConvertTokstring();
    // A translation must not lead the folder anywhere but one level down.
    if (!IsOneComponent(name.GetUTF8String()))
        name = Kalvex::CString(fallback.c_str());
    // A missing folder is made private to its user (0700), as the base-directory rules
    // ask; one already there keeps its mode, and a failure is the lookup's below.
    const std::string path = parent.Path().GetUTF8String() + "/" + name.GetUTF8String();
    (void)::mkdir(path.c_str(), 0700);
    folder = Kalvex::CDirectory(parent, name, true);
}

void PFilter::GetProcessName(Kalvex::CString& name)
{
    name = Kalvex::CString("$$$/Project/Orthelion/Process/Name=Orthelion");
}

Kalvex::CMenuBar* PFilter::MakeMainMenuBar()
{
    return new PMenuBar();
}

Kalvex::COSWindow PFilter::OSWindowOwner() const
{
    if (runningDialog_) {
        if (Kalvex::COSWindow window = runningDialog_->GetOSWindow())
            return window;
    }
    return CMarrowickPlugin::OSWindowOwner();
}

Kalvex::CExecutable* PFilter::DefaultWindowOwner() const
{
    if (runningDialog_) {
        if (Kalvex::CWindow* window = runningDialog_->Window())
            return window;
    }
    return Kalvex::CExecutable::DefaultWindowOwner();
}

void PFilter::DoAboutBox()
{
    // The qualifier is needed: the class has an empty RunAboutBox() of its own, which would hide
    // the namespace function from an unqualified call.
    Project::RunAboutBox(this);
}

bool PFilter::HandleCommand(const Kalvex::CCommandMessage& message)
{
    if (runningDialog_) {
        const unsigned int id = message.ID().GetValue();
        // Swallowed while a dialog runs, so no about box opens over it.
        if (id == Kalvex::kCmnd_About.GetValue())
            return true;
        if (PDialog* dialog = runningDialog_->Dialog()) {
            if (id == kItem_ZoomIn.GetValue()) {
                dialog->IncZoom();
                return true;
            }
            if (id == kItem_ZoomOut.GetValue()) {
                dialog->DecZoom();
                return true;
            }
            if (id == kItem_FitOnScreen.GetValue()) {
                dialog->FitOnScreen(true);
                return true;
            }
            if (id == kItem_FitInView.GetValue()) {
                dialog->FitInView();
                return true;
            }
            if (id == kItem_ActualPixels.GetValue()) {
                dialog->ActualPixels();
                return true;
            }
        }
    }
    return CMarrowickPlugin::HandleCommand(message);
}

bool PFilter::HandleMenu(const Kalvex::CMenuMessage& message)
{
    Kalvex::CWindow* window = runningDialog_ ? runningDialog_->Window() : nullptr;
    // Items are enabled just while the dialog's window is active and the process is in front;
    // otherwise the base class decides. The zoom and fit IDs below match those carried out in
    // HandleCommand, so a new command needs an entry in both.
    if (window && window->IsActive() && IsFrontProcess()) {
        const unsigned int id = message.ID().GetValue();
        if (id == Kalvex::kMenu_Apple.GetValue() || id == Kalvex::kMenu_Edit.GetValue()
            || id == Kalvex::kMenu_View.GetValue() || id == Kalvex::kCmnd_About.GetValue()
            || id == kItem_ZoomIn.GetValue() || id == kItem_ZoomOut.GetValue() || id == kItem_FitOnScreen.GetValue()
            || id == kItem_FitInView.GetValue() || id == kItem_ActualPixels.GetValue()) {
            message.SetEnabled(true);
            return true;
        }
    }
    return CMarrowickPlugin::HandleMenu(message);
}

} // namespace Project
