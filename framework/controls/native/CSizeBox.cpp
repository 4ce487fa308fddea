#include "framework/controls/native/CSizeBox.h"

#include "framework/drawing/CCursor.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

const CObjID kMsg_SizeBoxBegin("kalvex/message/sizeBoxBegin");
const CObjID kMsg_SizeBoxEnd("kalvex/message/sizeBoxEnd");

CSizeBox::CSizeBox(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                   CObjID id, bool liveResize, bool filler)
    : CPane(parent, frame, CFlags<unsigned int>(options.Value() | kView_InvalidOnActivate), binding, id),
      liveResize_(liveResize), filler_(filler)
{}

CSizeBox::~CSizeBox() = default;

bool CSizeBox::CanResize() const
{
    CContext* context = GetContext();
    CWindow* window = context ? context->GetContextWindow() : nullptr;
    return window && !window->IsFullScreen() && IsActive() && IsAble();
}

void CSizeBox::SetCursor(const CMouseState&)
{
    ArrowCursor().Set();
}

void CSizeBox::Click(const CMouseClick&)
{
    if (filler_ || !CanResize())
        return;
    SendCommand(CCommandMessage(this, kMsg_SizeBoxBegin));
    SendCommand(CCommandMessage(this, kMsg_SizeBoxEnd));
}

} // namespace Kalvex
