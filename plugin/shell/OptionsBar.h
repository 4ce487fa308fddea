#pragma once
// The strip of the editing dialog whose content follows the current tool: a switch
// pane with one panel per tool (the layout's cases, by tool id) holding that tool's
// option controls and the flyout button of the document-wide switches. It binds the
// layout's controls by id, turns their messages into changes of the document, keeps
// the current panel up to date with the document, keeps the dialog's OK button
// enabled exactly when there is something to apply, and shows the core's help texts.
#include <list>
#include <map>
#include <set>
#include <string>

#include "core/editing/BrushMessages.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/model/DocumentMessage.h"
#include "core/model/Listener.h"
#include "core/model/MultiUndoer.h"
#include "core/model/ToolID.h"
#include "core/tools/HelperText.h"
#include "core/tools/MeasurementMessages.h"
#include "core/tools/SurfaceMessages.h"
#include "framework/controls/drawn/CNumber.h"
#include "framework/controls/drawn/CSwitchPane.h"
#include "framework/foundation/CObjID.h"
#include "framework/layout/CViewBuilder.h"

namespace Kalvex {
class CCommandMessage;
class CFlyoutPopup;
class CMenu;
class CRadioPopup;
class CSystemButton;
class CValueMessage;
} // namespace Kalvex

namespace Tavolin {
class CQNColorPane;
class Document;
class OptionsBar;
} // namespace Tavolin

namespace Kalvex {

template <>
class CPaneBuilder<Tavolin::OptionsBar> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

} // namespace Kalvex

namespace Tavolin {

// One control of a panel as the layout made it: at most one pointer is set, none when
// the layout lacks the control or made it of another kind. A slider is any pane with a
// slider part (the number field with its pop-up slider, or the pop-up slider alone).
struct ControlData {
    ControlData(Kalvex::CSystemButton* button, Kalvex::CRadioPopup* popup, Kalvex::CPane* slider,
                CQNColorPane* colorPane, Kalvex::CFlyoutPopup* flyout, const Kalvex::CObjID& id)
        : button(button), popup(popup), slider(slider), colorPane(colorPane), flyout(flyout), id(id)
    {}
    ControlData(const ControlData&) = default;

    Kalvex::CSystemButton* button;
    Kalvex::CRadioPopup* popup;
    Kalvex::CPane* slider;
    CQNColorPane* colorPane;
    Kalvex::CFlyoutPopup* flyout;
    Kalvex::CObjID id;
};

class OptionsBar : public Kalvex::CSwitchPane,
                   public Listener<ToolID const>,
                   public Listener<SurfaceSelectionMessage const&>,
                   public Listener<MultiUndoer::UndoerNotifyState>,
                   public Listener<DocumentSettingMessage const&>,
                   public Listener<ChangeBrushColorMessage const&>,
                   public Listener<ChangeBrushParamsMessage const&>,
                   public Listener<DocumentMessage const&>,
                   public Listener<MeasurementSelectionMessage const&>,
                   public Listener<ChangeMeasurementMessage const&>,
                   public HelperText {
public:
    OptionsBar(Kalvex::CView& parent, Kalvex::CExpressView& layout);
    ~OptionsBar() override;

    static Kalvex::CPaneBuilder<OptionsBar>* GetBuilder();

    void ListenToMessage(ToolID tool) override;
    void ListenToMessage(SurfaceSelectionMessage const& message) override;
    void ListenToMessage(MultiUndoer::UndoerNotifyState state) override;
    void ListenToMessage(DocumentSettingMessage const& message) override;
    void ListenToMessage(ChangeBrushColorMessage const& message) override;
    void ListenToMessage(ChangeBrushParamsMessage const& message) override;
    void ListenToMessage(DocumentMessage const& message) override;
    void ListenToMessage(MeasurementSelectionMessage const& message) override;
    void ListenToMessage(ChangeMeasurementMessage const& message) override;
    bool HandleCommand(const Kalvex::CCommandMessage& message) override;
    bool HandleValue(const Kalvex::CValueMessage& message) override;

    void InitializeView() override;
    // Binds the layout's controls and the document, shows the start tool's panel and
    // disables OK; a missing panel, flyout button, switcher or OK button skips its step.
    void Setup(Document* document);
    // Refreshes the current tool's panel; deferred to the end of an open edit bracket.
    void UpdateControls();
    Kalvex::CNumber IDToValue(const Kalvex::CObjID& id, bool& enabled);
    bool ActionProc(const Kalvex::CObjID& id, const Kalvex::CNumber& value, bool commit);

    Document* GetDocument() const { return document_; }
    Kalvex::CMenu* GetFlyoutMenu() const { return flyout_; }
    const std::map<std::int32_t, std::list<ControlData>>& Panels() const { return panels_; }
    bool IsUpdating() const { return updating_; }

protected:
    void DoSetHelpText(EHelperText value, std::list<std::wstring> const* arguments) override;

private:
    void ApplyOKRule();
    std::list<ControlData> BindPanel(Kalvex::CPane& panel, ToolID tool);
    // The option's slider control in any panel, or none.
    Kalvex::CPane* SliderOf(const Kalvex::CObjID& id) const;
    // The control shows the document's value of the option as this value.
    bool Shows(Kalvex::CPane& slider, const Kalvex::CObjID& id, const Kalvex::CNumber& value);

    Document* document_ = nullptr;
    std::map<std::int32_t, std::list<ControlData>> panels_;
    bool updating_ = true;
    bool editOpen_ = false;
    bool refreshPending_ = false;
    // Options whose number field holds typed text not yet entered.
    std::set<unsigned int> typed_;
    Kalvex::CMenu* flyout_ = nullptr;
};

} // namespace Tavolin
