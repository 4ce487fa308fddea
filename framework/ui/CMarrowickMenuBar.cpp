#include "framework/ui/CMarrowickMenuBar.h"

#include "framework/ui/CProcess.h"

namespace Kalvex {

// Given in this order when the framework is loaded.
const CMenuID kMenu_QxImage("Kalvex/Marrowick/Menu/Image");
const CMenuID kMenu_QxLayer("Kalvex/Marrowick/Menu/Layer");
const CMenuID kMenu_QxType("Kalvex/Marrowick/Menu/Type");
const CMenuID kMenu_QxSelect("Kalvex/Marrowick/Menu/Select");
const CMenuID kMenu_QxFilter("Kalvex/Marrowick/Menu/Filter");
const CMenuID kMenu_Qx3D("Kalvex/Marrowick/Menu/3D");
const CItemID kCmnd_QxZoomIn("Kalvex/Marrowick/Command/ZoomIn");
const CItemID kCmnd_QxZoomOut("Kalvex/Marrowick/Command/ZoomOut");
const CItemID kCmnd_QxFitOnScreen("Kalvex/Marrowick/Command/FitOnScreen");
const CItemID kCmnd_QxActualPixels("Kalvex/Marrowick/Command/ActualPixels");
const CItemID kCmnd_QxPrintSize("Kalvex/Marrowick/Command/PrintSize");

namespace {

constexpr unsigned int kCmd = CKeyboardMod::kCommand;
constexpr unsigned int kShift = CKeyboardMod::kShift;

void Item(CMenu* menu, const char* text, CItemID id, unsigned int key = 0, unsigned int mods = kCmd)
{
    if (key)
        new CCommandItem(menu, CString(text), CKeyCommand(key, CKeyboardMod(mods)), id, 0);
    else
        new CCommandItem(menu, CString(text), id, 0);
}

} // namespace

CMarrowickMenuBar::CMarrowickMenuBar()
{
    try {
        new CQxSystemMenu(this);
        new CQxFileMenu(this);
        new CQxEditMenu(this);
        new CQxImageMenu(this);
        new CQxLayerMenu(this);
        new CQxTypeMenu(this);
        new CQxSelectMenu(this);
        new CQxFilterMenu(this);
        new CQx3DMenu(this);
        new CQxViewMenu(this);
        new CQxWindowMenu(this);
        new CQxHelpMenu(this);
    } catch (...) {
        DetachAndDisposeAll();
        throw;
    }
}

CMarrowickMenuBar::~CMarrowickMenuBar()
{
    DetachAndDisposeAll();
}

CQxSystemMenu::CQxSystemMenu(CMarrowickMenuBar* bar) : CAppleMenu(bar, kMenu_Apple)
{
    try {
        CString name;
        if (CProcess* process = CProcess::Get())
            process->GetProcessName(name);
        name.ConvertTokstring();
        CString about, preferences;
        if (!name.IsEmpty()) {
            about = CString("$$$/Kalvex/Marrowick/Menu/System/AboutName=About ^0...");
            preferences = CString("$$$/Kalvex/Menu/System/NamePreferences=^0 Preferences...");
            about.ConvertTokstring().ReplaceHatParam(0, name);
            preferences.ConvertTokstring().ReplaceHatParam(0, name);
        } else {
            about = CString("$$$/Kalvex/Marrowick/Menu/System/About=About...");
            preferences = CString("$$$/Kalvex/Menu/System/Preferences=Preferences...");
        }
        if (CProcess* process = CProcess::Get())
            if (process->IsPellmarkHost()) {
                preferences_ = new CCommandItem(preferences, kCmnd_Preferences, 0);
                Prepend(preferences_);
            }
        separator_ = new CSeparatorItem();
        Prepend(separator_);
        about_ = new CCommandItem(about, kCmnd_About, 0);
        Prepend(about_);
    } catch (...) {
        Dispose();
        throw;
    }
}

CQxSystemMenu::~CQxSystemMenu()
{
    Dispose();
}

void CQxSystemMenu::Dispose()
{
    DetachAndRemoveAll();
    delete about_;
    delete separator_;
    delete preferences_;
    about_ = nullptr;
    separator_ = nullptr;
    preferences_ = nullptr;
}

CQxFileMenu::CQxFileMenu(CMarrowickMenuBar* bar) : CQxMenu(bar, "$$$/Kalvex/Marrowick/Menu/File/Title=File", kMenu_File)
{
    Item(this, "$$$/Kalvex/Marrowick/Menu/File/New=New...", kCmnd_New, 23);
    Item(this, "$$$/Kalvex/Marrowick/Menu/File/Open=Open...", kCmnd_Open, 24);
    Item(this, "$$$/Kalvex/Marrowick/Menu/File/Close=Close", kCmnd_Close, 32);
    new CSeparatorItem(this);
    Item(this, "$$$/Kalvex/Marrowick/Menu/File/Save=Save", kCmnd_Save, 28);
    Item(this, "$$$/Kalvex/Marrowick/Menu/File/SaveAs=Save As...", kCmnd_SaveAs);
    Item(this, "$$$/Kalvex/Marrowick/Menu/File/Revert=Revert...", kCmnd_Revert);
    new CSeparatorItem(this);
    Item(this, "$$$/Kalvex/Marrowick/Menu/File/Print=Print...", kCmnd_Print, 25);
    Item(this, "$$$/Kalvex/Marrowick/Menu/File/PageSetup=Page Setup...", kCmnd_PageSetup);
}

CQxEditMenu::CQxEditMenu(CMarrowickMenuBar* bar) : CQxMenu(bar, "$$$/Kalvex/Marrowick/Menu/Edit/Title=Edit", kMenu_Edit)
{
    Item(this, "$$$/Kalvex/Marrowick/Menu/Edit/Undo=Undo", kCmnd_Undo, 35);
    Item(this, "$$$/Kalvex/Marrowick/Menu/Edit/Redo=Redo", kCmnd_Redo, 35, kCmd | kShift);
    new CSeparatorItem(this);
    Item(this, "$$$/Kalvex/Marrowick/Menu/Edit/Cut=Cut", kCmnd_Cut, 33);
    Item(this, "$$$/Kalvex/Marrowick/Menu/Edit/Copy=Copy", kCmnd_Copy, 12);
    Item(this, "$$$/Kalvex/Marrowick/Menu/Edit/Paste=Paste", kCmnd_Paste, 31);
    Item(this, "$$$/Kalvex/Marrowick/Menu/Edit/Clear=Clear", kCmnd_Clear, 2, 0);
    new CSeparatorItem(this);
    Item(this, "$$$/Kalvex/Marrowick/Menu/Edit/SelectAll=Select All", kCmnd_SelectAll, 10);
}

CQxImageMenu::CQxImageMenu(CMarrowickMenuBar* bar)
    : CQxMenu(bar, "$$$/Kalvex/Marrowick/Menu/Image/Title=Image", kMenu_QxImage)
{}
CQxLayerMenu::CQxLayerMenu(CMarrowickMenuBar* bar)
    : CQxMenu(bar, "$$$/Kalvex/Marrowick/Menu/Layer/Title=Layer", kMenu_QxLayer)
{}
CQxTypeMenu::CQxTypeMenu(CMarrowickMenuBar* bar)
    : CQxMenu(bar, "$$$/Kalvex/Marrowick/Menu/Type/Title=Type", kMenu_QxType)
{}
CQxSelectMenu::CQxSelectMenu(CMarrowickMenuBar* bar)
    : CQxMenu(bar, "$$$/Kalvex/Marrowick/Menu/Select/Title=Select", kMenu_QxSelect)
{}
CQxFilterMenu::CQxFilterMenu(CMarrowickMenuBar* bar)
    : CQxMenu(bar, "$$$/Kalvex/Marrowick/Menu/Filter/Title=Filter", kMenu_QxFilter)
{}
CQx3DMenu::CQx3DMenu(CMarrowickMenuBar* bar) : CQxMenu(bar, "$$$/Kalvex/Marrowick/Menu/3D/Title=3D", kMenu_Qx3D) {}

CQxViewMenu::CQxViewMenu(CMarrowickMenuBar* bar) : CQxMenu(bar, "$$$/Kalvex/Marrowick/Menu/View/Title=View", kMenu_View)
{
    Item(this, "$$$/Kalvex/Marrowick/Menu/View/ZoomIn=Zoom In", kCmnd_QxZoomIn, 82);
    Item(this, "$$$/Kalvex/Marrowick/Menu/View/ZoomOut=Zoom Out", kCmnd_QxZoomOut, 61);
    Item(this, "$$$/Kalvex/Marrowick/Menu/View/FitOnScreen=Fit on Screen", kCmnd_QxFitOnScreen, 49);
    Item(this, "$$$/Kalvex/Marrowick/Menu/View/ActualPixels=Actual Pixels", kCmnd_QxActualPixels, 40);
}

CQxWindowMenu::CQxWindowMenu(CMarrowickMenuBar* bar)
    : CQxMenu(bar, "$$$/Kalvex/Marrowick/Menu/Window/Title=Window", kMenu_Window)
{}
CQxHelpMenu::CQxHelpMenu(CMarrowickMenuBar* bar) : CQxMenu(bar, "$$$/Kalvex/Marrowick/Menu/Help/Title=Help", kMenu_Help)
{}

} // namespace Kalvex
