#pragma once
// A document window (kind 1): its Close closes the document that owns it, or else
// the window itself.
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

class CDocumentWindow : public CWindow {
public:
    CDocumentWindow(CExecutable* owner, CExpressView& layout);
    CDocumentWindow(CExecutable* owner, CFlags<unsigned int> features, const CWindowState& state, CObjID id,
                    bool autoOpen);
    ~CDocumentWindow() override;
    static CWindowBuilder<CDocumentWindow>* GetBuilder();
    static int OwnerToStyle(CExecutable*) { return 1; }

    bool HandleMenu(const CMenuMessage& message) override;
    bool HandleCommand(const CCommandMessage& message) override;
};

template <>
class CWindowBuilder<CDocumentWindow> : public CWindowBuilder<CWindow> {
public:
    using CWindowBuilder<CWindow>::CWindowBuilder;
    CWindow* Build(CExecutable* owner, CExpressView& ev) override;
};

} // namespace Kalvex
