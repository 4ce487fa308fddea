// The test filter as a bundle. TEST_FILTER_<HOOK> (PARAMETERS, PREPARE, START,
// FINISH, ABOUT) makes that hook answer "true" (the default) or "false", or throw a host
// error ("host:CODE"), a standard exception ("std") or a C string ("cstring").
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "plugin/host/CMarrowickError.h"
#include "plugin/host/CMarrowickFilter.h"

namespace {

bool Answer(const char* hook)
{
    const std::string name = std::string("TEST_FILTER_") + hook;
    const char* value = std::getenv(name.c_str());
    const std::string v = value ? value : "true";
    if (v == "false")
        return false;
    if (v.compare(0, 5, "host:") == 0)
        throw Kalvex::CMarrowickError(static_cast<short>(std::atoi(v.c_str() + 5)));
    if (v == "std")
        throw std::runtime_error("a standard failure");
    if (v == "cstring")
        throw "a C string";
    return true;
}

class BundleFilter : public Kalvex::CMarrowickFilter {
public:
    BundleFilter() : CMarrowickFilter(0u, 0u) {}
    bool DoParameters() override { return Answer("PARAMETERS"); }
    bool DoPrepare() override { return Answer("PREPARE"); }
    bool DoStart() override { return Answer("START"); }
    void DoFinish() override { Answer("FINISH"); }
    void DoAboutBox() override { Answer("ABOUT"); }
};

} // namespace

Kalvex::CMarrowickFilter* Kalvex::CMarrowickFilter::Create(int)
{
    return new BundleFilter();
}
