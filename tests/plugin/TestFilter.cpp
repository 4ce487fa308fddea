/*
 * Implements the scripted filter that stands in for a real one in the plug-in tests. A test sets
 * answers in the one shared Script; the overridden hooks pass them to Run, which counts the call
 * and returns or throws. The memory overrides note what they see and then use the base class or a
 * split of their own. The factory at the end lets the plug-in's entry make this filter too.
 */
#include "TestFilter.h"

#include <stdexcept>

#include "framework/foundation/CError.h"
#include "framework/foundation/KalvexMath.h"
#include "plugin/host/CMarrowickError.h"

namespace PluginTest {

Script& TheScript()
{
    static Script script;
    return script;
}

Kalvex::CServiceT<Sentinel>& SentinelHolder()
{
    static Kalvex::CServiceT<Sentinel> holder;
    return holder;
}

// Counts before it answers, so a hook that throws is counted as well. Callers that return nothing
// drop the boolean but still let the exceptions through.
bool Run(Hook& hook)
{
    ++hook.calls;
    switch (hook.answer) {
    case Answer::kTrue:
    case Answer::kBase:
        return true;
    case Answer::kFalse:
        return false;
    case Answer::kHostError:
        throw Kalvex::CMarrowickError(hook.code);
    case Answer::kFrameworkError:
        throw Kalvex::CError("$$$/Test/Failure=A framework failure.");
    case Answer::kStdException:
        throw std::runtime_error("a standard failure");
    case Answer::kCString:
        // Thrown as a plain pointer, which a handler for std::exception does not catch.
        throw "a C string";
    }
    return true;
}

TestFilter::TestFilter() : CMarrowickFilter(0u, 0u)
{
    ++TheScript().made;
}

TestFilter::~TestFilter()
{
    Script& s = TheScript();
    ++s.deleted;
    // Copied while the base part still exists; afterwards the script is the only place to read the
    // flags.
    s.lastFilterFlags = GetFilterFlags().Value();
    s.lastPluginFlags = GetPluginFlags().Value();
}

bool TestFilter::DoParameters()
{
    return PluginTest::Run(TheScript().parameters);
}

bool TestFilter::DoPrepareMemory()
{
    Hook& hook = TheScript().prepareMemory;
    // The base version runs only for kBase, and the call is counted by hand because Run is passed
    // by.
    if (hook.answer == Answer::kBase) {
        ++hook.calls;
        return CMarrowickFilter::DoPrepareMemory();
    }
    return PluginTest::Run(hook);
}

bool TestFilter::DoPrepare()
{
    return PluginTest::Run(TheScript().prepare);
}
bool TestFilter::DoStart()
{
    return PluginTest::Run(TheScript().start);
}
bool TestFilter::DoContinue()
{
    return PluginTest::Run(TheScript().doContinue);
}
void TestFilter::DoFinish()
{
    PluginTest::Run(TheScript().finish);
}
void TestFilter::DoAboutBox()
{
    PluginTest::Run(TheScript().aboutBox);
}

Kalvex::CMenuBar* TestFilter::MakeMainMenuBar()
{
    Hook& hook = TheScript().menuBar;
    PluginTest::Run(hook);
    return CMarrowickFilter::MakeMainMenuBar();
}

void TestFilter::ConfigureVirtualHeap()
{
    Script& s = TheScript();
    ++s.heapSetUps;
    // The record is noted before the base call, which can change both fields.
    if (FilterRecord* r = GetFilterRecord()) {
        s.seenMaxSpace = r->maxSpace;
        s.seenBufferSpace = r->bufferSpace;
    }
    CMarrowickFilter::ConfigureVirtualHeap();
}

bool TestFilter::ConfigureMemory(unsigned int total, unsigned int& buffer, unsigned int& plugin)
{
    if (TheScript().refuseSplit)
        return false;
    if (!TheScript().shellSplit)
        return CMarrowickFilter::ConfigureMemory(total, buffer, plugin);
    buffer = static_cast<unsigned int>(Kalvex::RoundF(double(total) * 0.5));
    // The share is fixed whatever the total is. For a total of 1000 this gives a buffer of 500 and
    // a plug-in share of 1048576, which the caller then limits to 500.
    plugin = 1048576;
    return true;
}

} // namespace PluginTest

Kalvex::CMarrowickFilter* Kalvex::CMarrowickFilter::Create(int)
{
    // If both flags are set, the null answer wins over the exception.
    if (PluginTest::TheScript().factoryAnswersNull)
        return nullptr;
    if (PluginTest::TheScript().factoryThrows)
        throw std::runtime_error("the factory failed");
    return new PluginTest::TestFilter();
}
