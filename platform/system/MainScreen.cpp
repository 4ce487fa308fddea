/*
 * Calls the installed function at each request, so a changed height shows at the next call.
 */
#include "platform/system/MainScreen.h"

#include <utility>

namespace Native {
namespace {
std::function<double()>& Source()
{
    // Built at first use, so even code running during static initialization can install a source.
    static std::function<double()> source;
    return source;
}
} // namespace

double MainScreenHeight()
{
    auto& source = Source();
    return source ? source() : 0.0;
}

void SetMainScreenHeightSource(std::function<double()> source)
{
    Source() = std::move(source);
}

} // namespace Native
