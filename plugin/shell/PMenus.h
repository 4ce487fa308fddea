#pragma once
// The dialog's menus: the zoom panel's pop-up (fixed percentages and the three
// fits) and the menu bar with the host's titles that stands in for the host's bar
// while the dialog runs. Only the system, Edit and View menus carry items.
#include "framework/ui/CAppleMenu.h"
#include "framework/ui/CMenuBar.h"

namespace Project {

extern const Kalvex::CMenuID kMenu_Image;
extern const Kalvex::CMenuID kMenu_Layer;
extern const Kalvex::CMenuID kMenu_Type;
extern const Kalvex::CMenuID kMenu_Select;
extern const Kalvex::CMenuID kMenu_Filter;
extern const Kalvex::CMenuID kMenu_3D;
extern const Kalvex::CMenuID kMenu_Zoom;

extern const Kalvex::CItemID kItem_ZoomIn;
extern const Kalvex::CItemID kItem_ZoomOut;
extern const Kalvex::CItemID kItem_FitOnScreen;
extern const Kalvex::CItemID kItem_FitInView;
extern const Kalvex::CItemID kItem_ActualPixels;

// A block of 20 ids; the eighteen items take the first ones in menu order.
extern const Kalvex::CItemID kZoomMenu_Base;
extern const Kalvex::CItemID kZoomMenu_6;
extern const Kalvex::CItemID kZoomMenu_12;
extern const Kalvex::CItemID kZoomMenu_25;
extern const Kalvex::CItemID kZoomMenu_33;
extern const Kalvex::CItemID kZoomMenu_50;
extern const Kalvex::CItemID kZoomMenu_66;
extern const Kalvex::CItemID kZoomMenu_100;
extern const Kalvex::CItemID kZoomMenu_200;
extern const Kalvex::CItemID kZoomMenu_300;
extern const Kalvex::CItemID kZoomMenu_400;
extern const Kalvex::CItemID kZoomMenu_600;
extern const Kalvex::CItemID kZoomMenu_800;
extern const Kalvex::CItemID kZoomMenu_1000;
extern const Kalvex::CItemID kZoomMenu_1200;
extern const Kalvex::CItemID kZoomMenu_1600;
extern const Kalvex::CItemID kZoomMenu_Actual;
extern const Kalvex::CItemID kZoomMenu_FitView;
extern const Kalvex::CItemID kZoomMenu_FitScreen;
extern const Kalvex::CItemID kZoomMenu_First;
extern const Kalvex::CItemID kZoomMenu_Last;

class PZoomMenu : public Kalvex::CMenu {
public:
    PZoomMenu();
    ~PZoomMenu() override;
};

class PMenuBar : public Kalvex::CMenuBar {
public:
    // Builds the menus in order; when one fails, those built go with it.
    PMenuBar();
    ~PMenuBar() override;
};

class PSystemMenu : public Kalvex::CAppleMenu {
public:
    explicit PSystemMenu(PMenuBar* bar);
    ~PSystemMenu() override;
    // Removes the items and deletes About, the separator and Preferences.
    void Dispose();

private:
    Kalvex::CCommandItem* about_ = nullptr;
    Kalvex::CSeparatorItem* separator_ = nullptr;
    Kalvex::CCommandItem* preferences_ = nullptr;
};

// A titled menu of the bar; its items go with it.
class PBarMenu : public Kalvex::CMenu {
public:
    PBarMenu(PMenuBar* bar, const char* title, Kalvex::CMenuID id);
    ~PBarMenu() override;
};

#define ORTH_BAR_MENU(Name)                                                                                            \
    class Name : public PBarMenu {                                                                                     \
    public:                                                                                                            \
        explicit Name(PMenuBar* bar);                                                                                  \
    };
ORTH_BAR_MENU(PFileMenu)
ORTH_BAR_MENU(PEditMenu)
ORTH_BAR_MENU(PImageMenu)
ORTH_BAR_MENU(PLayerMenu)
ORTH_BAR_MENU(PTypeMenu)
ORTH_BAR_MENU(PSelectMenu)
ORTH_BAR_MENU(PFilterMenu)
ORTH_BAR_MENU(P3DMenu)
ORTH_BAR_MENU(PViewMenu)
ORTH_BAR_MENU(PWindowMenu)
ORTH_BAR_MENU(PHelpMenu)
#undef ORTH_BAR_MENU

} // namespace Project
