#include "framework/ui/CDocument.h"

#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CApplication.h"
#include "framework/ui/CMenu.h"

namespace Kalvex {

namespace {
CExecutable* DocumentOwner()
{
    CProcess* process = CProcess::Get();
    return process ? process->DefaultDocumentOwner() : nullptr;
}
} // namespace

CDocument::CDocument(CObjID id, bool autoOpen) : CExecutable(DocumentOwner(), id, true, false, autoOpen, false) {}

CDocument::CDocument(CExecutable* owner, CObjID id, bool autoOpen)
    : CExecutable(owner, id, true, false, autoOpen, false)
{}

CDocument::~CDocument()
{
    Close();
    if (CApplication* application = CApplication::Get())
        application->VoidDocument(this);
}

COSWindow CDocument::OSWindowOwner() const
{
    if (CDocumentWindowLink* window = GetDocumentWindow())
        return window->OSWindow();
    return CExecutable::OSWindowOwner();
}

bool CDocument::HandleMenu(const CMenuMessage& message)
{
    if (message.ID() == CObjID::FromValue(kCmnd_Close.GetValue())) {
        message.SetEnabled(true);
        return true;
    }
    return CExecutable::HandleMenu(message);
}

bool CDocument::HandleCommand(const CCommandMessage& message)
{
    if (message.ID() == CObjID::FromValue(kCmnd_Close.GetValue())) {
        SetClosing(true);
        return true;
    }
    return CExecutable::HandleCommand(message);
}

void CDocument::Target_Activate()
{
    CExecutable::Target_Activate();
    if (CApplication* application = CApplication::Get())
        application->SetCurrentDocument(this);
}

} // namespace Kalvex
