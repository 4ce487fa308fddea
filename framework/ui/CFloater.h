#pragma once
// A floating palette window (kind 4).
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

class CFloater : public CWindow {
public:
    CFloater(CExecutable* owner, CExpressView& layout);
    CFloater(CExecutable* owner, CFlags<unsigned int> features, const CWindowState& state, CObjID id, bool autoOpen);
    ~CFloater() override;
    static CWindowBuilder<CFloater>* GetBuilder();
};

template <>
class CWindowBuilder<CFloater> : public CWindowBuilder<CWindow> {
public:
    using CWindowBuilder<CWindow>::CWindowBuilder;
    CWindow* Build(CExecutable* owner, CExpressView& ev) override;
};

} // namespace Kalvex
