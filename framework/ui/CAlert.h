#pragma once
// An alert window (kind 2); alerts with texts and buttons build on it.
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

class CAlert : public CWindow {
public:
    CAlert(CExecutable* owner, CExpressView& layout);
    CAlert(CExecutable* owner, CFlags<unsigned int> features, const CWindowState& state, CObjID id);
    ~CAlert() override;
    static CWindowBuilder<CAlert>* GetBuilder();
};

template <>
class CWindowBuilder<CAlert> : public CWindowBuilder<CWindow> {
public:
    using CWindowBuilder<CWindow>::CWindowBuilder;
    CWindow* Build(CExecutable* owner, CExpressView& ev) override;
};

} // namespace Kalvex
