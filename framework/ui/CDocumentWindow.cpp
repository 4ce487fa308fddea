#include "framework/ui/CDocumentWindow.h"

#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMenu.h"

namespace Kalvex {

CWindow* CWindowBuilder<CDocumentWindow>::Build(CExecutable* owner, CExpressView& ev)
{
    return new CDocumentWindow(owner, ev);
}

namespace {
CWindowBuilder<CDocumentWindow> gBuilder("CDocumentWindow");
} // namespace

CWindowBuilder<CDocumentWindow>* CDocumentWindow::GetBuilder()
{
    return &gBuilder;
}

CDocumentWindow::CDocumentWindow(CExecutable* owner, CExpressView& layout) : CWindow(owner, kWin_Document, layout) {}

CDocumentWindow::CDocumentWindow(CExecutable* owner, CFlags<unsigned int> features, const CWindowState& state,
                                 CObjID id, bool autoOpen)
    : CWindow(owner, kWin_Document, features, state, id, autoOpen)
{}

CDocumentWindow::~CDocumentWindow()
{
    DestructWindow();
}

bool CDocumentWindow::HandleMenu(const CMenuMessage& message)
{
    if (message.ID().GetValue() == kCmnd_Close.GetValue()) {
        message.SetEnabled(true);
        return true;
    }
    return CWindow::HandleMenu(message);
}

bool CDocumentWindow::HandleCommand(const CCommandMessage& message)
{
    if (message.ID().GetValue() == kCmnd_Close.GetValue() || message.ID() == kID_CloseBox) {
        if (auto* document = dynamic_cast<CDocument*>(GetOwner()))
            document->SetClosing(true);
        else
            SetClosing(true);
        return true;
    }
    return CWindow::HandleCommand(message);
}

} // namespace Kalvex
