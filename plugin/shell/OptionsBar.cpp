/*
 * Connects the option controls of the editing dialog with the current document in both directions.
 * Setup registers the bar as a listener, binds the controls of each tool's panel by id and picks
 * the start tool. User input arrives through HandleValue and HandleCommand and goes through
 * ActionProc to ApplyOption, while document messages lead to UpdateControls, which reads values
 * back through IDToValue. The updating_ flag keeps the bar's own writes to its controls from
 * counting as user input. The editOpen_ and refreshPending_ flags hold a refresh back until an
 * open edit has ended.
 */
#include "plugin/shell/OptionsBar.h"

#include <cmath>
#include <vector>

#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/HelperTextTable.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"
#include "framework/controls/drawn/CEditNumber.h"
#include "framework/controls/drawn/CEditPopupSlider.h"
#include "framework/controls/drawn/CFlyoutPopup.h"
#include "framework/controls/drawn/CSliderControl.h"
#include "framework/controls/native/CPushButton.h"
#include "framework/controls/native/CRadioPopup.h"
#include "framework/controls/native/CSystemButton.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/drawing/CColor.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CString.h"
#include "framework/ui/CKeyCommand.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuItem.h"
#include "framework/ui/CPopup.h"
#include "plugin/shell/CQNColorPane.h"
#include "plugin/shell/HelperTextDisplay.h"
#include "plugin/shell/OptionsBarOptions.h"
#include "plugin/shell/PDialog.h"
#include "plugin/shell/PFilter.h"
#include "plugin/shell/ToolSet.h"

namespace Kalvex {

namespace {
CPaneBuilder<Tavolin::OptionsBar> gOptionsBarBuilder("OptionsBar");
} // namespace

CView* CPaneBuilder<Tavolin::OptionsBar>::Build(CView& parent, CExpressView& ev)
{
    return new Tavolin::OptionsBar(parent, ev);
}

} // namespace Kalvex

namespace Tavolin {

using namespace Kalvex;

namespace {

const CObjID kDialogID("Project/Dialog");
const CObjID kToolSwitcherID("tavolin/tool/switcher");
const CObjID kToolPremiumID("tavolin/tool/premium");
const CObjID kOKButtonID("Project/Dialog/OKButton");

// The kind decides which control class BindPanel accepts for an id and which ControlData pointer
// it fills. The two popup kinds differ in the item texts they are given.
enum class Kind { kSlider, kHealPopup, kMovePopup, kCheck, kColor };

struct PanelControl {
    const CObjID* id;
    Kind kind;
};

struct Panel {
    ToolID tool;
    std::vector<PanelControl> controls;
};

// In binding order; each panel's controls follow its flyout button.
const std::vector<Panel>& PanelTable()
{
    // An option may stand in several panels: the grid size and plane angle belong to both plane
    // tools, the brush colour to the eyedropper and the brush. Each panel has its own control for
    // it, and UpdateControls refreshes the one in the current tool's panel. A tool with an empty
    // list still gets its flyout button bound.
    static const std::vector<Panel> panels = {
        {kToolCloneStamp,
         {{&kOpt_CloneWidth, Kind::kSlider},
          {&kOpt_CloneHardness, Kind::kSlider},
          {&kOpt_CloneOpacity, Kind::kSlider},
          {&kOpt_CloneBlending, Kind::kHealPopup},
          {&kOpt_CloneAlign, Kind::kCheck}}},
        {kToolMarquee,
         {{&kOpt_MarqueeHardness, Kind::kSlider},
          {&kOpt_MarqueeOpacity, Kind::kSlider},
          {&kOpt_MarqueeBlending, Kind::kHealPopup},
          {&kOpt_MarqueeMoveMode, Kind::kMovePopup}}},
        {kToolCreatePlane, {{&kOpt_GridSize, Kind::kSlider}, {&kOpt_PlaneAngle, Kind::kSlider}}},
        {kToolEditPlane, {{&kOpt_GridSize, Kind::kSlider}, {&kOpt_PlaneAngle, Kind::kSlider}}},
        {kToolTransform, {{&kOpt_TransformFlip, Kind::kCheck}, {&kOpt_TransformFlop, Kind::kCheck}}},
        {kToolHand, {}},
        {kToolZoom, {}},
        {kToolEyedropper, {{&kOpt_BrushColor, Kind::kColor}}},
        {kToolMeasure, {{&kOpt_MeasureLength, Kind::kSlider}, {&kOpt_MeasureLinkGrid, Kind::kCheck}}},
        {kToolBrush,
         {{&kOpt_BrushWidth, Kind::kSlider},
          {&kOpt_BrushHardness, Kind::kSlider},
          {&kOpt_BrushOpacity, Kind::kSlider},
          {&kOpt_BrushBlending, Kind::kHealPopup},
          {&kOpt_BrushColor, Kind::kColor}}},
    };
    return panels;
}

CView* Ancestor(const CView& view, int levels)
{
    // Level 1 is the parent. With levels at 3 the loop steps up twice from the parent and gives
    // the third ancestor, or null if the chain ends sooner.
    CView* at = view.GetParent();
    while (at && --levels > 0)
        at = at->GetParent();
    return at;
}

// Restores the updating flag on every exit.
class UpdatingScope {
public:
    // The former value is saved instead of assuming false, because during InitializeView the flag
    // is already true and has to stay so after a nested UpdateControls.
    explicit UpdatingScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~UpdatingScope() { flag_ = saved_; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

} // namespace

OptionsBar::OptionsBar(CView& parent, CExpressView& layout) : CSwitchPane(parent, layout)
{
    // One menu serves the flyout buttons of all panels; the bar owns it and deletes it in the
    // destructor.
    flyout_ = new CMenu(this, kFlyoutMenuID, 2);
    for (const FlyoutEntry& e : kFlyoutEntries) {
        // A negative item number in the table stands for a separator, which has no text or
        // command.
        if (e.item < 0) {
            new CSeparatorItem(flyout_);
            continue;
        }
        CString text(e.text);
        text.ConvertTokstring();
        if (e.key)
            new CCommandItem(flyout_, text, CKeyCommand(e.key, CKeyboardMod(e.modifiers)), FlyoutItem(e.item), e.flags);
        else
            new CCommandItem(flyout_, text, FlyoutItem(e.item), e.flags);
    }
    flyout_->SetEnabled(true);
}

OptionsBar::~OptionsBar()
{
    // The flyout buttons outlive the menu by a moment: they must not keep it.
    for (auto& [tool, controls] : panels_)
        for (ControlData& c : controls)
            if (c.flyout && c.flyout->GetMenu() == flyout_)
                c.flyout->SetMenu(nullptr);
    delete flyout_;
    flyout_ = nullptr;
    panels_.clear();
}

CPaneBuilder<OptionsBar>* OptionsBar::GetBuilder()
{
    return &gOptionsBarBuilder;
}

// The updating_ flag starts out true and is cleared last, so messages sent by controls while Setup
// fills them don't change the document. With neither a filter nor an invocation, Setup is not
// called, document_ stays null and the handlers leave the document alone.
void OptionsBar::InitializeView()
{
    CSwitchPane::InitializeView();
    // The filter object's document; a dialog run for another invocation has its own.
    if (Project::PFilter* filter = Project::PFilter::Get())
        Setup(&filter->GetDocument());
    else if (Project::PDialogInvocation* invocation = Project::PDialog::GetInvocation())
        Setup(invocation->GetDocument());
    updating_ = false;
}

// Makes one entry for the flyout button and one for each table control of the tool, even when a
// lookup fails. Such an entry has only null pointers, and UpdateControls passes over it.
std::list<ControlData> OptionsBar::BindPanel(CPane& panel, ToolID tool)
{
    std::list<ControlData> list;
    auto* flyoutButton = dynamic_cast<CFlyoutPopup*>(panel.FindChildPane(kOpt_Flyout, true));
    if (flyoutButton)
        flyoutButton->SetMenu(flyout_);
    list.emplace_back(nullptr, nullptr, nullptr, nullptr, flyoutButton, kOpt_Flyout);
    for (const Panel& p : PanelTable()) {
        if (p.tool != tool)
            continue;
        for (const PanelControl& c : p.controls) {
            CPane* found = panel.FindChildPane(*c.id, true);
            switch (c.kind) {
            case Kind::kSlider:
                // The cast only tests that the pane has a slider part; the pane itself is stored,
                // as enabling and field access work on the whole control.
                list.emplace_back(nullptr, nullptr, dynamic_cast<CSliderControl*>(found) ? found : nullptr, nullptr,
                                  nullptr, *c.id);
                break;
            case Kind::kHealPopup:
            case Kind::kMovePopup: {
                auto* popup = dynamic_cast<CRadioPopup*>(found);
                if (popup) {
                    // Items are added in the order of the document's values, because
                    // UpdateControls and HandleValue convert between value and item position by
                    // adding or subtracting one.
                    if (c.kind == Kind::kHealPopup)
                        for (const char* item : kHealModeItems)
                            popup->AppendItem(CString(item), true, false);
                    else
                        for (const char* item : kMoveModeItems)
                            popup->AppendItem(CString(item), true, false);
                    popup->UpdateItems(false);
                }
                list.emplace_back(nullptr, popup, nullptr, nullptr, nullptr, *c.id);
                break;
            }
            case Kind::kCheck:
                list.emplace_back(dynamic_cast<CSystemButton*>(found), nullptr, nullptr, nullptr, nullptr, *c.id);
                break;
            case Kind::kColor:
                list.emplace_back(nullptr, nullptr, nullptr, dynamic_cast<CQNColorPane*>(found), nullptr, *c.id);
                break;
            }
        }
    }
    return list;
}

// Listeners are registered first, then panels are bound, then the start tool is set. The panels
// must be bound before the first refresh, since UpdateControls looks for the current tool in
// panels_ and does nothing if it is not there. A null document ends the set-up at once.
void OptionsBar::Setup(Document* document)
{
    document_ = document;
    if (!document_)
        return;
    DocumentData& data = *document_->GetDocumentData();
    data.GetSurfacesModeManager()->RegisterForSurfaceSelection(this);
    data.GetPaintBrushModeManager()->RegisterForChangeBrushColor(this);
    data.GetCloneBrushModeManager()->RegisterForChangeBrushParam(this);
    data.GetPaintBrushModeManager()->RegisterForChangeBrushParam(this);
    data.RegisterForDocumentMessage(this);
    data.GetMeasurementManager()->RegisterForMeasurementSelection(this);
    data.GetMeasurementManager()->RegisterForChangeMeasurement(this);
    data.GetMultiUndoer()->RegisterForUndoState(this);
    data.RegisterForDocumentSettings(this);
    data.RegisterForCurrentTool(this);

    if (CView* dialog = FindParentView(kDialogID, true))
        if (auto* switcher = dynamic_cast<CSwitchPane*>(dialog->FindChildPane(kToolSwitcherID, true)))
            switcher->SetCaseID(kToolPremiumID);

    for (const Panel& p : PanelTable()) {
        CPane* panel = FindChildPane(CoreToFramework(p.tool), false);
        if (!panel)
            continue;
        panels_[p.tool] = BindPanel(*panel, p.tool);
    }

    // Without any plane there is nothing to edit, so the bar starts with the tool that creates
    // one.
    data.SetCurTool(data.GetSurfacesModeManager()->empty() ? kToolCreatePlane : kToolEditPlane);
    // The direct call shows the start panel and its values without relying on SetCurTool to send a
    // message.
    ListenToMessage(data.GetCurTool());

    // OK starts disabled whatever the steps above triggered; ApplyOKRule decides from the next
    // undo state or setting message on.
    if (CView* top = Ancestor(*this, 3))
        if (auto* ok = dynamic_cast<CPushButton*>(top->FindChildPane(kOKButtonID, true)))
            ok->SetAble(false);
}

// Without a document every option reads as a disabled 0.
CNumber OptionsBar::IDToValue(const CObjID& id, bool& enabled)
{
    enabled = true;
    if (!document_) {
        enabled = false;
        return 0.0;
    }
    return OptionValue(*document_, id, enabled);
}

bool OptionsBar::ActionProc(const CObjID& id, const CNumber& value, bool commit)
{
    return document_ && ApplyOption(*document_, id, value, commit);
}

// Works out a number and a commit flag from the message and hands them to ActionProc. Returning
// true ends the handling here; an id that ApplyOption doesn't know goes on to the base class, as
// do all messages that arrive during an update.
bool OptionsBar::HandleValue(const CValueMessage& message)
{
    if (updating_)
        return CSwitchPane::HandleValue(message);
    const int reason = message.GetReason();
    // Only reasons 4 and 5 from a bound slider option take this path; other controls with these
    // reasons go straight to the conversion below.
    if (Kalvex::CPane* slider = (reason == 4 || reason == 5) ? SliderOf(message.ID()) : nullptr) {
        // Typed text reaches the document once, when it is entered (Return, Enter, or the
        // field letting the focus go): a keystroke is no change of its own, and entering
        // a text nobody typed into, which shows the document's value, changes nothing.
        const unsigned int option = message.ID().GetValue();
        if (reason == 4) {
            typed_.insert(option);
            return true;
        }
        const auto* entered = dynamic_cast<const CValMsg<CNumber>*>(&message);
        // The erase comes first, so the typed mark is cleared on entering whatever follows. If 50
        // is shown and entered untouched, nothing was erased and the values agree, so the message
        // ends here. If 50 was typed over with the same 50, the mark existed and the value is
        // applied.
        if (typed_.erase(option) == 0 && entered && Shows(*slider, message.ID(), entered->GetValue()))
            return true;
    }
    // Reasons 1 to 5 complete a change. Any other reason leaves it uncommitted, so for a
    // continuous option ApplyOption treats the next message as its continuation.
    bool commit = reason != 8 && reason != 6 && reason >= 1 && reason <= 5;
    double v = 0;
    if (auto* b = dynamic_cast<const CValMsg<EButtonValue>*>(&message)) {
        v = double(b->GetValue());
    } else if (auto* n = dynamic_cast<const CValMsg<CNumber>*>(&message)) {
        v = n->GetValue();
    } else if (auto* s = dynamic_cast<const CValMsg<unsigned int>*>(&message)) {
        // Popup positions count from 1 and document values from 0: choosing the third blending
        // item sends 3 and sets 2.
        v = double(s->GetValue()) - 1.0;
    } else if (auto* c = dynamic_cast<const CValMsg<CColor>*>(&message)) {
        // The colour goes on up as well, whatever the document did with it.
        ActionProc(message.ID(), double(c->GetValue().Value() & 0xFFFFFFu), commit);
        return CSwitchPane::HandleValue(message);
    } else {
        // A message with none of the known value types has its reason applied as the value, with
        // its own narrower set of committing reasons.
        v = reason;
        commit = reason == 2 || reason == 3 || reason == 4;
    }
    if (ActionProc(message.ID(), v, commit))
        return true;
    return CSwitchPane::HandleValue(message);
}

bool OptionsBar::HandleCommand(const CCommandMessage& message)
{
    if (!updating_)
        if (auto* menu = dynamic_cast<const CMenuCommand*>(&message)) {
            CMenuItem* item = menu->GetItem();
            const bool checked = item && item->IsChecked();
            // The new state is the opposite of the item's check mark: a checked item sends 0, an
            // unchecked one 1. Export items are kept unchecked by UpdateControls, so they send 1,
            // and ApplyOption ignores the number for them.
            return ActionProc(message.ID(), checked ? 0.0 : 1.0, true);
        }
    return CSwitchPane::HandleCommand(message);
}

// Reads every option of the current tool's panel from the document and writes it into its control.
// Panels of other tools keep their old contents until their tool becomes current, when the tool
// message refreshes them.
void OptionsBar::UpdateControls()
{
    // Calls during an open edit leave just one mark, so many changes inside the edit cost a single
    // refresh at its end.
    if (editOpen_) {
        refreshPending_ = true;
        return;
    }
    UpdatingScope scope(updating_);
    if (!document_)
        return;
    auto it = panels_.find(document_->GetDocumentData()->GetCurTool());
    if (it == panels_.end())
        return;
    for (ControlData& c : it->second) {
        bool enabled = true;
        const double v = IDToValue(c.id, enabled);
        if (c.button) {
            c.button->SetValue(RoundedOption(v) != 0 ? kOn : kOff);
            enabled ? c.button->Enable() : c.button->Disable();
        } else if (c.popup) {
            // The reverse of the step in HandleValue: document value 0 selects station 1.
            c.popup->SetStation(unsigned(RoundedOption(v) + 1), false);
            enabled ? c.popup->Enable() : c.popup->Disable();
        } else if (c.slider) {
            // The field now shows the document's value; what was typed there is gone.
            typed_.erase(c.id.GetValue());
            if (auto* slider = dynamic_cast<CSliderControl*>(c.slider))
                if (std::abs(v - double(slider->GetValue())) > 1e-5)
                    slider->ChangeValue(v, false);
            enabled ? c.slider->Enable() : c.slider->Disable();
        } else if (c.colorPane) {
            // Only the colour is set here; the enabled state read above is not passed to the pane.
            c.colorPane->SetColor(CColor(std::uint32_t(RoundedOption(v))), false);
        } else if (c.flyout) {
            CMenu* menu = c.flyout->GetMenu();
            if (!menu)
                continue;
            // The menu is shared, so refreshing it through the current panel's button updates it
            // for all panels. Items with a null id stand for no option and are skipped.
            for (unsigned int i = 0; i < menu->ItemCount(); ++i) {
                CMenuItem* item = menu->GetItem(i);
                if (!item || item->GetID().IsNull())
                    continue;
                bool itemEnabled = false;
                const double itemValue = IDToValue(OptionOfItem(item->GetID()), itemEnabled);
                item->SetEnabled(itemEnabled);
                item->SetChecked(itemValue != 0);
            }
        }
    }
}

Kalvex::CPane* OptionsBar::SliderOf(const CObjID& id) const
{
    // Panels are searched in the order of their tool ids. For an option in two panels, such as the
    // grid size, the result is the first one bound, which need not be in the visible panel.
    for (const auto& [tool, controls] : panels_)
        for (const ControlData& c : controls)
            if (c.slider && c.id == id)
                return c.slider;
    return nullptr;
}

bool OptionsBar::Shows(Kalvex::CPane& slider, const CObjID& id, const CNumber& value)
{
    // Comparing with the raw document value would mistake rounding for a change. If the field's
    // format keeps one decimal, 33.3333 is shown as 33.3 and read back as 33.3, so entering the
    // untouched 33.3 counts as equal. A slider without such a field is compared with the raw
    // value.
    bool enabled = true;
    double shown = IDToValue(id, enabled);
    // A field shows the value in its own format and reads back what it shows.
    if (auto* field = dynamic_cast<Kalvex::CEditPopupSlider*>(&slider))
        if (Kalvex::CEditNumber* edit = field->GetEditField())
            shown = edit->ConvertStrToVal(edit->ConvertValToStr(shown));
    return std::abs(double(value) - shown) <= 1e-5;
}

void OptionsBar::ApplyOKRule()
{
    if (!document_)
        return;
    // The button lies under the third ancestor, the same place where Setup looks for it.
    if (CView* top = Ancestor(*this, 3))
        if (auto* ok = dynamic_cast<CPushButton*>(top->FindChildPane(kOKButtonID, true)))
            ok->SetAble(HasSomethingToApply(*document_));
}

// The values are refreshed before the panel is switched, so it appears with current contents.
// UpdateControls asks the document for the tool and not this argument, so the document has to hold
// the new tool by the time this runs. During an open edit the panel still switches at once and its
// values follow at the end.
void OptionsBar::ListenToMessage(ToolID tool)
{
    CPopup::CloseAllPopups(true);
    UpdateControls();
    SetCaseID(CoreToFramework(tool));
    SetDefaultHelpText(DefaultHelpTextForTool(tool));
}

void OptionsBar::ListenToMessage(SurfaceSelectionMessage const&)
{
    const ToolID tool = document_ ? document_->GetDocumentData()->GetCurTool() : kNoTool;
    if (tool == kToolEditPlane || tool == kToolCreatePlane)
        UpdateControls();
}

// Undo and redo can alter both the option values and whether anything is left to apply, so both
// are worked out again.
void OptionsBar::ListenToMessage(MultiUndoer::UndoerNotifyState)
{
    UpdateControls();
    ApplyOKRule();
}

void OptionsBar::ListenToMessage(DocumentSettingMessage const& message)
{
    const std::int32_t s = message.setting;
    if (s == 0 || s == 1 || s == 2 || s == 3 || s == 5)
        UpdateControls();
    if (s == 5)
        ApplyOKRule();
}

void OptionsBar::ListenToMessage(ChangeBrushColorMessage const&)
{
    const ToolID tool = document_ ? document_->GetDocumentData()->GetCurTool() : kNoTool;
    // These are the two tools whose panels hold the brush colour.
    if (tool == kToolEyedropper || tool == kToolBrush)
        UpdateControls();
}

void OptionsBar::ListenToMessage(ChangeBrushParamsMessage const&)
{
    const ToolID tool = document_ ? document_->GetDocumentData()->GetCurTool() : kNoTool;
    // The brush messages of both managers arrive here; the clone stamp and the brush are the tools
    // whose panels show those parameters.
    if (tool == kToolCloneStamp || tool == kToolBrush)
        UpdateControls();
}

// The flag is not a counter: the first kAfterEnd closes the edit, however many kBegin messages
// came before.
void OptionsBar::ListenToMessage(DocumentMessage const& message)
{
    if (message.message == DocumentMessage::kBegin) {
        editOpen_ = true;
    } else if (message.message == DocumentMessage::kAfterEnd) {
        // The flag must be cleared before UpdateControls runs, or that call would only defer
        // itself again.
        editOpen_ = false;
        if (refreshPending_) {
            refreshPending_ = false;
            UpdateControls();
        }
    }
}

void OptionsBar::ListenToMessage(MeasurementSelectionMessage const&)
{
    UpdateControls();
}

void OptionsBar::ListenToMessage(ChangeMeasurementMessage const&)
{
    UpdateControls();
}

void OptionsBar::DoSetHelpText(EHelperText value, std::list<std::wstring> const* arguments)
{
    ShowHelperText(*this, value, arguments);
}

} // namespace Tavolin
