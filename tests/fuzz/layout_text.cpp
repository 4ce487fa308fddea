// Any bytes read as a view definition through a generator that records what it is
// asked: a definition either builds or fails with a logic error, and frees all it made.
// The same bytes then go through the framework's own builders, measured and built
// under a headless window and painted, so that every pane's reading of its layout
// values runs on what the fuzzer makes up.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/foundation/CException.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CExpressViewScope.h"
#include "framework/layout/LumoRegisterClasses.h"
#include "framework/layout/RecordingGenerator.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CView.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {

using namespace Kalvex;

// An open window's root over a headless native window and a surface of its own.
class Root : public CContext {
public:
    Root()
        : CContext(nullptr, CRectL(0, 0, 240, 160), CFlags<unsigned int>(kView_Target), kID_NULL),
          window_(std::make_unique<Native::Window>(Native::Rect{{40, 60}, {240.0, 160.0}}))
    {
        SetOSPort(Native::GraphicsContext::MakeSurface(240, 160, 1.0, true));
        SetSeen(true);
        SetCapable(true);
        Activate();
    }
    ~Root() override { DeleteAllChildren(); }
    Native::Window* GetOSWindow() const override { return window_.get(); }

private:
    std::unique_ptr<Native::Window> window_;
};

void BuildPanes(const char* text)
{
    static const bool ready = [] {
        Native::Application::UseHeadless();
        static CProcess process(false);
        CView::InitializeClass();
        LumoRegisterClasses();
        return true;
    }();
    (void)ready;
    Root root;
    try {
        CExpressView().MeasurePane(text, root);
    } catch (const std::logic_error&) {
    } catch (const CException&) {}
    try {
        CExpressView().MakePane(text, root);
        root.InvalidateContext(CRegion(0, 0, 240, 160));
        root.UpdateContext(CRegion(0, 0, 240, 160));
    } catch (const std::logic_error&) {
    } catch (const CException&) {}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Kalvex;
    if (size > 16384)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    RecordingGenerator generator;
    std::unique_ptr<CExpressViewScope> scope(
        CExpressViewScope::Make(nullptr, &generator, nullptr, nullptr, kUndefinedLong));
    try {
        scope->EvaluateViewDefinition(text.c_str());
    } catch (const std::logic_error&) {}
    // The same bytes as statements and as an expression of a plain scope.
    CExpressionScope plain(nullptr, nullptr, nullptr, nullptr);
    try {
        plain.EvaluateStatements(text.c_str());
    } catch (const std::logic_error&) {}
    try {
        plain.EvaluateExpression(text.c_str());
    } catch (const std::logic_error&) {}
    try {
        plain.IsValidBooleanExpression(text.c_str());
    } catch (const std::logic_error&) {}
    BuildPanes(text.c_str());
    return 0;
}
