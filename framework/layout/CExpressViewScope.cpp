/*
 * Parses a layout description by recursive descent and runs its assignments and procedure calls as
 * it meets them. Each view declaration becomes a proxy, and nested blocks hang their proxies on
 * the enclosing one; MakeView is called on the single root once the whole text has been accepted.
 * The parsing methods take a cursor, and the view definition, list and class declaration move it
 * only on success. Text that nothing accepts therefore stays in front of the cursor, where
 * EvaluateViewDefinition finds it and throws.
 */
#include "framework/layout/CExpressViewScope.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Kalvex {

namespace {

const char* SkipWhite(const char* p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;
    return p;
}

// An explicit generator wins; otherwise it is taken from the parent, which must then be a view
// scope. A null parent fails the cast as well, so a root scope without a generator throws during
// construction.
CGenerator* GeneratorFor(const CExpressionScope* parent, CGenerator* generator)
{
    if (generator)
        return generator;
    const auto* viewParent = dynamic_cast<const CExpressViewScope*>(parent);
    if (!viewParent)
        throw std::logic_error("Warning! (viewParentScope)");
    if (!viewParent->GetGenerator())
        throw std::logic_error("Warning! (fGenerator)");
    return viewParent->GetGenerator();
}

} // namespace

CExpressViewScope::CExpressViewScope(const CExpressionScope* parent, CGenerator* generator,
                                     CClientFunctions* clientFunctions, CParseObserver* observer)
    : CExpressionScope(parent, clientFunctions, nullptr, observer), generator_(GeneratorFor(parent, generator))
{}

// Construction and initialisation are separate steps, and the unique_ptr frees the scope if the
// second one throws. The caller owns the result.
CExpressViewScope* CExpressViewScope::Make(const CExpressionScope* parent, CGenerator* generator,
                                           CClientFunctions* clientFunctions, CParseObserver* observer, long predefine)
{
    std::unique_ptr<CExpressViewScope> scope(new CExpressViewScope(parent, generator, clientFunctions, observer));
    scope->IExpressViewScope(predefine != 0);
    return scope.release();
}

void CExpressViewScope::IExpressViewScope(bool predefine)
{
    IExpressionScope();
    SetBooleanMode(true);
    SetAllowIn(true);
    if (!predefine)
        return;
    // Names for different axes share numbers: align_left and align_top are both 4 (near),
    // align_right and align_bottom both 5 (far).
    static const struct {
        const char* name;
        int value;
    } kNames[] = {{"true", 1},         {"false", 0},        {"align_fill", 1},         {"align_left", 4},
                  {"align_right", 5},  {"align_center", 2}, {"align_proportional", 3}, {"align_top", 4},
                  {"align_bottom", 5}, {"frame_none", 0},   {"frame_bevel", 1},        {"frame_rectangle", 2},
                  {"place_column", 0}, {"place_row", 1},    {"place_offscreen", 2}};
    for (const auto& n : kNames)
        SetVariable(n.name, n.value);
}

private_token* CExpressViewScope::EvaluateViewDefinition(const char* text)
{
    static const char kNothing[] = "";
    const char* start = text ? text : kNothing;
    const char* p = start;
    static const AViewProxy kNoParent;
    AViewProxyList roots;
    IsViewStatementSequence(&p, &roots, kNoParent);
    p = SkipWhite(p);
    if (*p)
        throw std::logic_error("Warning! (*definition == 0)");
    // Exactly one root is required. Null or empty text gives none and "A(); B();" would give two,
    // so both throw, while assignments beside the root don't count.
    if (roots.size() != 1)
        throw std::logic_error("Warning! (viewProxyList->size() == 1)");
    CallObserverForUnit(kUnit_ViewDefinitionText, start, p);
    return KalvexCViewProxy::MakeView(generator_, *roots.front());
}

// Succeeds even with no statements; the first one not recognised ends the loop, and the caller
// checks what follows, a closing brace or the end of the text.
bool CExpressViewScope::IsViewStatementSequence(const char** cursor, AViewProxyList* out, const AViewProxy& parent)
{
    const char* start = *cursor;
    AViewProxyList made;
    for (;;) {
        AViewProxy proxy;
        if (!IsViewStatement(cursor, &proxy, parent))
            break;
        // Calls and assignments succeed with an empty proxy and add nothing to the list.
        if (proxy)
            made.push_back(std::move(proxy));
    }
    *out = std::move(made);
    CallObserverForUnit(kUnit_ViewStatementSequence, start, *cursor);
    return true;
}

bool CExpressViewScope::IsViewStatement(const char** cursor, AViewProxy* out, const AViewProxy& parent)
{
    const char* start = *cursor;
    // A name followed by "(" can begin a call or a view, so a view is tried only after the call
    // and the assignment are declined.
    if (IsProcedureCall(cursor) || IsAssignment(cursor))
        return true;
    if (!IsViewDefinition(cursor, out, parent))
        return false;
    CallObserverForUnit(kUnit_ViewStatement, start, *cursor);
    return true;
}

bool CExpressViewScope::IsViewDefinition(const char** cursor, AViewProxy* out, const AViewProxy& parent)
{
    const char* start = *cursor;
    const char* p = start;
    AViewProxy proxy;
    if (!IsViewClassDecl(&p, &proxy, parent))
        return false;
    // A view ends in ";" or has a braced block. Its proxy already exists here, so the children can
    // read its alignment and offscreen state while they are parsed.
    if (!MatchString(&p, ";")) {
        AViewProxyList children;
        if (!IsViewStatementList(&p, &children, proxy))
            return false;
        proxy->Children().splice(proxy->Children().end(), children);
    }
    *out = std::move(proxy);
    *cursor = p;
    CallObserverForUnit(kUnit_ViewDefinition, start, p);
    return true;
}

bool CExpressViewScope::IsViewStatementList(const char** cursor, AViewProxyList* out, const AViewProxy& parent)
{
    const char* start = *cursor;
    const char* p = start;
    if (!MatchString(&p, "{"))
        return false;
    NestingGuard guard(*this);
    // The block is parsed by a scope of its own whose parent is this one; it dies on return, while
    // the proxies made in it move to the caller.
    std::unique_ptr<CExpressViewScope> block(new CExpressViewScope(this, generator_, nullptr, GetObserver()));
    block->IExpressViewScope(false);
    AViewProxyList made;
    block->IsViewStatementSequence(&p, &made, parent);
    if (!MatchString(&p, "}"))
        return false;
    *out = std::move(made);
    *cursor = p;
    CallObserverForUnit(kUnit_ViewStatementList, start, p);
    return true;
}

bool CExpressViewScope::IsViewClassDecl(const char** cursor, AViewProxy* out, const AViewProxy& parent)
{
    const char* start = *cursor;
    const char* p = start;
    const char* name;
    unsigned long length;
    if (!IsIdent(&p, &name, &length) || !MatchString(&p, "("))
        return false;
    std::unique_ptr<CExpressionScope> parameters(CExpressionScope::Make(this, nullptr, nullptr, GetObserver()));
    parameters->IsNamedParameterList(&p);
    if (!MatchString(&p, ")"))
        return false;
    const std::string className(name, length);
    KalvexCViewProxy* parentProxy = parent.get();
    const int horizontal = parentProxy ? parentProxy->GetChildHorizontal() : 0;
    const int vertical = parentProxy ? parentProxy->GetChildVertical() : 0;
    // Offscreen passes down: under a parent with placement 2 a child is offscreen whatever its own
    // placement says. A missing placement counts as 0, a column.
    const bool offscreen = (parentProxy && parentProxy->IsOffscreen())
        || ScopeInt(parameters.get(), "placement", 0) == KalvexCViewProxy::kPlaceOffscreen;
    *out = KalvexCViewProxy::Make(generator_, className.c_str(), parameters.get(), parentProxy, horizontal, vertical,
                                  offscreen);
    *cursor = p;
    CallObserverForUnit(kUnit_ViewClassDecl, start, p);
    return true;
}

} // namespace Kalvex
