#include "framework/layout/LumoWindowFunctions.h"

#include "framework/controls/native/CEditString.h"
#include "framework/controls/native/CRadioPopup.h"
#include "framework/foundation/CMessenger.h"
#include "framework/layout/CExpressView.h"
#include "framework/sheets/CComboBox.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

const CObjID kMsg_PopupClosed("Kalvex/Message/PopupClosed");

CExecutable* GetWindowOwner()
{
    CProcess* process = CProcess::Get();
    return process ? process->DefaultWindowOwner() : nullptr;
}
CExecutable* GetFloaterOwner()
{
    CProcess* process = CProcess::Get();
    return process ? process->DefaultFloaterOwner() : nullptr;
}
CExecutable* GetDocumentOwner()
{
    CProcess* process = CProcess::Get();
    return process ? process->DefaultDocumentOwner() : nullptr;
}
CExecutable* GetAppModalOwner()
{
    CProcess* process = CProcess::Get();
    return process ? process->DefaultAppModalOwner() : nullptr;
}
CExecutable* GetDocModalOwner()
{
    CProcess* process = CProcess::Get();
    return process ? process->DefaultDocModalOwner() : nullptr;
}

CWindow* MakeWindow(const char* text, CExecutable* owner)
{
    return CExpressView().MakeWindow(text, owner);
}
CWindow* MakeWindowFromBlock(const CBlock& block, CExecutable* owner)
{
    return CExpressView().MakeWindowFromBlock(block, owner);
}
CWindow* MakeWindowFromResourceID(short id, CExecutable* owner)
{
    return CExpressView().MakeWindowFromResourceID(id, owner);
}
CWindow* MakeWindowFromResourceName(const char* name, CExecutable* owner)
{
    return CExpressView().MakeWindowFromResourceName(name, owner);
}
void RunWindow(const char* text, CExecutable* owner)
{
    CExpressView().RunWindow(text, owner);
}
void RunWindowFromBlock(const CBlock& block, CExecutable* owner)
{
    CExpressView().RunWindowFromBlock(block, owner);
}
void RunWindowFromResourceID(short id, CExecutable* owner)
{
    CExpressView().RunWindowFromResourceID(id, owner);
}
void RunWindowFromResourceName(const char* name, CExecutable* owner)
{
    CExpressView().RunWindowFromResourceName(name, owner);
}
CPane* MakeLumoPane(const char* text, CView& parent, void* userData)
{
    return CExpressView().MakePane(text, parent, userData);
}
CPane* MakeLumoPaneFromBlock(const CBlock& block, CView& parent, void* userData)
{
    return CExpressView().MakePaneFromBlock(block, parent, userData);
}
CPane* MakeLumoPaneFromResourceID(short id, CView& parent, void* userData)
{
    return CExpressView().MakePaneFromResourceID(id, parent, userData);
}
CPane* MakeLumoPaneFromResourceName(const char* name, CView& parent, void* userData)
{
    return CExpressView().MakePaneFromResourceName(name, parent, userData);
}
CPointL MeasureLumoPane(const char* text, CWindow& window, void* userData)
{
    return CExpressView().MeasurePane(text, window, userData);
}
CPointL MeasureLumoPaneFromBlock(const CBlock& block, CWindow& window, void* userData)
{
    return CExpressView().MeasurePaneFromBlock(block, window, userData);
}
CPointL MeasureLumoPaneFromResourceID(short id, CWindow& window, void* userData)
{
    return CExpressView().MeasurePaneFromResourceID(id, window, userData);
}
CPointL MeasureLumoPaneFromResourceName(const char* name, CWindow& window, void* userData)
{
    return CExpressView().MeasurePaneFromResourceName(name, window, userData);
}

CString WindowClassToName(EWindowClass windowClass)
{
    if (CProcess* process = CProcess::Get()) {
        CString name = process->GetWindowClassName(windowClass);
        if (!name.GetUTF8String().empty())
            return name;
    }
    switch (windowClass) {
    case 2:
        return CString("Kalvex_ModalClass");
    case 3:
        return CString("Kalvex_FloatingClass");
    case 4:
        return CString("Kalvex_PopupClass");
    case 5:
        return CString("Kalvex_LayeredClass");
    case 6:
        return CString("Kalvex_MDIFrameClass");
    case 7:
        return CString("Kalvex_MDIChildClass");
    case 8:
        return CString("Kalvex_ChildClass");
    default:
        return CString("Kalvex_WindowClass");
    }
}

unsigned int WindowSignature(EWindowSignature signature)
{
    if (CProcess* process = CProcess::Get())
        return process->GetWindowSignature(signature);
    auto code = [](const char(&c)[5]) {
        return (unsigned(c[0]) << 24) | (unsigned(c[1]) << 16) | (unsigned(c[2]) << 8) | unsigned(c[3]);
    };
    switch (signature) {
    case 1:
        return code("Kmvw");
    case 2:
        return code("Kctl");
    case 3:
        return code("Kpop");
    case 4:
        return code("Kcbx");
    default:
        return code("Kwin");
    }
}

bool TextInputHasFocus()
{
    // A read-only field edits nothing, though its editing state is on while focused.
    const CMessenger* focus = CMessenger::Bullseye();
    if (const auto* edit = dynamic_cast<const CEditString*>(focus))
        return edit->IsEditable() && !(edit->Bits() & EditBits::kReadOnly);
    const auto* combo = dynamic_cast<const CComboBox*>(focus);
    return combo && combo->IsEditable();
}

bool EnterSurrenderHasFocus()
{
    const CMessenger* focus = CMessenger::Bullseye();
    return dynamic_cast<const CEditString*>(focus) || dynamic_cast<const CComboBox*>(focus)
        || dynamic_cast<const CRadioPopup*>(focus);
}

void SwapPaneLocations(CPane& a, CPane& b)
{
    CRectL ra, rb;
    a.GetEnclosureView(ra);
    b.GetEnclosureView(rb);
    a.SetEnclosureView(rb);
    b.SetEnclosureView(ra);
}

CRectL ThemeButtonInset(ThemeButtonKind kind, const ThemeButtonDrawInfo&)
{
    switch (kind) {
    case 0:
        return CRectL(14, 0, 14, 0);
    case 1:
    case 2:
        return CRectL(22, 0, 0, 0);
    default:
        return CRectL(0, 0, 0, 0);
    }
}

CRectL ThemeButtonOutset(ThemeButtonKind kind, const ThemeButtonDrawInfo&)
{
    switch (kind) {
    case 0:
        return CRectL(6, 6, 6, 6);
    case 5:
        return CRectL(2, 2, 3, 4);
    default:
        return CRectL(0, 0, 0, 0);
    }
}

} // namespace Kalvex
