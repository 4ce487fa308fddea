#pragma once
// The plug-in's one filter object: it owns the perspective document of the invocation
// and the preferences, points at the running main dialog, and carries out one
// invocation: prepare, read the host, run the dialog (or replay without it), write
// back and keep the preferences. The core reaches the invocation only through it.
#include <cstdint>
#include <memory>
#include <string>

#include "plugin/host/CMarrowickFilter.h"
#include "plugin/shell/PDialogRun.h"
#include "plugin/shell/PPreferences.h"

namespace Tavolin {
class Document;
class ToolSet;
} // namespace Tavolin

namespace Project {

// The host product and the oldest version served.
inline constexpr std::uint32_t kHostSignature = 0x5A4B5652; // 'ZKVR'
inline constexpr std::uint32_t kOldestHostVersion = 0x801;
// Refused hosts get this code, without an alert.
inline constexpr std::int16_t kUnsuitableHost = -30900;
// The host's "parameter error": no document to work on.
inline constexpr std::int16_t kParameterError = -50;
// The scripting key whose text a replayed action carries.
inline constexpr std::uint32_t kActionTextKey = 0x4F545473; // 'OTTs'
inline constexpr std::uint32_t kLayer3DFileKey = 0x46696C65; // 'File', the 3D layer handed back
// The edition tag in the preferences folder's name.
inline constexpr const char* kHostEditionTag = "ZR 2025";

class PFilter : public Kalvex::CMarrowickFilter {
public:
    PFilter();
    ~PFilter() override;
    PFilter(const PFilter&) = delete;
    PFilter& operator=(const PFilter&) = delete;

    static PFilter* Get() { return current_; }

    // How the run-dialog step makes its dialog; without one the step fails. The main
    // dialog installs its own; tests install a stand-in.
    static void SetDialogFactory(PDialogFactory factory);

    Tavolin::Document& GetDocument() const { return *document_; }
    // The tool palette of the invocation; InitializeUI makes it afresh.
    Tavolin::ToolSet* GetToolSet() const { return toolSet_.get(); }
    PDialogRun* GetRunningDialog() const { return runningDialog_; }
    PDialog* GetProjectDialog() const { return runningDialog_ ? runningDialog_->Dialog() : nullptr; }
    Kalvex::CSystemProgress* GetProgressBar() const
    {
        return runningDialog_ ? runningDialog_->GetProgressBar() : nullptr;
    }
    // The running dialog's backing scale factor; 1 without one.
    double DialogScaleFactor() const;

    bool IsApplied() const { return applied_; }
    void SetApplied(bool applied) { applied_ = applied; }

    PPreferences& GetPreferences();
    void ClearPreferences();
    bool RunProjectDialog();
    void RunAboutBox() {}
    // Shows the about box modally (the about selector's only window).
    void DoAboutBox() override;
    // Consumes the descriptor of a replayed run; true when there was one. A run that
    // handed the host a 3D layer (its descriptor holds 'File') is replayed with one.
    bool LoadAction();

    bool DoParameters() override;
    bool DoPrepare() override;
    bool DoStart() override;
    bool DoContinue() override { return true; }
    void DoFinish() override;

    // Loading and saving the edited image.
    void LoadImage();
    void SaveImage();
    void ScaleDataModel(double factor);
    void SetDocSettings(const PSettings& settings);
    void GetDocSettings(PSettings& settings);
    // Tells the user what reading the stored planes found (a DocumentFromStream
    // result): the conversion alerts, or for a record that could not be read the
    // warning that it is kept (asking whether to replace it while the dialog runs).
    void ReportPlanesResult(int result);

    bool ConfigureMemory(unsigned int total, unsigned int& buffer, unsigned int& plugin) override;
    void InitializeUI(const PropertyProcs* procs) override;
    void GetPreferencesDirectory(Kalvex::CDirectory& folder) override;
    void GetProcessName(Kalvex::CString& name) override;
    Kalvex::CMenuBar* MakeMainMenuBar() override;
    Kalvex::COSWindow OSWindowOwner() const override;
    Kalvex::CExecutable* DefaultWindowOwner() const override;
    bool IsPluginHiDPI() const override { return true; }
    bool Is1080pCompliant() const override { return false; }
    bool HandleCommand(const Kalvex::CCommandMessage& message) override;
    bool HandleMenu(const Kalvex::CMenuMessage& message) override;

    // Whether the planes record read from the host is kept on the next save
    // (it could not be read, and nobody agreed to replace it).
    bool KeepsStoredPlanes() const { return keepStoredPlanes_; }

private:
    class Services;

    static inline PFilter* current_ = nullptr;

    std::unique_ptr<Tavolin::Document> document_;
    std::unique_ptr<Tavolin::ToolSet> toolSet_;
    std::unique_ptr<PPreferences> preferences_;
    PDialogRun* runningDialog_ = nullptr;
    bool applied_ = false;
    bool keepStoredPlanes_ = false;
    bool replaysLayer3D_ = false;
    std::unique_ptr<Services> services_;
};

} // namespace Project
