#pragma once
// A toolbar window (kind 5): Return or Enter makes it give up the keyboard target.
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

class CToolbar : public CWindow {
public:
    CToolbar(CExecutable* owner, CExpressView& layout);
    CToolbar(CExecutable* owner, CFlags<unsigned int> features, const CWindowState& state, CObjID id, bool autoOpen);
    ~CToolbar() override;
    static CWindowBuilder<CToolbar>* GetBuilder();
    bool HandleKeyboard(const CKeyboardMessage& message) override;
};

template <>
class CWindowBuilder<CToolbar> : public CWindowBuilder<CWindow> {
public:
    using CWindowBuilder<CWindow>::CWindowBuilder;
    CWindow* Build(CExecutable* owner, CExpressView& ev) override;
};

} // namespace Kalvex
