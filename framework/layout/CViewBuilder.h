#pragma once
// Builders by class name: every class a layout may name has one static builder,
// registered under the class name when the program loads, that defines the class's
// constants, measures the view and builds it. The builders mirror the class tree:
// a class's builder derives from its base class's and overrides what changes.

namespace Kalvex {

class CContext;
class CExecutable;
class CExpressView;
class CPane;
class CView;
class CWindow;

class CViewBuilderBase {
public:
    // Registers this builder under the name, replacing an earlier one of that name.
    explicit CViewBuilderBase(const char* className);
    virtual ~CViewBuilderBase() = default;
    CViewBuilderBase(const CViewBuilderBase&) = delete;
    CViewBuilderBase& operator=(const CViewBuilderBase&) = delete;

    virtual void SetGlobals(CExpressView&) {}
    virtual void Calculate(CExpressView&) {}

    // The builder registered under the name, or none.
    static CViewBuilderBase* GetBuilder(const char* className);
    // Every registered builder's SetGlobals, bucket by bucket, each chain from its head.
    static void SetBuilderGlobals(CExpressView& ev);
    static unsigned int BucketCount();
};

template <typename T>
class CViewBuilder;

// Registered so that layouts may name them; they measure and build nothing.
template <>
class CViewBuilder<CView> : public CViewBuilderBase {
public:
    explicit CViewBuilder(const char* className) : CViewBuilderBase(className) {}
};

template <>
class CViewBuilder<CContext> : public CViewBuilder<CView> {
public:
    explicit CViewBuilder(const char* className) : CViewBuilder<CView>(className) {}
};

class CPaneBuilderBase : public CViewBuilder<CView> {
public:
    explicit CPaneBuilderBase(const char* className) : CViewBuilder<CView>(className) {}
    virtual void Measure(CContext&, CExpressView& ev) { Calculate(ev); }
    // The new view, owned by parent.
    virtual CView* Build(CView& parent, CExpressView& ev) = 0;
};

template <typename T>
class CPaneBuilder;

template <>
class CPaneBuilder<CPane> : public CPaneBuilderBase {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilderBase(className) {}
    // Widens a set width and height by the cushions around the pane.
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CWindowBuilderBase : public CViewBuilder<CContext> {
public:
    explicit CWindowBuilderBase(const char* className) : CViewBuilder<CContext>(className) {}
    // The new window, owned by the caller until its owner takes it.
    virtual CWindow* Build(CExecutable* owner, CExpressView& ev) = 0;
    // Sizes the window to the layout (the state keeps a size it already has) and titles it.
    virtual void Finish(CWindow& window, CExpressView& ev);
};

template <typename T>
class CWindowBuilder;

template <>
class CWindowBuilder<CWindow> : public CWindowBuilderBase {
public:
    explicit CWindowBuilder(const char* className) : CWindowBuilderBase(className) {}
    CWindow* Build(CExecutable* owner, CExpressView& ev) override;
};

} // namespace Kalvex
