/*
 * Puts up a small modal window whose texts lie over a picture. RunAboutBox makes the box on the
 * stack and runs it; DoBuild creates the three text panes, Draw paints the picture, and DoDispose
 * deletes the panes again. The mouse and keyboard handlers end the session by setting the closing
 * flag, not by destroying anything themselves.
 */
#include "plugin/shell/PAboutBox.h"

#include "framework/controls/drawn/CStaticText.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CPen.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/ui/CMonitor.h"
#include "framework/ui/CViewState.h"
#include "plugin/shell/PWindowTeardown.h"

namespace Project {

using Kalvex::CRectL;
using Kalvex::CString;

namespace {

// Centred, a third of the free height above.
Kalvex::CWindowState DefaultState()
{
    return Kalvex::CWindowState(Kalvex::kMonitor_Main, Kalvex::CPointL(PAboutBox::kWidth, PAboutBox::kHeight),
                                Kalvex::CPointL(-50, -33));
}

CString Resolved(const char* key)
{
    CString text(key);
    text.ConvertTokstring();
    return text;
}

} // namespace

PAboutBox::PAboutBox(Kalvex::CExecutable* owner)
    : CDialog(owner, kFeatures, DefaultState(), Kalvex::CObjID()), picture_("About.png")
{}

PAboutBox::~PAboutBox()
{
    // Called from this destructor because the object is still a PAboutBox here; once the base
    // destructor runs, virtual calls no longer reach overrides such as DoDispose.
    DestructShellWindow(*this);
}

void PAboutBox::DoBuild()
{
    const CString title = Resolved("$$$/Orthelion/About/Title=Orthelion");
    CString body = Resolved("$$$/Orthelion/About/Line1=Perspective planes over a photo, edited in place.");
    body.Append(Resolved("$$$/Orthelion/About/Line2=^rClone, paint, select and measure along the planes."));
    body.Append(Resolved("$$$/Orthelion/About/Line3=^rThe power tool for images with perspective."));
    const CString version = Resolved("$$$/Orthelion/About/Version=Version 11.0");

    // With bounds of 0, 0, 400, 350 the version spans y 190 to 210, the title 220 to 240 and the
    // body 250 to 342, so changing the height moves the bottom-anchored two towards or away from
    // the version.
    const CRectL b = GetBounds();
    Kalvex::CDrawTools* tools = Kalvex::CDrawTools::Get();
    title_ = new Kalvex::CStaticText(*this, CRectL(b.left + 13, b.bottom - 130, b.right - 13, b.bottom - 110), 0,
                                     Kalvex::kBind_XSizeable | Kalvex::kBind_Top, Kalvex::CObjID(), title,
                                     tools->Font_UILargeBold(), 2, 2, false, false);
    body_ = new Kalvex::CStaticText(*this, CRectL(b.left + 13, b.bottom - 100, b.right - 13, b.bottom - 8), 0,
                                    Kalvex::kBind_Sizeable, Kalvex::CObjID(), body, tools->Font_UISmall(), 2, 1, true,
                                    false);
    version_ = new Kalvex::CStaticText(*this, CRectL(b.right - 300, b.top + 190, b.right - 13, b.top + 210), 0,
                                       Kalvex::kBind_FixedTopRight, Kalvex::CObjID(), version, tools->Font_UISmall(), 3,
                                       1, false, false);
    // Dark texts on the picture's light band, whatever the interface's own text colour.
    const Kalvex::CPen ink(Kalvex::CColor(0x202020), 1, 1, Kalvex::kDrawCopy);
    // The colour is given for both values of the flag, so a text keeps it in either state.
    for (Kalvex::CStaticText* text : {title_, body_, version_}) {
        text->SetForegroundColor(ink, true);
        text->SetForegroundColor(ink, false);
    }
}

void PAboutBox::DoDispose()
{
    // Deletes in reverse order of creation. The nulls make a second call do nothing and keep the
    // getters from returning deleted panes.
    delete version_;
    version_ = nullptr;
    delete body_;
    body_ = nullptr;
    delete title_;
    title_ = nullptr;
}

void PAboutBox::Draw(const Kalvex::CViewState& s)
{
    if (Kalvex::CSystemPort* port = s.GetPort())
        port->Plot(picture_, GetBounds());
}

void PAboutBox::ClickView(const Kalvex::CMouseClick& click)
{
    // Set before the base class handles the click, so closing does not depend on which pane, if
    // any, the click lands on.
    SetClosing(true);
    CDialog::ClickView(click);
}

void PAboutBox::Click(const Kalvex::CMouseClick&)
{
    SetClosing(true);
}

bool PAboutBox::HandleKeyboard(const Kalvex::CKeyboardMessage& message)
{
    // In any other state, even the OK and Cancel keys go to the base class.
    if (IsVisible() && IsActive() && IsAble() && (message.IsOK() || message.IsCancel())) {
        SetClosing(true);
        return true;
    }
    return CDialog::HandleKeyboard(message);
}

void RunAboutBox(Kalvex::CExecutable* owner)
{
    PAboutBox box(owner);
    box.Run();
}

} // namespace Project
