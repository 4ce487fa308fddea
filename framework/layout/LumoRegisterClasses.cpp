// The framework's view builders and the layout constructors of the view tree's own
// classes. Framework start-up asks every class for its builder, which links each
// class's static builder into the program and so registers it by name.

#include "framework/layout/LumoRegisterClasses.h"

#include <cstdint>

#include "framework/controls/drawn/CAngleSlider.h"
#include "framework/controls/drawn/CButton.h"
#include "framework/controls/drawn/CCustomButton.h"
#include "framework/controls/drawn/CCustomScrollbar.h"
#include "framework/controls/drawn/CCustomSlider.h"
#include "framework/controls/drawn/CEditNumber.h"
#include "framework/controls/drawn/CEditPopupSlider.h"
#include "framework/controls/drawn/CEditSlider.h"
#include "framework/controls/drawn/CFlyoutPopup.h"
#include "framework/controls/drawn/CFramePane.h"
#include "framework/controls/drawn/CIconButton.h"
#include "framework/controls/drawn/CMenuBarPane.h"
#include "framework/controls/drawn/CMenuPopup.h"
#include "framework/controls/drawn/CPopupSlider.h"
#include "framework/controls/drawn/CProgressBar.h"
#include "framework/controls/drawn/CScroller.h"
#include "framework/controls/drawn/CSizeBar.h"
#include "framework/controls/drawn/CStaticText.h"
#include "framework/controls/drawn/CSwitchPane.h"
#include "framework/controls/drawn/CSwitchPopup.h"
#include "framework/controls/drawn/CSystemProgress.h"
#include "framework/controls/drawn/CTabbedFrame.h"
#include "framework/controls/drawn/CToolButton.h"
#include "framework/controls/drawn/CToolGrid.h"
#include "framework/controls/drawn/CVelmoraSlider.h"
#include "framework/controls/drawn/CWellPopup.h"
#include "framework/controls/drawn/CZoomPane.h"
#include "framework/controls/drawn/CZoomPanel.h"
#include "framework/controls/drawn/CZoomProgressCombo.h"
#include "framework/controls/native/CCheckButton.h"
#include "framework/controls/native/CEditString.h"
#include "framework/controls/native/CGridPane.h"
#include "framework/controls/native/CGroupPane.h"
#include "framework/controls/native/CPushButton.h"
#include "framework/controls/native/CRadioButton.h"
#include "framework/controls/native/CRadioPopup.h"
#include "framework/controls/native/CScrollBar.h"
#include "framework/controls/native/CSizeBox.h"
#include "framework/controls/native/CSystemButton.h"
#include "framework/controls/native/CSystemControl.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/layout/LumoReaders.h"
#include "framework/sheets/CCellSheet.h"
#include "framework/sheets/CComboBox.h"
#include "framework/sheets/CListBox.h"
#include "framework/sheets/CListSheet.h"
#include "framework/sheets/CSheet.h"
#include "framework/sheets/CTabEnclosure.h"
#include "framework/ui/CAlert.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CFloater.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CScalePane.h"
#include "framework/ui/CScrollPane.h"
#include "framework/ui/CToolbar.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

namespace {

// These objects are constructed during static initialization, in the order written here; the order
// relative to builders in other source files is not fixed by the language. A builder constructor
// must therefore not count on another file's builder being there already.
CViewBuilder<CView> gViewBuilder("CView");
CViewBuilder<CContext> gContextBuilder("CContext");
CWindowBuilder<CWindow> gWindowBuilder("CWindow");
CPaneBuilder<CPane> gPaneBuilder("CPane");

} // namespace

// The returned pointer refers to a static object that lives as long as the program, so callers
// must not delete it. The four GetBuilder functions here follow this pattern.
CViewBuilder<CView>* CView::GetBuilder()
{
    return &gViewBuilder;
}
CViewBuilder<CContext>* CContext::GetBuilder()
{
    return &gContextBuilder;
}
CPaneBuilder<CPane>* CPane::GetBuilder()
{
    return &gPaneBuilder;
}
CWindowBuilder<CWindow>* CWindow::GetBuilder()
{
    return &gWindowBuilder;
}

// Gives a window its size, place and title from the layout. The steps run in order: state first,
// then the position taken from the resulting bounds, then the title.
void CWindowBuilderBase::Finish(CWindow& window, CExpressView& ev)
{
    const CLumoMetrics& m = ev.Metrics();
    // An unset metric is a marker and not a length, so it is turned into 0 before it can enter the
    // arithmetic below.
    const int width = CLumoMetrics::IsSet(m.width) ? m.width : 0;
    const int height = CLumoMetrics::IsSet(m.height) ? m.height : 0;
    // The state is fetched, adjusted and written back as a whole. Whatever SetSizeIfZero leaves
    // alone goes back as the window reported it, which starting from a fresh state would lose.
    CWindowState state;
    window.GetWindowState(state);
    state.SetSizeIfZero(CPointL(width, height));
    window.SetWindowState(state);
    CRectL content;
    // The bounds are read after the state has been set, so a move caused by the state is taken
    // into account. Only left and top are kept: with bounds starting at 100, 50 and a size of 640
    // by 480, the window is positioned at 100, 50, 740, 530.
    window.GetDesktopBounds(content);
    window.Position(CRectL(content.left, content.top, content.left + width, content.top + height));
    CString title;
    // If the layout has no such variable, SetTitle is not called and the window keeps the title it
    // has.
    if (ev.Find_CString("window_title", title))
        window.SetTitle(title);
}

// Written without a template prefix because CWindowBuilder<CWindow> is an explicit specialization,
// whose members are defined like those of an ordinary class. The result is a raw pointer to a new
// window, with owner passed on to its constructor.
CWindow* CWindowBuilder<CWindow>::Build(CExecutable* owner, CExpressView& ev)
{
    return new CWindow(owner, ev);
}

CWindow::CWindow(CExecutable* owner, CExpressView& layout) : CWindow(owner, LumoWindowStyle(layout, 1), layout) {}

// Takes the kind from the caller and the other settings from the layout. The order in which the
// arguments are evaluated is not specified, so none of these readers may depend on another having
// run.
CWindow::CWindow(CExecutable* owner, int kind, CExpressView& layout)
    : CWindow(owner, kind, LumoWindowFeatures(layout, 0u), CWindowState(layout), LumoViewID(layout, CObjID()),
              LumoWindowAutoOpen(layout, false))
{
    // The target constructor has completed by now, so the window is a whole object and can be
    // passed on by reference. If this call throws, the destructor runs.
    LumoViewTips(layout, *this);
}

void CWindow::OpenFromDefinition(const char* text)
{
    // The definition is used only while there is no OS window. A second call on a window that has
    // one ignores the text and just opens it. The CExpressView is a temporary that is destroyed at
    // the end of the statement, so nothing built from it may keep a reference to it.
    if (!GetOSWindow())
        CExpressView().BuildWindow(text, *this);
    // The qualified name calls the CExecutable version directly, so an override of Open in a
    // window class is not run from here. The three functions below do the same.
    CExecutable::Open();
}

void CWindow::OpenFromBlock(const CBlock& block)
{
    if (!GetOSWindow())
        CExpressView().BuildWindowFromBlock(block, *this);
    CExecutable::Open();
}

void CWindow::OpenFromResourceID(short id)
{
    if (!GetOSWindow())
        CExpressView().BuildWindowFromResourceID(id, *this);
    CExecutable::Open();
}

void CWindow::OpenFromResourceName(const char* name)
{
    if (!GetOSWindow())
        CExpressView().BuildWindowFromResourceName(name, *this);
    CExecutable::Open();
}

// Enlarges the pane's metrics by its cushions, so that the size passed on covers both. With a
// width of 100 and cushions of 4 and 6 the metric becomes 110. Since the sum is stored back into
// the metrics, running this twice on the same metrics would add the cushions twice.
void CPaneBuilder<CPane>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    // An unset width must stay unset: adding cushions to the marker would turn it into something
    // that looks like a real size. The cast on the first operand makes the whole sum 64-bit, so it
    // cannot overflow int before PinCoordinate receives it.
    if (CLumoMetrics::IsSet(m.width))
        m.width = PinCoordinate(std::int64_t(m.width) + LumoCushionLeft(ev, 0) + LumoCushionRight(ev, 0));
    if (CLumoMetrics::IsSet(m.height))
        m.height = PinCoordinate(std::int64_t(m.height) + LumoCushionTop(ev, 0) + LumoCushionBottom(ev, 0));
    // The base step comes last because it has to work with the enlarged metrics.
    CPaneBuilderBase::Measure(context, ev);
}

CView* CPaneBuilder<CPane>::Build(CView& parent, CExpressView& ev)
{
    return new CPane(parent, ev);
}

// Reads the pane's settings and delegates to the constructor with explicit bounds, which also
// applies the tips; the empty body avoids applying them twice.
CPane::CPane(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), LumoViewOptions(layout, 0u), LumoViewBinding(layout, 0u),
            LumoBoundsWidth(layout, 0), LumoBoundsHeight(layout, 0), LumoViewID(layout, CObjID()))
{}

// For callers who already have a frame: the bounds take the frame's size, so a frame of 10, 20,
// 110, 70 gives bounds of 100 by 50.
CPane::CPane(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, CObjID id)
    : CPane(parent, layout, frame, options, binding, frame.right - frame.left, frame.bottom - frame.top, id)
{}

// The other two layout constructors end up here. The layout serves only for the tips; frame,
// flags, bounds and ID come from the arguments, even where the layout has settings for them.
CPane::CPane(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : CPane(parent, frame, options, binding, boundsWidth, boundsHeight, id)
{
    LumoViewTips(layout, *this);
}

// The classes that exist so far, in registration order; the others join at their
// place as they are built.
CViewBuilderBase* LumoRegisterClasses()
{
    // Each assignment replaces the one before; what counts is the call, which refers to a symbol
    // in that class's source file. Without its line, a class linked from a static library could be
    // left out, and its name would then be unknown to layouts.
    CViewBuilderBase* last = CView::GetBuilder();
    last = CContext::GetBuilder();
    last = CWindow::GetBuilder();
    last = CDocumentWindow::GetBuilder();
    last = CFloater::GetBuilder();
    last = CToolbar::GetBuilder();
    last = CPopup::GetBuilder();
    last = CDialog::GetBuilder();
    last = CAlert::GetBuilder();
    last = CPane::GetBuilder();
    last = CScroller::GetBuilder();
    last = CScrollPane::GetBuilder();
    last = CScalePane::GetBuilder();
    last = CGridPane::GetBuilder();
    last = CSheet::GetBuilder();
    last = CCellSheet::GetBuilder();
    last = CListSheet::GetBuilder();
    last = CZoomPane::GetBuilder();
    last = CVelmoraSlider::GetBuilder();
    last = CAngleSlider::GetBuilder();
    last = CButton::GetBuilder();
    // No include above bears this class's name, so its declaration arrives through another class's
    // header. The same is true of CFrameInsert, CStaticImage and the horizontal and vertical size
    // bars, so check this list before removing an include that seems unneeded.
    last = CCasePane::GetBuilder();
    last = CCheckButton::GetBuilder();
    last = CComboBox::GetBuilder();
    last = CCustomButton::GetBuilder();
    last = CCustomScrollbar::GetBuilder();
    last = CCustomSlider::GetBuilder();
    last = CEditNumber::GetBuilder();
    last = CEditPopupSlider::GetBuilder();
    last = CEditSlider::GetBuilder();
    last = CEditString::GetBuilder();
    last = CFlyoutPopup::GetBuilder();
    last = CFrameInsert::GetBuilder();
    last = CFramePane::GetBuilder();
    last = CGroupPane::GetBuilder();
    last = CHorizontalSizeBar::GetBuilder();
    last = CIconButton::GetBuilder();
    last = CListBox::GetBuilder();
    last = CMenuBarPane::GetBuilder();
    last = CMenuPopup::GetBuilder();
    last = CPopupSlider::GetBuilder();
    last = CProgressBar::GetBuilder();
    last = CPushButton::GetBuilder();
    last = CRadioButton::GetBuilder();
    last = CRadioPopup::GetBuilder();
    last = CScrollBar::GetBuilder();
    last = CSizeBar::GetBuilder();
    last = CSizeBox::GetBuilder();
    last = CStaticImage::GetBuilder();
    last = CStaticText::GetBuilder();
    last = CSwitchPane::GetBuilder();
    last = CSwitchPopup::GetBuilder();
    last = CSystemButton::GetBuilder();
    last = CSystemControl::GetBuilder();
    last = CSystemProgress::GetBuilder();
    last = CTabbedFrame::GetBuilder();
    last = CTabbedPane::GetBuilder();
    last = CTabEnclosurePane::GetBuilder();
    last = CTabPane::GetBuilder();
    last = CVerticalSizeBar::GetBuilder();
    last = CWellPopup::GetBuilder();
    last = CZoomPanel::GetBuilder();
    last = CZoomProgressCombo::GetBuilder();
    last = CToolGrid::GetBuilder();
    last = CToolButton::GetBuilder();
    // The result is the builder of the last class in the list, here CToolButton, converted to the
    // common base. Appending a class changes what callers receive.
    return last;
}

} // namespace Kalvex
