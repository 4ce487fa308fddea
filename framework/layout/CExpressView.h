#pragma once
// One layout context: evaluates a layout description (a text, a block or a 'LUMf'
// resource) into panes under a view or only into a size, holds the metrics of the
// view being measured or created, and gives builders typed readers of that view's
// layout variables. It is a local object used for one evaluation at a time.

#include <functional>

#include "framework/controls/drawn/CNumber.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CObjID.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CString.h"
#include "framework/layout/CExpressionScope.h"
#include "framework/pixels/CIcon.h"
#include "framework/pixels/CIconSet.h"

namespace Kalvex {

class CBlock;
class CContext;
class CExecutable;
class CExpressViewScope;
class CLumoGenerator;
class CPane;
class CView;
class CWindow;

enum ELumoPlacement : int {
    kLumoPlacement_Unset = 0,
    kLumoPlacement_Column = 1,
    kLumoPlacement_Row = 2,
    kLumoPlacement_Offscreen = 3
};
enum ELumoAlignment : int {
    kLumoAlign_Unset = 0,
    kLumoAlign_Near = 1,
    kLumoAlign_Far = 2,
    kLumoAlign_Center = 3,
    kLumoAlign_Fill = 4,
    kLumoAlign_Proportional = 5
};

// Layout values (0 column, 1 row, 2 offscreen; 1 fill, 2 center, 3 proportional,
// 4 near, 5 far) to the metrics' enumerations and back.
ELumoPlacement IntToPlacement(int value);
int PlacementToInt(ELumoPlacement placement);
ELumoAlignment IntToAlignment(int value, bool horizontal);
int AlignmentToInt(ELumoAlignment alignment, bool horizontal);

// The geometry of one view; an integer holding kUndefinedLong is unset.
struct CLumoMetrics {
    ELumoPlacement placement = kLumoPlacement_Unset;
    ELumoAlignment horizontal = kLumoAlign_Unset;
    ELumoAlignment vertical = kLumoAlign_Unset;
    ELumoAlignment child_horizontal = kLumoAlign_Unset;
    ELumoAlignment child_vertical = kLumoAlign_Unset;
    int width, height, left, top, right, bottom, left_offset, top_offset;
    int margin, margin_width, margin_height, margin_left, margin_top, margin_right, margin_bottom;
    int outset, outset_width, outset_height, outset_left, outset_top, outset_right, outset_bottom;
    int cushion, cushion_x, cushion_y, cushion_left, cushion_top, cushion_right, cushion_bottom;
    int spacing, inset, top_inset;

    CLumoMetrics() { Reset(); }
    void Reset();
    static constexpr int kUnset = static_cast<int>(0x80000000u);
    static bool IsSet(int value) { return value != kUnset; }
};

class CExpressView {
public:
    CExpressView();
    ~CExpressView();
    CExpressView(const CExpressView&) = delete;
    CExpressView& operator=(const CExpressView&) = delete;

    // Evaluation; each answers the view made for the root, or none.
    CView* Make(const char* text);
    CView* MakeFromBlock(const CBlock& block);
    CView* MakeFromResourceID(short id);
    CView* MakeFromResourceName(const char* name);

    // A window owned by owner (the process when none), placed and initialised; a root
    // of another class is deleted.
    CWindow* MakeWindow(const char* text, CExecutable* owner = nullptr);
    CWindow* MakeWindowFromBlock(const CBlock& block, CExecutable* owner = nullptr);
    CWindow* MakeWindowFromResourceID(short id, CExecutable* owner = nullptr);
    CWindow* MakeWindowFromResourceName(const char* name, CExecutable* owner = nullptr);
    // The layout built into an existing window that has no native window yet.
    void BuildWindow(const char* text, CWindow& window);
    void BuildWindowFromBlock(const CBlock& block, CWindow& window);
    void BuildWindowFromResourceID(short id, CWindow& window);
    void BuildWindowFromResourceName(const char* name, CWindow& window);
    // MakeWindow, then the window's run to its close; the window is deleted after.
    void RunWindow(const char* text, CExecutable* owner = nullptr);
    void RunWindowFromBlock(const CBlock& block, CExecutable* owner = nullptr);
    void RunWindowFromResourceID(short id, CExecutable* owner = nullptr);
    void RunWindowFromResourceName(const char* name, CExecutable* owner = nullptr);

    // A pane built under parent; a root of another class is deleted.
    CPane* MakePane(const char* text, CView& parent, void* userData = nullptr);
    CPane* MakePaneFromBlock(const CBlock& block, CView& parent, void* userData = nullptr);
    CPane* MakePaneFromResourceID(short id, CView& parent, void* userData = nullptr);
    CPane* MakePaneFromResourceName(const char* name, CView& parent, void* userData = nullptr);
    // The root's width and height measured against context; never throws.
    CPointL MeasurePane(const char* text, CContext& context, void* userData = nullptr);
    CPointL MeasurePaneFromBlock(const CBlock& block, CContext& context, void* userData = nullptr);
    CPointL MeasurePaneFromResourceID(short id, CContext& context, void* userData = nullptr);
    CPointL MeasurePaneFromResourceName(const char* name, CContext& context, void* userData = nullptr);

    CLumoMetrics& Metrics() { return metrics_; }
    const CLumoMetrics& Metrics() const { return metrics_; }
    CLumoGenerator* GetGenerator() const { return generator_; }
    CExecutable* GetExecutable() const { return executable_; }
    CView* GetParentView() const { return parentView_; }
    CWindow* GetGivenWindow() const { return givenWindow_; }
    CWindow* GetWindow() const { return window_; }
    CContext* GetContext() const { return context_; }
    CPointL* GetMeasureResult() const { return measureResult_; }
    void* GetUserData() const { return userData_; }

    // The current view's variables.
    bool Find_bool(const char* name, bool& out) const;
    bool Find_num32(const char* name, int& out) const;
    bool Find_unum32(const char* name, unsigned int& out) const;
    bool Find_CFlags8(const char* name, CFlags<unsigned char>& out) const;
    bool Find_CFlags16(const char* name, CFlags<unsigned short>& out) const;
    bool Find_CFlags32(const char* name, CFlags<unsigned int>& out) const;
    bool Find_floatT(const char* name, double& out) const;
    bool Find_CNumber(const char* name, CNumber& out) const;
    bool Find_TObjID(const char* name, CObjID& out) const;
    bool Find_TItemID(const char* name, CItemID& out) const;
    bool Find_TMenuID(const char* name, CMenuID& out) const;
    bool Find_CString(const char* name, CString& out) const;
    bool Find_CIcon(const char* name, CIcon& out) const;
    bool Find_CIconSet(const char* name, CIconSet& out) const;

    bool Get_bool(const char* name, bool d = false) const;
    int Get_num32(const char* name, int d = 0) const;
    unsigned int Get_unum32(const char* name, unsigned int d = 0) const;
    double Get_floatT(const char* name, double d = 0.0) const;
    CObjID Get_TObjID(const char* name, CObjID d = CObjID()) const;
    CItemID Get_TItemID(const char* name, CItemID d = CItemID()) const;
    CMenuID Get_TMenuID(const char* name, CMenuID d = CMenuID()) const;
    CFlags<unsigned char> Get_CFlags8(const char* name, CFlags<unsigned char> d = 0) const;
    CFlags<unsigned short> Get_CFlags16(const char* name, CFlags<unsigned short> d = 0) const;
    CFlags<unsigned int> Get_CFlags32(const char* name, CFlags<unsigned int> d = 0u) const;
    CNumber Get_CNumber(const char* name, CNumber d = 0.0) const;
    CString Get_CString(const char* name) const;
    CString Get_CString(const char* name, const CString& d) const;
    CIcon Get_CIcon(const char* name) const;
    CIconSet Get_CIconSet(const char* name) const;

    // Into the current destination scope, present only while a view is measured.
    void Set_bool(const char* name, bool value) const;
    void Set_num32(const char* name, int value) const;
    void Set_unum32(const char* name, unsigned int value) const;
    void Set_TObjID(const char* name, CObjID value) const;
    void Set_CFlags8(const char* name, CFlags<unsigned char> value) const;
    void Set_CFlags16(const char* name, CFlags<unsigned short> value) const;
    void Set_CFlags32(const char* name, CFlags<unsigned int> value) const;

    // The same in the root view scope of the running evaluation.
    bool FindGlobal_bool(const char* name, bool& out) const;
    bool FindGlobal_num32(const char* name, int& out) const;
    bool FindGlobal_unum32(const char* name, unsigned int& out) const;
    bool FindGlobal_floatT(const char* name, double& out) const;
    bool FindGlobal_CNumber(const char* name, CNumber& out) const;
    bool FindGlobal_TObjID(const char* name, CObjID& out) const;
    bool FindGlobal_CString(const char* name, CString& out) const;
    bool FindGlobal_CIcon(const char* name, CIcon& out) const;
    bool FindGlobal_CIconSet(const char* name, CIconSet& out) const;
    bool GetGlobal_bool(const char* name, bool d = false) const;
    int GetGlobal_num32(const char* name, int d = 0) const;
    unsigned int GetGlobal_unum32(const char* name, unsigned int d = 0) const;
    double GetGlobal_floatT(const char* name, double d = 0.0) const;
    CNumber GetGlobal_CNumber(const char* name, CNumber d = 0.0) const;
    CObjID GetGlobal_TObjID(const char* name, CObjID d = CObjID()) const;
    CString GetGlobal_CString(const char* name) const;
    CIcon GetGlobal_CIcon(const char* name) const;
    CIconSet GetGlobal_CIconSet(const char* name) const;
    void SetGlobal_bool(const char* name, bool value) const;
    void SetGlobal_num32(const char* name, int value) const;
    void SetGlobal_unum32(const char* name, unsigned int value) const;
    void SetGlobal_TObjID(const char* name, CObjID value) const;
    void SetGlobal_CFlags8(const char* name, CFlags<unsigned char> value) const;
    void SetGlobal_CFlags16(const char* name, CFlags<unsigned short> value) const;
    void SetGlobal_CFlags32(const char* name, CFlags<unsigned int> value) const;

    // Builder steps, called by the generator.
    void DoCalculate(const char* className);
    CView* DoCreate(const char* className, CView* parent);
    void DoRecordMeasure();

private:
    friend class CLumoGenerator;
    void ClearTargets();
    CView* MakeFromOptionalBlock(bool found, const CBlock& block);
    CWindow* MakeWindowFrom(const std::function<CView*()>& evaluate, CExecutable* owner);
    void BuildWindowFrom(const std::function<CView*()>& evaluate, CWindow& window);
    void RunWindowFrom(const std::function<CView*()>& evaluate, CExecutable* owner);
    CPane* MakePaneFrom(const std::function<CView*()>& evaluate, CView& parent, void* userData);
    CPointL MeasurePaneFrom(const std::function<CView*()>& evaluate, CContext& context, void* userData);

    CLumoMetrics metrics_;
    CLumoGenerator* generator_ = nullptr;
    CExecutable* executable_ = nullptr;
    CView* parentView_ = nullptr;
    CWindow* givenWindow_ = nullptr;
    CWindow* window_ = nullptr;
    CContext* context_ = nullptr;
    CPointL* measureResult_ = nullptr;
    void* userData_ = nullptr;
    CWindow* madeWindow_ = nullptr; // made by a window builder during this evaluation
};

} // namespace Kalvex
