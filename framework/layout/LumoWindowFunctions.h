#pragma once
// Around window making: the default owners of new windows, one-call forms of the
// layout context's window and pane making, native window class names and
// signatures, the framework's fixed window and message ids, the keyboard-focus
// tests, swapping two panes' places and the theme buttons' insets and outsets.

#include "framework/foundation/CObjID.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
#include "framework/foundation/CString.h"

namespace Kalvex {

class CBlock;
class CExecutable;
class CPane;
class CView;
class CWindow;

extern const CObjID kMsg_PopupClosed;

// None when no process exists.
CExecutable* GetWindowOwner();
CExecutable* GetFloaterOwner();
CExecutable* GetDocumentOwner();
CExecutable* GetAppModalOwner();
CExecutable* GetDocModalOwner();

// Each with a layout context of its own for the call.
CWindow* MakeWindow(const char* text, CExecutable* owner = nullptr);
CWindow* MakeWindowFromBlock(const CBlock& block, CExecutable* owner = nullptr);
CWindow* MakeWindowFromResourceID(short id, CExecutable* owner = nullptr);
CWindow* MakeWindowFromResourceName(const char* name, CExecutable* owner = nullptr);
void RunWindow(const char* text, CExecutable* owner = nullptr);
void RunWindowFromBlock(const CBlock& block, CExecutable* owner = nullptr);
void RunWindowFromResourceID(short id, CExecutable* owner = nullptr);
void RunWindowFromResourceName(const char* name, CExecutable* owner = nullptr);
CPane* MakeLumoPane(const char* text, CView& parent, void* userData = nullptr);
CPane* MakeLumoPaneFromBlock(const CBlock& block, CView& parent, void* userData = nullptr);
CPane* MakeLumoPaneFromResourceID(short id, CView& parent, void* userData = nullptr);
CPane* MakeLumoPaneFromResourceName(const char* name, CView& parent, void* userData = nullptr);
CPointL MeasureLumoPane(const char* text, CWindow& window, void* userData = nullptr);
CPointL MeasureLumoPaneFromBlock(const CBlock& block, CWindow& window, void* userData = nullptr);
CPointL MeasureLumoPaneFromResourceID(short id, CWindow& window, void* userData = nullptr);
CPointL MeasureLumoPaneFromResourceName(const char* name, CWindow& window, void* userData = nullptr);

using EWindowClass = int;
using EWindowSignature = int;
// The process's answer when it gives one, else the framework's own.
CString WindowClassToName(EWindowClass windowClass);
unsigned int WindowSignature(EWindowSignature signature);

// Whether the keyboard focus edits text, or takes Enter to surrender the focus.
bool TextInputHasFocus();
bool EnterSurrenderHasFocus();

// Each pane takes the other's place in its enclosure.
void SwapPaneLocations(CPane& a, CPane& b);

// Theme buttons: 0 push, 1 check box, 2 radio button, 5 popup button.
using ThemeButtonKind = int;
struct ThemeButtonDrawInfo {
    int state = 0;
    int value = 0;
    int adornment = 0;
};
// The room the button needs around its content.
CRectL ThemeButtonInset(ThemeButtonKind kind, const ThemeButtonDrawInfo& info);
// How far the drawn button reaches beyond its frame.
CRectL ThemeButtonOutset(ThemeButtonKind kind, const ThemeButtonDrawInfo& info);

} // namespace Kalvex
