#pragma once
// The default main menu bar of a host plug-in: the host image editor's twelve menus
// with its familiar items and key equivalents, every item disabled unless a handler
// of the receiver chain enables it.

#include "framework/ui/CAppleMenu.h"
#include "framework/ui/CMenuBar.h"

namespace Kalvex {

extern const CMenuID kMenu_QxImage;
extern const CMenuID kMenu_QxLayer;
extern const CMenuID kMenu_QxType;
extern const CMenuID kMenu_QxSelect;
extern const CMenuID kMenu_QxFilter;
extern const CMenuID kMenu_Qx3D;
extern const CItemID kCmnd_QxZoomIn;
extern const CItemID kCmnd_QxZoomOut;
extern const CItemID kCmnd_QxFitOnScreen;
extern const CItemID kCmnd_QxActualPixels;
extern const CItemID kCmnd_QxPrintSize;

class CMarrowickMenuBar : public CMenuBar {
public:
    // Builds the twelve menus in order; when one fails, those built go with it.
    CMarrowickMenuBar();
    ~CMarrowickMenuBar() override;
};

class CQxSystemMenu : public CAppleMenu {
public:
    explicit CQxSystemMenu(CMarrowickMenuBar* bar);
    ~CQxSystemMenu() override;
    // Removes the items and deletes About, its separator and Preferences.
    void Dispose();

private:
    CCommandItem* about_ = nullptr;
    CSeparatorItem* separator_ = nullptr;
    CCommandItem* preferences_ = nullptr;
};

// The plain menus: built with the bar; their items go with them.
class CQxMenu : public CMenu {
public:
    CQxMenu(CMarrowickMenuBar* bar, const char* title, CMenuID id) : CMenu(bar, CString(title), id, 0) {}
    ~CQxMenu() override { DetachAndDisposeAll(); }
};

class CQxFileMenu : public CQxMenu {
public:
    explicit CQxFileMenu(CMarrowickMenuBar* bar);
};
class CQxEditMenu : public CQxMenu {
public:
    explicit CQxEditMenu(CMarrowickMenuBar* bar);
};
class CQxImageMenu : public CQxMenu {
public:
    explicit CQxImageMenu(CMarrowickMenuBar* bar);
};
class CQxLayerMenu : public CQxMenu {
public:
    explicit CQxLayerMenu(CMarrowickMenuBar* bar);
};
class CQxTypeMenu : public CQxMenu {
public:
    explicit CQxTypeMenu(CMarrowickMenuBar* bar);
};
class CQxSelectMenu : public CQxMenu {
public:
    explicit CQxSelectMenu(CMarrowickMenuBar* bar);
};
class CQxFilterMenu : public CQxMenu {
public:
    explicit CQxFilterMenu(CMarrowickMenuBar* bar);
};
class CQx3DMenu : public CQxMenu {
public:
    explicit CQx3DMenu(CMarrowickMenuBar* bar);
};
class CQxViewMenu : public CQxMenu {
public:
    explicit CQxViewMenu(CMarrowickMenuBar* bar);
};
class CQxWindowMenu : public CQxMenu {
public:
    explicit CQxWindowMenu(CMarrowickMenuBar* bar);
};
class CQxHelpMenu : public CQxMenu {
public:
    explicit CQxHelpMenu(CMarrowickMenuBar* bar);
};

} // namespace Kalvex
