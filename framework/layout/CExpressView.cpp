/*
 * Turns a textual view definition into a window, a pane or a measured size. The entry points
 * record their targets (owner, parent, context, result), run Make on the text and clear the
 * targets again. Make sets up a generator and a root scope for one evaluation; the generator's
 * Calculate and Create steps call back into DoCalculate and DoCreate, which hand the work to the
 * builder for the class name. Builders exchange values through the Find, Get and Set methods,
 * which use the scopes the generator holds at that moment. One metrics record serves all views and
 * is reloaded before a builder runs.
 */
#include "framework/layout/CExpressView.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CBlock.h"
#include "framework/foundation/CResourcePort.h"
#include "framework/layout/CExpressViewScope.h"
#include "framework/layout/CLumoGenerator.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/layout/LumoRegisterClasses.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

namespace {

constexpr unsigned int kLayoutResourceType = 0x4C554D66; // 'LUMf'

// A null scope or name gives null, so readers used while no scope is set simply report the value
// as absent.
const Variable* Lookup(const CExpressionScope* scope, const char* name)
{
    if (!scope || !name)
        return nullptr;
    return scope->FindAnyVariable(name, std::strlen(name));
}

// Empty text counts as none, and the readers that accept text then use the number.
bool HasText(const Variable& v)
{
    return v.text && *v.text;
}

// Leaves out untouched when the name is missing. The Get methods rely on this: they pass their
// default in as out and return it. The finders below keep the same rule.
bool FindBool(const CExpressionScope* scope, const char* name, bool& out)
{
    const Variable* v = Lookup(scope, name);
    if (v)
        out = v->number != 0;
    return v;
}

bool FindInt(const CExpressionScope* scope, const char* name, int& out)
{
    const Variable* v = Lookup(scope, name);
    // Keeps the low 32 bits where long is wider.
    if (v)
        out = static_cast<int>(v->number);
    return v;
}

bool FindUnsigned(const CExpressionScope* scope, const char* name, unsigned int& out)
{
    const Variable* v = Lookup(scope, name);
    if (v)
        out = static_cast<unsigned int>(v->number);
    return v;
}

bool FindDouble(const CExpressionScope* scope, const char* name, double& out)
{
    const Variable* v = Lookup(scope, name);
    if (!v)
        return false;
    if (!HasText(*v)) {
        // A variable with neither text nor number is found as 0, not absent, so the caller's
        // default is not used.
        out = v->number == kUndefinedLong ? 0.0 : double(v->number);
        return true;
    }
    // A text that reads as no finite number ("nan", "1e999") counts as absent: no
    // builder can place, count or show such a value.
    const double value = std::strtod(v->text, nullptr);
    if (!std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Text builds the ID through its constructor and a number through FromValue; with neither, the ID
// is made from 0 and still counts as found.
template <typename ID>
bool FindID(const CExpressionScope* scope, const char* name, ID& out)
{
    const Variable* v = Lookup(scope, name);
    if (!v)
        return false;
    if (HasText(*v))
        out = ID(v->text);
    else
        out = ID::FromValue(v->number == kUndefinedLong ? 0u : static_cast<unsigned int>(v->number));
    return true;
}

bool FindText(const CExpressionScope* scope, const char* name, CString& out)
{
    const Variable* v = Lookup(scope, name);
    if (!v)
        return false;
    // Cleared before the text check, so a variable that holds only a number is found as an empty
    // string.
    out = CString();
    if (HasText(*v))
        out.AssignUTF8(reinterpret_cast<const unsigned char*>(v->text));
    return true;
}

bool FindIcon(const CExpressionScope* scope, const char* name, CIcon& out)
{
    const Variable* v = Lookup(scope, name);
    if (!v)
        return false;
    // A name wins over a number, the number is cut to 16 bits, and a variable with neither clears
    // the icon that the caller passed in.
    if (HasText(*v))
        out.SetPNGName(v->text);
    else if (v->number != kUndefinedLong)
        out.SetPNGID(static_cast<short>(v->number));
    else
        out.Clear();
    return true;
}

bool FindIconSet(const CExpressionScope* scope, const char* name, CIconSet& out)
{
    const Variable* v = Lookup(scope, name);
    if (!v)
        return false;
    if (HasText(*v))
        out.SetName(v->text);
    else if (v->number != kUndefinedLong)
        out.SetID(static_cast<short>(v->number));
    else
        out.Clear();
    return true;
}

void SetInt(CExpressionScope* scope, const char* name, long value)
{
    // With no scope to write to, the value is dropped; this is the case for destination writes
    // outside Calculate.
    if (scope && name)
        scope->SetVariable(name, std::strlen(name), value);
}

} // namespace

// Metrics

ELumoPlacement IntToPlacement(int value)
{
    switch (value) {
    case 0:
        return kLumoPlacement_Column;
    case 1:
        return kLumoPlacement_Row;
    case 2:
        return kLumoPlacement_Offscreen;
    default:
        return kLumoPlacement_Unset;
    }
}

// Unset gives 0, which IntToPlacement would read back as Column; SetMetrics therefore leaves Unset
// out rather than writing it.
int PlacementToInt(ELumoPlacement placement)
{
    switch (placement) {
    case kLumoPlacement_Row:
        return 1;
    case kLumoPlacement_Offscreen:
        return 2;
    default:
        return 0;
    }
}

// 0 and unknown numbers mean Unset, so unlike placement, an Unset alignment survives the round
// trip through AlignmentToInt. The flag, which callers set to true for the horizontal axis, has no
// effect on the result.
ELumoAlignment IntToAlignment(int value, bool)
{
    switch (value) {
    case 1:
        return kLumoAlign_Fill;
    case 2:
        return kLumoAlign_Center;
    case 3:
        return kLumoAlign_Proportional;
    case 4:
        return kLumoAlign_Near;
    case 5:
        return kLumoAlign_Far;
    default:
        return kLumoAlign_Unset;
    }
}

int AlignmentToInt(ELumoAlignment alignment, bool)
{
    switch (alignment) {
    case kLumoAlign_Fill:
        return 1;
    case kLumoAlign_Center:
        return 2;
    case kLumoAlign_Proportional:
        return 3;
    case kLumoAlign_Near:
        return 4;
    case kLumoAlign_Far:
        return 5;
    default:
        return 0;
    }
}

void CLumoMetrics::Reset()
{
    placement = kLumoPlacement_Unset;
    horizontal = vertical = child_horizontal = child_vertical = kLumoAlign_Unset;
    // A new int field must be added to this list, or it would carry its value over from the view
    // handled before.
    for (int* m :
         {&width,          &height,  &left,         &top,           &right,        &bottom,      &left_offset,
          &top_offset,     &margin,  &margin_width, &margin_height, &margin_left,  &margin_top,  &margin_right,
          &margin_bottom,  &outset,  &outset_width, &outset_height, &outset_left,  &outset_top,  &outset_right,
          &outset_bottom,  &cushion, &cushion_x,    &cushion_y,     &cushion_left, &cushion_top, &cushion_right,
          &cushion_bottom, &spacing, &inset,        &top_inset})
        *m = kUnset;
}

// Generator

CLumoGenerator::CLumoGenerator(CExpressView& ev) : expressView_(ev), measureMode_(ev.GetMeasureResult() != nullptr) {}

// Flattens the parameters of source and its enclosing scopes, up to but not including the root
// scope, into destination. Root variables stay out; the global readers reach them through the root
// scope itself.
void CLumoGenerator::CopyScopeChain(const CExpressionScope* source, CExpressionScope* destination) const
{
    std::vector<const CExpressionScope*> chain;
    for (const CExpressionScope* s = source; s && s != rootScope_; s = s->GetParent())
        chain.push_back(s);
    // Outermost first, so that an inner scope's value replaces an outer one of the same name:
    // width 100 outside and width 50 inside leave 50.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const CExpressionScope& scope = **it;
        const CLumoVariablePropertyList list = scope.MakeVariableList();
        for (const CLumoVariableProperty* p = list.GetFirst(); p; p = list.GetNext(p)) {
            const std::string* name = p->GetName();
            if (!name)
                continue;
            const Variable* v = scope.FindVariable(name->data(), name->size(),
                                                   CExpressionScope::HashIdentifier(name->data(), name->size()));
            if (!v)
                continue;
            // Numbers keep their low 32 bits. A four-byte quoted text ('Undo', an id) is a
            // number and a text at once: both go, or the view would lose the parameter.
            Variable copy;
            // 4294967295 becomes -1 here where long has 64 bits, and FindUnsigned still reads it
            // as 4294967295. The undefined marker is passed on whole, since narrowing could turn
            // it into an ordinary number.
            copy.number = v->number == kUndefinedLong ? kUndefinedLong : long(static_cast<int>(v->number));
            copy.text = v->text;
            destination->SetVariable(name->data(), name->size(), &copy);
        }
    }
}

// Works out one view's values: parameters are copied into the proxy scope, metrics are loaded from
// the parameters, the builder adjusts them, and the result goes back into the proxy scope, the
// kind of scope Create reads from.
void CLumoGenerator::Calculate(const char* className, const CExpressionScope* parameterScope,
                               CExpressionScope* proxyScope)
{
    // Drops both scope pointers on every way out, exceptions included, so readers called after
    // this step find no scope instead of an old one.
    struct Forget {
        CLumoGenerator& g;
        ~Forget() { g.sourceScope_ = nullptr, g.destinationScope_ = nullptr; }
    } forget{*this};
    sourceScope_ = parameterScope;
    destinationScope_ = proxyScope;
    if (parameterScope && proxyScope)
        CopyScopeChain(parameterScope, proxyScope);
    GetMetrics();
    // From here the builder reads the scope it also writes to, so a value it stores with a Set
    // method is visible to its own later reads. Without a proxy scope its reads find nothing.
    sourceScope_ = proxyScope;
    expressView_.DoCalculate(className);
    SetMetrics();
}

// Only the source scope is set, so a builder's Set methods have no effect during creation; the
// global setters still work.
private_token* CLumoGenerator::Create(const char* className, const CExpressionScope* proxyScope, private_token* parent)
{
    struct Forget {
        CLumoGenerator& g;
        ~Forget() { g.sourceScope_ = nullptr; }
    } forget{*this};
    sourceScope_ = proxyScope;
    if (measureMode_) {
        // The first call decides the measured size and later ones change nothing. Returning null
        // for each means no view exists in a measuring run.
        if (!measured_) {
            GetMetrics();
            expressView_.DoRecordMeasure();
            measured_ = true;
        }
        return nullptr;
    }
    GetMetrics();
    CView* made = expressView_.DoCreate(className, ToView(parent));
    // Views without a parent token sit directly under the caller's parent, and Make deletes them
    // if the evaluation fails. The window is left out because Make tracks it through madeWindow_;
    // listing it here would delete it twice, or delete a window the caller owns.
    if (made && !parent && made != expressView_.GetWindow())
        topViews_.push_back(made);
    return ToToken(made);
}

// Loads the shared metrics from the source scope. Fields with no variable stay unset after the
// reset, so nothing remains from the view before.
void CLumoGenerator::GetMetrics()
{
    CLumoMetrics& m = expressView_.Metrics();
    m.Reset();
    const CExpressionScope* s = sourceScope_;
    int value;
    if (FindInt(s, "placement", value))
        m.placement = IntToPlacement(value);
    if (FindInt(s, "horizontal", value))
        m.horizontal = IntToAlignment(value, true);
    if (FindInt(s, "vertical", value))
        m.vertical = IntToAlignment(value, false);
    if (FindInt(s, "child_horizontal", value))
        m.child_horizontal = IntToAlignment(value, true);
    if (FindInt(s, "child_vertical", value))
        m.child_vertical = IntToAlignment(value, false);
    // Pairs each variable name with its field through a member pointer. The side aliases, such as
    // left_outset, are the names SetMetrics writes, so its results can be read back in Create.
    const struct {
        const char* name;
        const char* alias;
        int CLumoMetrics::*field;
    } kNames[] = {{"width", nullptr, &CLumoMetrics::width},
                  {"height", nullptr, &CLumoMetrics::height},
                  {"left", nullptr, &CLumoMetrics::left},
                  {"top", nullptr, &CLumoMetrics::top},
                  {"right", nullptr, &CLumoMetrics::right},
                  {"bottom", nullptr, &CLumoMetrics::bottom},
                  {"left_offset", nullptr, &CLumoMetrics::left_offset},
                  {"top_offset", nullptr, &CLumoMetrics::top_offset},
                  {"margin", nullptr, &CLumoMetrics::margin},
                  {"margin_width", nullptr, &CLumoMetrics::margin_width},
                  {"margin_height", nullptr, &CLumoMetrics::margin_height},
                  {"margin_left", nullptr, &CLumoMetrics::margin_left},
                  {"margin_top", nullptr, &CLumoMetrics::margin_top},
                  {"margin_right", nullptr, &CLumoMetrics::margin_right},
                  {"margin_bottom", nullptr, &CLumoMetrics::margin_bottom},
                  {"outset", nullptr, &CLumoMetrics::outset},
                  {"outset_width", "width_outset", &CLumoMetrics::outset_width},
                  {"outset_height", "height_outset", &CLumoMetrics::outset_height},
                  {"outset_left", "left_outset", &CLumoMetrics::outset_left},
                  {"outset_top", "top_outset", &CLumoMetrics::outset_top},
                  {"outset_right", "right_outset", &CLumoMetrics::outset_right},
                  {"outset_bottom", "bottom_outset", &CLumoMetrics::outset_bottom},
                  {"cushion", nullptr, &CLumoMetrics::cushion},
                  {"cushion_x", nullptr, &CLumoMetrics::cushion_x},
                  {"cushion_y", nullptr, &CLumoMetrics::cushion_y},
                  {"cushion_left", nullptr, &CLumoMetrics::cushion_left},
                  {"cushion_top", nullptr, &CLumoMetrics::cushion_top},
                  {"cushion_right", nullptr, &CLumoMetrics::cushion_right},
                  {"cushion_bottom", nullptr, &CLumoMetrics::cushion_bottom},
                  {"spacing", nullptr, &CLumoMetrics::spacing},
                  {"inset", nullptr, &CLumoMetrics::inset},
                  {"top_inset", nullptr, &CLumoMetrics::top_inset}};
    // The alias is tried only when the main name is missing, so outset_left wins over left_outset.
    // With neither present the field is not assigned and stays unset.
    for (const auto& n : kNames)
        if (FindInt(s, n.name, value) || (n.alias && FindInt(s, n.alias, value)))
            m.*n.field = value;
}

// Writes back only fields that are set; for the others, the parameters already copied into the
// proxy scope are left as they are.
void CLumoGenerator::SetMetrics()
{
    CExpressionScope* d = destinationScope_;
    if (!d)
        return;
    const CLumoMetrics& m = expressView_.Metrics();
    if (m.placement != kLumoPlacement_Unset)
        SetInt(d, "placement", PlacementToInt(m.placement));
    if (m.horizontal != kLumoAlign_Unset)
        SetInt(d, "horizontal", AlignmentToInt(m.horizontal, true));
    if (m.vertical != kLumoAlign_Unset)
        SetInt(d, "vertical", AlignmentToInt(m.vertical, false));
    if (m.child_horizontal != kLumoAlign_Unset)
        SetInt(d, "child_horizontal", AlignmentToInt(m.child_horizontal, true));
    if (m.child_vertical != kLumoAlign_Unset)
        SetInt(d, "child_vertical", AlignmentToInt(m.child_vertical, false));
    auto set = [d](const char* name, int value) {
        if (CLumoMetrics::IsSet(value))
            SetInt(d, name, value);
    };
    set("width", m.width);
    set("height", m.height);
    set("left", m.left);
    set("top", m.top);
    set("right", m.right);
    set("bottom", m.bottom);
    set("left_offset", m.left_offset);
    set("top_offset", m.top_offset);
    set("margin", m.margin);
    set("margin_width", m.margin_width);
    set("margin_height", m.margin_height);
    set("margin_left", m.margin_left);
    set("margin_top", m.margin_top);
    set("margin_right", m.margin_right);
    set("margin_bottom", m.margin_bottom);
    // General values first, more specific ones over them. With outset 4, outset_width 8 and
    // outset_left 2, the left side ends at 2, the right at 8, and top and bottom at 4.
    for (const char* side : {"outset", "left_outset", "top_outset", "right_outset", "bottom_outset"})
        set(side, m.outset);
    set("left_outset", m.outset_width);
    set("right_outset", m.outset_width);
    set("top_outset", m.outset_height);
    set("bottom_outset", m.outset_height);
    set("left_outset", m.outset_left);
    set("top_outset", m.outset_top);
    set("right_outset", m.outset_right);
    set("bottom_outset", m.outset_bottom);
    set("cushion", m.cushion);
    set("cushion_x", m.cushion_x);
    set("cushion_y", m.cushion_y);
    set("cushion_left", m.cushion_left);
    set("cushion_top", m.cushion_top);
    set("cushion_right", m.cushion_right);
    set("cushion_bottom", m.cushion_bottom);
    set("spacing", m.spacing);
    set("inset", m.inset);
    set("top_inset", m.top_inset);
}

// Layout context

CExpressView::CExpressView() = default;

CExpressView::~CExpressView()
{
    // Null except while Make runs, as Make clears it on both ways out.
    delete generator_;
}

// Called before and after each evaluation, so no pointer to a caller's object or to the local
// result of a measurement outlives its run. generator_ and madeWindow_ are not touched; Make looks
// after those.
void CExpressView::ClearTargets()
{
    executable_ = nullptr;
    parentView_ = nullptr;
    givenWindow_ = nullptr;
    window_ = nullptr;
    context_ = nullptr;
    measureResult_ = nullptr;
    userData_ = nullptr;
}

// Evaluates text against the targets set beforehand and returns the root view, or null for null
// text. One object handles one evaluation at a time, since starting another replaces the
// generator. On failure the views made so far are removed and the exception goes on to the caller.
CView* CExpressView::Make(const char* text)
{
    delete generator_;
    generator_ = nullptr;
    if (!text)
        return nullptr;
    madeWindow_ = nullptr;
    // The generator decides at construction whether it measures, by asking for the measure result,
    // so measureResult_ must be set before this point.
    std::unique_ptr<CLumoGenerator> generator(new CLumoGenerator(*this));
    generator_ = generator.get();
    std::unique_ptr<CExpressViewScope> root;
    CView* made = nullptr;
    try {
        root.reset(CExpressViewScope::Make(nullptr, generator.get(), nullptr, nullptr, kUndefinedLong));
        // Needed before the globals are set: the SetGlobal methods reach the root scope through
        // the generator, and CopyScopeChain stops at it.
        generator->SetRootScope(root.get());
        LumoSetGlobals(*this);
        CViewBuilderBase::SetBuilderGlobals(*this);
        made = CLumoGenerator::ToView(root->EvaluateViewDefinition(text));
        // Measuring may have changed the port's fonts.
        if (CSystemPort* port = context_ ? context_->GetPort() : nullptr)
            port->DefaultDrawState();
    } catch (...) {
        // Views made before the failure would stay in their parents half built.
        std::vector<CView*> orphans = generator->TakeTopViews();
        for (auto it = orphans.rbegin(); it != orphans.rend(); ++it)
            delete *it;
        // A window made here would stay linked to its owner, out of everyone's reach;
        // the window given to build into stays the caller's.
        delete madeWindow_;
        madeWindow_ = nullptr;
        window_ = nullptr;
        context_ = nullptr;
        // The generator lets go of the root scope before the scope is destroyed, here and on the
        // normal path.
        generator->SetRootScope(nullptr);
        root.reset();
        // Unwinding frees the generator, so a pointer left here would be deleted a second time by
        // the next Make or the destructor.
        generator_ = nullptr;
        throw;
    }
    generator->SetRootScope(nullptr);
    root.reset();
    generator_ = nullptr;
    madeWindow_ = nullptr;
    return made;
}

CView* CExpressView::MakeFromBlock(const CBlock& block)
{
    const std::uint64_t size = block.GetSize();
    // One byte more than the block, already zero, ends the text, as the block itself need not be
    // terminated. An empty block becomes empty text.
    std::vector<char> text(static_cast<std::size_t>(size) + 1, 0);
    if (size)
        std::memcpy(text.data(), block.GetData(), static_cast<std::size_t>(size));
    return Make(text.data());
}

CView* CExpressView::MakeFromOptionalBlock(bool found, const CBlock& block)
{
    return found ? MakeFromBlock(block) : nullptr;
}

CView* CExpressView::MakeFromResourceID(short id)
{
    CMemoryBlock block;
    const bool found = CResourcePort(GetModuleResourcePort(), false).GetByID(block, kLayoutResourceType, id, true);
    return MakeFromOptionalBlock(found, block);
}

CView* CExpressView::MakeFromResourceName(const char* name)
{
    CMemoryBlock block;
    const bool found =
        name && CResourcePort(GetModuleResourcePort(), false).GetByName(block, kLayoutResourceType, name, true);
    return MakeFromOptionalBlock(found, block);
}

// Shared by the four window makers. The evaluation comes as a function because it must run after
// the targets are set; calling Make while building the arguments would run it too early.
CWindow* CExpressView::MakeWindowFrom(const std::function<CView*()>& evaluate, CExecutable* owner)
{
    ClearTargets();
    executable_ = owner ? owner : CProcess::Get();
    CView* root = nullptr;
    try {
        root = evaluate();
    } catch (...) {
        ClearTargets();
        throw;
    }
    ClearTargets();
    CWindow* window = dynamic_cast<CWindow*>(root);
    if (!window) {
        // A root that is no window, or none at all, gives null; deleting a null root does nothing.
        delete root;
        return nullptr;
    }
    // State and initialization wait until the whole definition has been evaluated, so they see the
    // complete tree.
    window->ApplyWindowState();
    window->InitializeHierarchy();
    return window;
}

CWindow* CExpressView::MakeWindow(const char* text, CExecutable* owner)
{
    return MakeWindowFrom([&] { return Make(text); }, owner);
}
CWindow* CExpressView::MakeWindowFromBlock(const CBlock& block, CExecutable* owner)
{
    return MakeWindowFrom([&] { return MakeFromBlock(block); }, owner);
}
CWindow* CExpressView::MakeWindowFromResourceID(short id, CExecutable* owner)
{
    return MakeWindowFrom([&] { return MakeFromResourceID(id); }, owner);
}
CWindow* CExpressView::MakeWindowFromResourceName(const char* name, CExecutable* owner)
{
    return MakeWindowFrom([&] { return MakeFromResourceName(name); }, owner);
}

// Fills a window the caller already has. DoCalculate adopts it when the definition reaches a
// window class, and only then do window_ and context_ point to it.
void CExpressView::BuildWindowFrom(const std::function<CView*()>& evaluate, CWindow& window)
{
    ClearTargets();
    executable_ = window.GetOwner();
    givenWindow_ = &window;
    CView* root = nullptr;
    try {
        root = evaluate();
    } catch (...) {
        ClearTargets();
        throw;
    }
    ClearTargets();
    // Only a root that is this very window counts as success. Otherwise the root is deleted, and
    // the window is neither given its state nor initialized here.
    if (root == static_cast<CView*>(&window)) {
        window.ApplyWindowState();
        window.InitializeHierarchy();
    } else {
        delete root;
    }
}

void CExpressView::BuildWindow(const char* text, CWindow& window)
{
    BuildWindowFrom([&] { return Make(text); }, window);
}
void CExpressView::BuildWindowFromBlock(const CBlock& block, CWindow& window)
{
    BuildWindowFrom([&] { return MakeFromBlock(block); }, window);
}
void CExpressView::BuildWindowFromResourceID(short id, CWindow& window)
{
    BuildWindowFrom([&] { return MakeFromResourceID(id); }, window);
}
void CExpressView::BuildWindowFromResourceName(const char* name, CWindow& window)
{
    BuildWindowFrom([&] { return MakeFromResourceName(name); }, window);
}

// Makes a window, runs it and deletes it, whether Run returns or throws, so the caller never holds
// it. With no window made, nothing runs.
void CExpressView::RunWindowFrom(const std::function<CView*()>& evaluate, CExecutable* owner)
{
    CWindow* window = MakeWindowFrom(evaluate, owner);
    if (!window)
        return;
    try {
        // The qualified name calls CExecutable's own Run, passing over any override.
        window->CExecutable::Run();
    } catch (...) {
        delete window;
        throw;
    }
    delete window;
}

void CExpressView::RunWindow(const char* text, CExecutable* owner)
{
    RunWindowFrom([&] { return Make(text); }, owner);
}
void CExpressView::RunWindowFromBlock(const CBlock& block, CExecutable* owner)
{
    RunWindowFrom([&] { return MakeFromBlock(block); }, owner);
}
void CExpressView::RunWindowFromResourceID(short id, CExecutable* owner)
{
    RunWindowFrom([&] { return MakeFromResourceID(id); }, owner);
}
void CExpressView::RunWindowFromResourceName(const char* name, CExecutable* owner)
{
    RunWindowFrom([&] { return MakeFromResourceName(name); }, owner);
}

// Adds a pane under parent. Since window and context come from the parent, a window class in the
// definition is neither built nor finished: DoCalculate passes over it and DoCreate returns null
// for it.
CPane* CExpressView::MakePaneFrom(const std::function<CView*()>& evaluate, CView& parent, void* userData)
{
    ClearTargets();
    parentView_ = &parent;
    context_ = parent.GetContext();
    window_ = parent.GetWindow();
    userData_ = userData;
    CView* root = nullptr;
    try {
        root = evaluate();
    } catch (...) {
        ClearTargets();
        throw;
    }
    ClearTargets();
    CPane* pane = dynamic_cast<CPane*>(root);
    if (!pane) {
        delete root;
        return nullptr;
    }
    // Follows the parent: under a parent not yet initialized, the pane is left uninitialized too.
    if (parent.IsInitialized())
        pane->InitializeHierarchy();
    return pane;
}

CPane* CExpressView::MakePane(const char* text, CView& parent, void* userData)
{
    return MakePaneFrom([&] { return Make(text); }, parent, userData);
}
CPane* CExpressView::MakePaneFromBlock(const CBlock& block, CView& parent, void* userData)
{
    return MakePaneFrom([&] { return MakeFromBlock(block); }, parent, userData);
}
CPane* CExpressView::MakePaneFromResourceID(short id, CView& parent, void* userData)
{
    return MakePaneFrom([&] { return MakeFromResourceID(id); }, parent, userData);
}
CPane* CExpressView::MakePaneFromResourceName(const char* name, CView& parent, void* userData)
{
    return MakePaneFrom([&] { return MakeFromResourceName(name); }, parent, userData);
}

// Finds the width and height a definition asks for, without making a view. Setting measureResult_
// puts the generator into measuring mode. Exceptions stop here: the answer is then whatever was
// recorded before, or (0, 0).
CPointL CExpressView::MeasurePaneFrom(const std::function<CView*()>& evaluate, CContext& context, void* userData)
{
    CPointL result(0, 0);
    ClearTargets();
    window_ = context.GetContextWindow();
    context_ = &context;
    userData_ = userData;
    measureResult_ = &result;
    try {
        // Nothing is created while measuring; a root would be a fault of a builder.
        delete evaluate();
    } catch (...) {}
    ClearTargets();
    return result;
}

CPointL CExpressView::MeasurePane(const char* text, CContext& context, void* userData)
{
    return MeasurePaneFrom([&] { return Make(text); }, context, userData);
}
CPointL CExpressView::MeasurePaneFromBlock(const CBlock& block, CContext& context, void* userData)
{
    return MeasurePaneFrom([&] { return MakeFromBlock(block); }, context, userData);
}
CPointL CExpressView::MeasurePaneFromResourceID(short id, CContext& context, void* userData)
{
    return MeasurePaneFrom([&] { return MakeFromResourceID(id); }, context, userData);
}
CPointL CExpressView::MeasurePaneFromResourceName(const char* name, CContext& context, void* userData)
{
    return MeasurePaneFrom([&] { return MakeFromResourceName(name); }, context, userData);
}

// Builder steps

void CExpressView::DoCalculate(const char* className)
{
    // Window classes come to life here and not in DoCreate, so that panes calculated after them
    // have a context to measure with. A pane reached while there is no context is not measured.
    CViewBuilderBase* builder = CViewBuilderBase::GetBuilder(className);
    if (!builder)
        return;
    if (auto* windowBuilder = dynamic_cast<CWindowBuilderBase*>(builder)) {
        // Measuring uses the given context alone, and once there is a window, further window
        // classes are passed over.
        if (measureResult_ || window_)
            return;
        if (givenWindow_) {
            // Calculate runs before BuildWindow, and window_ is set only afterwards, so a throw
            // from either leaves window_ null.
            windowBuilder->Calculate(*this);
            givenWindow_->BuildWindow();
            window_ = givenWindow_;
            context_ = givenWindow_;
        } else if (!context_) {
            windowBuilder->Calculate(*this);
            CWindow* window = windowBuilder->Build(executable_, *this);
            if (!window)
                return;
            try {
                window->BuildWindow();
            } catch (...) {
                // madeWindow_ is not set yet, so Make's cleanup would miss this window; it has to
                // be deleted here.
                delete window;
                window_ = nullptr;
                context_ = nullptr;
                throw;
            }
            window_ = window;
            context_ = window;
            madeWindow_ = window;
        }
        return;
    }
    if (auto* pane = dynamic_cast<CPaneBuilderBase*>(builder)) {
        if (context_)
            pane->Measure(*context_, *this);
    }
}

CView* CExpressView::DoCreate(const char* className, CView* parent)
{
    // If the class has no builder, both casts below give null and so does the method.
    CViewBuilderBase* builder = CViewBuilderBase::GetBuilder(className);
    if (auto* windowBuilder = dynamic_cast<CWindowBuilderBase*>(builder)) {
        // Only a window this evaluation made or adopted; never a pane's window.
        if (!window_ || (window_ != givenWindow_ && window_ != madeWindow_))
            return nullptr;
        // The window already exists from the calculating step, so it is completed rather than
        // built.
        windowBuilder->Finish(*window_, *this);
        return window_;
    }
    if (auto* pane = dynamic_cast<CPaneBuilderBase*>(builder)) {
        // Views without a parent token go under the caller's view; a window run has none, so null
        // is returned for them.
        CView* under = parent ? parent : parentView_;
        if (under)
            return pane->Build(*under, *this);
    }
    return nullptr;
}

void CExpressView::DoRecordMeasure()
{
    if (measureResult_)
        *measureResult_ = CPointL(metrics_.width, metrics_.height);
}

// Readers of the current view

namespace {

// Set while the generator is in Calculate or Create; outside them, or with no evaluation running,
// the readers find nothing.
const CExpressionScope* SourceOf(const CLumoGenerator* g)
{
    return g ? g->GetSourceScope() : nullptr;
}
const CExpressionScope* RootOf(const CLumoGenerator* g)
{
    return g ? g->GetRootScope() : nullptr;
}
// Set during Calculate only, which limits the Set methods to that step.
CExpressionScope* DestinationOf(const CLumoGenerator* g)
{
    return g ? g->GetDestinationScope() : nullptr;
}
CExpressionScope* MutableRootOf(const CLumoGenerator* g)
{
    return g ? g->GetRootScope() : nullptr;
}

template <typename Flags>
bool FindFlags(const CExpressionScope* scope, const char* name, Flags& out)
{
    unsigned int value;
    if (!FindUnsigned(scope, name, value))
        return false;
    // Keeps the low bits that fit the flag type: 0x1FF read as 8-bit flags gives 0xFF.
    out = Flags(static_cast<decltype(out.Value())>(value));
    return true;
}

} // namespace

bool CExpressView::Find_bool(const char* name, bool& out) const
{
    return FindBool(SourceOf(generator_), name, out);
}
bool CExpressView::Find_num32(const char* name, int& out) const
{
    return FindInt(SourceOf(generator_), name, out);
}
bool CExpressView::Find_unum32(const char* name, unsigned int& out) const
{
    return FindUnsigned(SourceOf(generator_), name, out);
}
bool CExpressView::Find_CFlags8(const char* name, CFlags<unsigned char>& out) const
{
    return FindFlags(SourceOf(generator_), name, out);
}
bool CExpressView::Find_CFlags16(const char* name, CFlags<unsigned short>& out) const
{
    return FindFlags(SourceOf(generator_), name, out);
}
bool CExpressView::Find_CFlags32(const char* name, CFlags<unsigned int>& out) const
{
    return FindFlags(SourceOf(generator_), name, out);
}
bool CExpressView::Find_floatT(const char* name, double& out) const
{
    return FindDouble(SourceOf(generator_), name, out);
}
bool CExpressView::Find_CNumber(const char* name, CNumber& out) const
{
    // Read into a local so that out stays untouched when the value is missing or not finite.
    double value;
    if (!FindDouble(SourceOf(generator_), name, value))
        return false;
    out = value;
    return true;
}
bool CExpressView::Find_TObjID(const char* name, CObjID& out) const
{
    return FindID(SourceOf(generator_), name, out);
}
bool CExpressView::Find_TItemID(const char* name, CItemID& out) const
{
    return FindID(SourceOf(generator_), name, out);
}
bool CExpressView::Find_TMenuID(const char* name, CMenuID& out) const
{
    return FindID(SourceOf(generator_), name, out);
}
bool CExpressView::Find_CString(const char* name, CString& out) const
{
    return FindText(SourceOf(generator_), name, out);
}
bool CExpressView::Find_CIcon(const char* name, CIcon& out) const
{
    return FindIcon(SourceOf(generator_), name, out);
}
bool CExpressView::Find_CIconSet(const char* name, CIconSet& out) const
{
    return FindIconSet(SourceOf(generator_), name, out);
}

bool CExpressView::Get_bool(const char* name, bool d) const
{
    // d doubles as the result: it changes only if the variable is found, so the default needs no
    // separate branch. The other Get methods with a default by value work the same way.
    Find_bool(name, d);
    return d;
}
int CExpressView::Get_num32(const char* name, int d) const
{
    Find_num32(name, d);
    return d;
}
unsigned int CExpressView::Get_unum32(const char* name, unsigned int d) const
{
    Find_unum32(name, d);
    return d;
}
double CExpressView::Get_floatT(const char* name, double d) const
{
    Find_floatT(name, d);
    return d;
}
CObjID CExpressView::Get_TObjID(const char* name, CObjID d) const
{
    Find_TObjID(name, d);
    return d;
}
CItemID CExpressView::Get_TItemID(const char* name, CItemID d) const
{
    Find_TItemID(name, d);
    return d;
}
CMenuID CExpressView::Get_TMenuID(const char* name, CMenuID d) const
{
    Find_TMenuID(name, d);
    return d;
}
CFlags<unsigned char> CExpressView::Get_CFlags8(const char* name, CFlags<unsigned char> d) const
{
    Find_CFlags8(name, d);
    return d;
}
CFlags<unsigned short> CExpressView::Get_CFlags16(const char* name, CFlags<unsigned short> d) const
{
    Find_CFlags16(name, d);
    return d;
}
CFlags<unsigned int> CExpressView::Get_CFlags32(const char* name, CFlags<unsigned int> d) const
{
    Find_CFlags32(name, d);
    return d;
}
CNumber CExpressView::Get_CNumber(const char* name, CNumber d) const
{
    Find_CNumber(name, d);
    return d;
}
CString CExpressView::Get_CString(const char* name) const
{
    return Get_CString(name, CString());
}
CString CExpressView::Get_CString(const char* name, const CString& d) const
{
    CString value;
    // A separate value is needed because d is a const reference. A variable found without text
    // gives an empty string, not d.
    return Find_CString(name, value) ? value : d;
}
CIcon CExpressView::Get_CIcon(const char* name) const
{
    CIcon icon;
    Find_CIcon(name, icon);
    return icon;
}
CIconSet CExpressView::Get_CIconSet(const char* name) const
{
    CIconSet set;
    Find_CIconSet(name, set);
    return set;
}

void CExpressView::Set_bool(const char* name, bool value) const
{
    // Const because it changes the destination scope and not this object. true is stored as 1,
    // which FindBool reads as nonzero.
    SetInt(DestinationOf(generator_), name, value);
}
void CExpressView::Set_num32(const char* name, int value) const
{
    SetInt(DestinationOf(generator_), name, value);
}
void CExpressView::Set_unum32(const char* name, unsigned int value) const
{
    SetInt(DestinationOf(generator_), name, long(value));
}
void CExpressView::Set_TObjID(const char* name, CObjID value) const
{
    SetInt(DestinationOf(generator_), name, long(value.GetValue()));
}
void CExpressView::Set_CFlags8(const char* name, CFlags<unsigned char> value) const
{
    SetInt(DestinationOf(generator_), name, long(value.Value()));
}
void CExpressView::Set_CFlags16(const char* name, CFlags<unsigned short> value) const
{
    SetInt(DestinationOf(generator_), name, long(value.Value()));
}
void CExpressView::Set_CFlags32(const char* name, CFlags<unsigned int> value) const
{
    SetInt(DestinationOf(generator_), name, long(value.Value()));
}

bool CExpressView::FindGlobal_bool(const char* name, bool& out) const
{
    // Globals live in the root scope and can be read throughout an evaluation, in either step.
    // They end with that scope, so nothing carries over to the next Make.
    return FindBool(RootOf(generator_), name, out);
}
bool CExpressView::FindGlobal_num32(const char* name, int& out) const
{
    return FindInt(RootOf(generator_), name, out);
}
bool CExpressView::FindGlobal_unum32(const char* name, unsigned int& out) const
{
    return FindUnsigned(RootOf(generator_), name, out);
}
bool CExpressView::FindGlobal_floatT(const char* name, double& out) const
{
    return FindDouble(RootOf(generator_), name, out);
}
bool CExpressView::FindGlobal_CNumber(const char* name, CNumber& out) const
{
    double value;
    if (!FindDouble(RootOf(generator_), name, value))
        return false;
    out = value;
    return true;
}
bool CExpressView::FindGlobal_TObjID(const char* name, CObjID& out) const
{
    return FindID(RootOf(generator_), name, out);
}
bool CExpressView::FindGlobal_CString(const char* name, CString& out) const
{
    return FindText(RootOf(generator_), name, out);
}
bool CExpressView::FindGlobal_CIcon(const char* name, CIcon& out) const
{
    return FindIcon(RootOf(generator_), name, out);
}
bool CExpressView::FindGlobal_CIconSet(const char* name, CIconSet& out) const
{
    return FindIconSet(RootOf(generator_), name, out);
}
bool CExpressView::GetGlobal_bool(const char* name, bool d) const
{
    FindGlobal_bool(name, d);
    return d;
}
int CExpressView::GetGlobal_num32(const char* name, int d) const
{
    FindGlobal_num32(name, d);
    return d;
}
unsigned int CExpressView::GetGlobal_unum32(const char* name, unsigned int d) const
{
    FindGlobal_unum32(name, d);
    return d;
}
double CExpressView::GetGlobal_floatT(const char* name, double d) const
{
    FindGlobal_floatT(name, d);
    return d;
}
CNumber CExpressView::GetGlobal_CNumber(const char* name, CNumber d) const
{
    FindGlobal_CNumber(name, d);
    return d;
}
CObjID CExpressView::GetGlobal_TObjID(const char* name, CObjID d) const
{
    FindGlobal_TObjID(name, d);
    return d;
}
CString CExpressView::GetGlobal_CString(const char* name) const
{
    CString value;
    FindGlobal_CString(name, value);
    return value;
}
CIcon CExpressView::GetGlobal_CIcon(const char* name) const
{
    CIcon icon;
    FindGlobal_CIcon(name, icon);
    return icon;
}
CIconSet CExpressView::GetGlobal_CIconSet(const char* name) const
{
    CIconSet set;
    FindGlobal_CIconSet(name, set);
    return set;
}
void CExpressView::SetGlobal_bool(const char* name, bool value) const
{
    // Unlike Set_bool this also takes effect during Create, since the root scope stays set for the
    // whole evaluation.
    SetInt(MutableRootOf(generator_), name, value);
}
void CExpressView::SetGlobal_num32(const char* name, int value) const
{
    SetInt(MutableRootOf(generator_), name, value);
}
void CExpressView::SetGlobal_unum32(const char* name, unsigned int value) const
{
    SetInt(MutableRootOf(generator_), name, long(value));
}
void CExpressView::SetGlobal_TObjID(const char* name, CObjID value) const
{
    SetInt(MutableRootOf(generator_), name, long(value.GetValue()));
}
void CExpressView::SetGlobal_CFlags8(const char* name, CFlags<unsigned char> value) const
{
    SetInt(MutableRootOf(generator_), name, long(value.Value()));
}
void CExpressView::SetGlobal_CFlags16(const char* name, CFlags<unsigned short> value) const
{
    SetInt(MutableRootOf(generator_), name, long(value.Value()));
}
void CExpressView::SetGlobal_CFlags32(const char* name, CFlags<unsigned int> value) const
{
    SetInt(MutableRootOf(generator_), name, long(value.Value()));
}

} // namespace Kalvex
