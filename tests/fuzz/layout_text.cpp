// Any bytes read as a view definition through a generator that records what it is
// asked: a definition either builds or fails with a logic error, and frees all it made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/layout/CExpressViewScope.h"
#include "framework/layout/RecordingGenerator.h"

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
    return 0;
}
