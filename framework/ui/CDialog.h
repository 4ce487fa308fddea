#pragma once
// A dialog window (kind 3), always modal; it never opens by itself.
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

class CDialog : public CWindow {
public:
    CDialog(CExecutable* owner, CExpressView& layout);
    CDialog(CExecutable* owner, CFlags<unsigned int> features, const CWindowState& state, CObjID id);
    ~CDialog() override;
    static CWindowBuilder<CDialog>* GetBuilder();
    // The application menu stays usable over a dialog; while a native file panel is
    // open over it, so are the edit commands, which go to the panel's text field.
    bool HandleMenu(const CMenuMessage& message) override;
    bool HandleCommand(const CCommandMessage& message) override;
};

template <>
class CWindowBuilder<CDialog> : public CWindowBuilder<CWindow> {
public:
    using CWindowBuilder<CWindow>::CWindowBuilder;
    CWindow* Build(CExecutable* owner, CExpressView& ev) override;
};

} // namespace Kalvex
