#pragma once
// The filter the shell's factory makes in these tests: each hook answers or throws what
// the script says, and what the object saw is kept in the script after it has died.
#include <cstdint>
#include <string>

#include "framework/foundation/CService.h"
#include "plugin/host/CMarrowickFilter.h"

namespace PluginTest {

enum class Answer { kTrue, kFalse, kHostError, kFrameworkError, kStdException, kCString, kBase };

struct Hook {
    Answer answer = Answer::kTrue;
    short code = 0;
    int calls = 0;
};

struct Script {
    Hook parameters, prepareMemory{Answer::kBase}, prepare, start, doContinue, finish, aboutBox, menuBar{Answer::kBase};
    bool factoryThrows = false;
    bool factoryAnswersNull = false;
    bool shellSplit = false; // the shell's memory split instead of the base's
    bool refuseSplit = false;
    int heapSetUps = 0;
    std::int32_t seenMaxSpace = 0, seenBufferSpace = 0; // the record when the heap is set up
    std::uint64_t physicalMemory = std::uint64_t(8) << 30;
    int made = 0;
    int deleted = 0;
    unsigned int lastFilterFlags = 0;
    unsigned int lastPluginFlags = 0;
};

// Reset by every fixture.
Script& TheScript();

class TestFilter : public Kalvex::CMarrowickFilter {
public:
    TestFilter();
    ~TestFilter() override;

    bool DoParameters() override;
    bool DoPrepareMemory() override;
    bool DoPrepare() override;
    bool DoStart() override;
    bool DoContinue() override;
    void DoFinish() override;
    void DoAboutBox() override;
    Kalvex::CMenuBar* MakeMainMenuBar() override;
    bool ConfigureMemory(unsigned int total, unsigned int& buffer, unsigned int& plugin) override;
    std::uint64_t PhysicalMemory() const override { return TheScript().physicalMemory; }
    void ConfigureVirtualHeap() override;

    using CMarrowickPlugin::MakeCurrent;
};

// Answers for a hook: true or false, or throws what the script says.
bool Run(Hook& hook);

// A framework service that lives until the framework is stopped.
struct Sentinel {};
Kalvex::CServiceT<Sentinel>& SentinelHolder();
inline void ArmSentinel()
{
    SentinelHolder().Get(true);
}
inline bool FrameworkStopped()
{
    return SentinelHolder().Get(false) == nullptr;
}

} // namespace PluginTest
