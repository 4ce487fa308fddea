/*
 * Gives each shell test its own host session and a dialog that does what the test tells it. SetUp
 * points the configuration and temporary folders at a private directory, installs a factory that
 * makes StandInDialog, and opens a session; the test then fills in script and sends selectors to
 * EntryFI through Call. The dialog holds script by reference, so changes made between calls take
 * effect and what it records can be read afterwards. Teardown runs the other way: filter, session,
 * factory, folder, environment.
 */
#pragma once
// A host session over a small document with the shell's filter object behind the
// entry, a stand-in main dialog, the reporter's alerts recorded, and private
// preferences and temporary folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui/CWindow.h"
#include "framework/ui/CWindowState.h"
#include "host/HostFixtures.h"
#include "hostapi/FilterRecord.h"
#include "platform/ui/Application.h"
#include "plugin/shell/PFilter.h"
#include "support/RecordingAlertUI.h"

extern "C" void EntryFI(short selector, FilterRecord* record, void** data, short* result);

namespace ShellTest {

// The main dialog's stand-in: Run does what the test says, as the user would.
class StandInDialog : public Project::PDialogRun {
public:
    // Lives in the fixture and not in the dialog, so runs and shown can still be read once the
    // filter has destroyed its dialog.
    struct Script {
        float scale = 1.0f;
        // A real framework dialog window stands in; its screen gives the scale.
        bool window = false;
        std::function<void(Project::PFilter&)> run; // the user's work, then OK or Cancel
        // What GetOKResult returns. A run that does not set it counts as Cancel, and nothing here
        // sets it back to false between runs.
        bool ok = false;
        int runs = 0;
        Kalvex::CWindowState shown; // the state the dialog was given
        std::function<void()> reveal; // told when the dialog is to show
    };
    StandInDialog(Project::PFilter& filter, Script& script) : filter_(filter), script_(script) {}

    void SetWindowState(const Kalvex::CWindowState& state) override { script_.shown = state; }
    void GetWindowState(Kalvex::CWindowState&) override {}
    void OpenFromResourceName(const char*) override
    {
        // Without a window, Window() returns null and the scale comes from script.scale.
        if (!script_.window)
            return;
        window_ = std::make_unique<Kalvex::CWindow>(
            nullptr, Kalvex::kWin_Dialog, Kalvex::CFlags<unsigned int>(Kalvex::kWin_CanMove),
            Kalvex::CWindowState(Kalvex::kWinState_Normal, Kalvex::CRectL(100, 100, 300, 250)), Kalvex::kID_NULL,
            false);
        window_->Open();
    }
    void ConfirmOnScreen(bool) override {}
    void TakeFocus() override {}
    void InvalidateAll() override {}
    void Reveal() override
    {
        if (script_.reveal)
            script_.reveal();
    }
    void Run() override
    {
        // Counted before the callback, so the test's work sees 1 during the first run.
        ++script_.runs;
        if (script_.run)
            script_.run(filter_);
    }
    bool GetOKResult() const override { return script_.ok; }
    // Once a window is open its own factor wins and script.scale is ignored.
    float GetBackingScaleFactor() const override { return window_ ? window_->GetBackingScaleFactor() : script_.scale; }
    Kalvex::CWindow* Window() override { return window_.get(); }

private:
    Project::PFilter& filter_;
    Script& script_;
    std::unique_ptr<Kalvex::CWindow> window_;
};

// What pressing OK does: save, applied.
inline void PressOK(Project::PFilter& filter, StandInDialog::Script& script)
{
    filter.SaveImage();
    filter.SetApplied(true);
    script.ok = true;
}

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        // The temporary path follows TMPDIR, which this function changes below, so it is taken
        // once for the whole process and does not depend on what a test has set.
        static const std::filesystem::path base = std::filesystem::temp_directory_path();
        root_ = base
            / ("orth-shell-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died early may have left a folder with the same process id and test name.
        std::filesystem::remove_all(root_);
        // Saved before the variables are overwritten. An unset variable is kept as nullopt, apart
        // from an empty one, so TearDown knows whether to set it or unset it.
        for (const char* name : {"XDG_CONFIG_HOME", "TMPDIR"}) {
            const char* value = std::getenv(name);
            savedEnvironment_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        std::filesystem::create_directories(root_ / "config");
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        std::filesystem::create_directories(root_ / "tmp");
        ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
        // The lambda captures this fixture, so TearDown has to replace the factory before the
        // fixture goes.
        Project::PFilter::SetDialogFactory(
            [this](Project::PFilter& filter) { return std::make_unique<StandInDialog>(filter, script); });
        MakeSession(HostTest::Pattern(6, 5, 3, 8), false);
    }
    void TearDown() override
    {
        // A test may already have sent the finish selector itself; it is sent here only while a
        // filter exists, and needs the session that is released next.
        if (Kalvex::CMarrowickFilter::Get())
            Call(kSelectorFinish);
        host.reset();
        Project::PFilter::SetDialogFactory({});
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        // Later tests of the same run must not find the removed folders.
        for (const auto& [name, value] : savedEnvironment_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        savedEnvironment_.clear();
    }

    void MakeSession(const Host::PngImage& image, bool playing, const Host::PngImage* clip = nullptr)
    {
        // A test may call this again for another image: the old filter is finished through its own
        // session first.
        if (Kalvex::CMarrowickFilter::Get())
            Call(kSelectorFinish);
        // Released on its own line because the assignment below would build the new session while
        // the old one was still alive.
        host.reset();
        host = std::make_unique<HostTest::SessionOver>(image, playing, nullptr, clip, "picture.png");
    }
    short Call(short selector) { return host->session->Call(&EntryFI, selector); }
    Host::Session& Session() { return *host->session; }
    FilterRecord& Record() { return host->Record(); }
    HostHandle Slot() { return static_cast<HostHandle>(Session().DataSlot()); }
    std::string SlotBytes() { return Session().Handles().Bytes(Slot()); }
    std::filesystem::path PrefsFile() const
    {
        // Only names the path under the private configuration folder; it does not create the file.
        return root_ / "config" / "Velmora Marrowick ZR 2025 Settings" / "Orthelion Prefs.twp";
    }

    StandInDialog::Script script;
    support::RecordingAlertUI alerts;
    std::unique_ptr<HostTest::SessionOver> host;
    std::filesystem::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
};

} // namespace ShellTest
