/*
 * Provides a corner pane that supplies its own default size, keeps the arrow cursor and turns a
 * click into two command messages. Click consults CanResize first, so the window's state and the
 * pane's own state both decide whether anything is sent. The live-resize flag is merely stored and
 * handed out here; the filler flag silences clicks.
 */
#include "framework/controls/native/CSizeBox.h"

#include "framework/drawing/CCursor.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

const CObjID kMsg_SizeBoxBegin("kalvex/message/sizeBoxBegin");
const CObjID kMsg_SizeBoxEnd("kalvex/message/sizeBoxEnd");

namespace {

CPaneBuilder<CSizeBox> gSizeBoxBuilder("CSizeBox");

bool ReadBool(const CExpressView& layout, const char* name)
{
    bool value = false;
    // A name missing from the layout reads as false, the same as an explicit false.
    return layout.Find_bool(name, value) && value;
}

} // namespace

CPaneBuilder<CSizeBox>* CSizeBox::GetBuilder()
{
    return &gSizeBoxBuilder;
}

void CPaneBuilder<CSizeBox>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = CSizeBox::DefaultWidth();
    if (!CLumoMetrics::IsSet(m.height))
        m.height = CSizeBox::DefaultHeight();
    CPaneBuilder<CPane>::Measure(context, ev);
}

CView* CPaneBuilder<CSizeBox>::Build(CView& parent, CExpressView& ev)
{
    return new CSizeBox(parent, ev);
}

CSizeBox::CSizeBox(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent),
            CFlags<unsigned int>(LumoViewOptions(layout, 0u).Value() | kView_InvalidOnActivate),
            LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID())),
      liveResize_(ReadBool(layout, "size_live")), filler_(ReadBool(layout, "size_filler"))
{}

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
    // A pane without a context or window cannot resize; the pointer is tested first because the
    // full-screen query needs a window.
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
    // No tracking happens between the two messages, so a listener gets the end directly after the
    // beginning, within the same click.
    SendCommand(CCommandMessage(this, kMsg_SizeBoxBegin));
    SendCommand(CCommandMessage(this, kMsg_SizeBoxEnd));
}

} // namespace Kalvex
