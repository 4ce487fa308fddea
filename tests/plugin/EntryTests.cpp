/*
 * Drives the plug-in's entry point, selector by selector, and checks the result, the life of the
 * filter object, the framework's shutdown and the alerts shown. A shared script decides how the
 * filter's hooks and factory answer, and counts the calls, the objects made and the objects
 * deleted. A table covers single outcomes; the tests after it follow longer runs, such as one
 * object serving from Parameters to Finish. The script has to be set before the call it is meant
 * for, and the sentinel armed before the call whose shutdown is watched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "core/images/RowPool.h"
#include "framework/foundation/CProcessInterface.h"
#include "framework/pixels/CVirtualBlock.h"
#include "framework/ui/CProcess.h"
#include "plugin/host/CMarrowickError.h"

using namespace PluginTest;
using Kalvex::CMarrowickFilter;

namespace {

// The selectors run from 0 to 5; the table also tries 6 and -1, just outside them.
constexpr short kAbout = 0, kParameters = 1, kPrepare = 2, kStart = 3, kContinue = 4, kFinish = 5;

bool IsGenericAlert(const support::RecordingAlertUI::Alert& a)
{
    const std::string generic = "=The operation could not be completed.";
    // The message must be longer than the generic text and end with it, so a key has to stand
    // before the equals sign. The detail must be empty.
    return a.message.size() > generic.size()
        && a.message.compare(a.message.size() - generic.size(), generic.size(), generic) == 0 && a.detail.empty()
        && a.title == "$$$/Kalvex/Reporter/Title=Error";
}

struct EntryCase {
    const char* name;
    std::function<void(Script&)> setUp;
    std::vector<short> before; // selectors served first, each answering 0
    short selector;
    short result;
    bool kept; // an object lives after the call
    int made; // objects made over the whole case
    bool stopped; // the framework was stopped by the last call
    // Alerts shown over the whole case.
    std::size_t alerts;
};

// Lets the test library print a failing case by its name and not as raw bytes.
std::ostream& operator<<(std::ostream& os, const EntryCase& c)
{
    return os << c.name;
}

// A refusal gives 1 without an alert, and a host error gives its own code, also without one. A
// standard exception, a string or a framework error thrown by a hook gives 1 and one alert, while
// a throwing factory gives 1 and none. A failure in Parameters, Prepare or Start deletes the
// object and stops the framework; a failure in Continue leaves both as they are. Finish stops the
// framework even when no object was ever made.
const EntryCase kEntryCases[] = {
    {"SelectorSix", [](Script&) {}, {}, 6, 0, false, 0, false, 0},
    {"SelectorMinusOne", [](Script&) {}, {}, -1, 0, false, 0, false, 0},
    {"ContinueFirst", [](Script&) {}, {}, kContinue, 0, false, 0, false, 0},
    {"FinishWithoutObject", [](Script&) {}, {}, kFinish, 0, false, 0, true, 0},
    {"ParametersKeepTheObject", [](Script&) {}, {}, kParameters, 0, true, 1, false, 0},
    {"PrepareMemoryRefused",
     [](Script& s) { s.prepareMemory.answer = Answer::kFalse; },
     {},
     kPrepare,
     1,
     false,
     1,
     true,
     0},
    {"StartRefused", [](Script& s) { s.start.answer = Answer::kFalse; }, {kParameters}, kStart, 1, false, 1, true, 0},
    {"HostErrorInParameters",
     [](Script& s) {
         // The code must come back from the call unchanged, as the case's result.
         s.parameters.answer = Answer::kHostError;
         s.parameters.code = -30900;
     },
     {},
     kParameters,
     -30900,
     false,
     1,
     true,
     0},
    {"StdExceptionInStart",
     [](Script& s) { s.start.answer = Answer::kStdException; },
     {kParameters},
     kStart,
     1,
     false,
     1,
     true,
     1},
    {"CStringInPrepare", [](Script& s) { s.prepare.answer = Answer::kCString; }, {}, kPrepare, 1, false, 1, true, 1},
    {"FactoryAnswersNothing", [](Script& s) { s.factoryAnswersNull = true; }, {}, kParameters, 1, false, 0, true, 0},
    {"FactoryAnswersNothingForAbout", [](Script& s) { s.factoryAnswersNull = true; }, {}, kAbout, 1, false, 0, true, 0},
    {"FactoryThrowsInPrepare", [](Script& s) { s.factoryThrows = true; }, {}, kPrepare, 1, false, 0, true, 0},
    {"ContinueRefusedKeepsTheObject",
     [](Script& s) { s.doContinue.answer = Answer::kFalse; },
     {kParameters},
     kContinue,
     1,
     true,
     1,
     false,
     0},
    {"ContinueHostErrorKeepsTheObject",
     [](Script& s) {
         // The same kind of answer as in Parameters, but here the object outlives it.
         s.doContinue.answer = Answer::kHostError;
         s.doContinue.code = -128;
     },
     {kParameters},
     kContinue,
     -128,
     true,
     1,
     false,
     0},
    {"FinishDeletesTheObject", [](Script&) {}, {kParameters, kPrepare, kStart}, kFinish, 0, false, 1, true, 0},
    {"AboutOnItsOwnObject", [](Script&) {}, {}, kAbout, 0, false, 1, true, 0},
    {"AboutBoxThrows",
     [](Script& s) { s.aboutBox.answer = Answer::kFrameworkError; },
     {},
     kAbout,
     1,
     false,
     1,
     true,
     1},
};

class EntryTable : public PluginFixture, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryTable, ResultObjectFrameworkAndAlertsFollowTheSelector)
{
    const EntryCase& c = GetParam();
    // The script is in force for the earlier selectors too, so a case may only fail a hook that
    // those do not reach.
    c.setUp(TheScript());
    for (short s : c.before)
        ASSERT_EQ(Call(s), 0) << "selector " << s;
    // Armed after the earlier selectors, so that a stop is put down to the last call alone.
    ArmSentinel();
    EXPECT_EQ(Call(c.selector), c.result);
    EXPECT_EQ(CMarrowickFilter::Get() != nullptr, c.kept);
    EXPECT_EQ(TheScript().made, c.made);
    EXPECT_EQ(FrameworkStopped(), c.stopped);
    ASSERT_EQ(alerts.alerts.size(), c.alerts);
    // An alert shows either the generic text or the framework error's own message; nothing else
    // may reach the user.
    for (const auto& a : alerts.alerts) {
        EXPECT_TRUE(IsGenericAlert(a) || a.message == "$$$/Test/Failure=A framework failure.") << a.message;
    }
    // When no object is left, each one made must have been deleted, including the About object.
    if (!c.kept) {
        EXPECT_EQ(TheScript().deleted, TheScript().made);
    }
    if (c.stopped) {
        EXPECT_EQ(Kalvex::CVirtualBlock::GetAllocator(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Entry, EntryTable, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Entry = PluginFixture;

TEST_F(Entry, RefusedPrepareMemorySkipsPrepare)
{
    TheScript().prepareMemory.answer = Answer::kFalse;
    EXPECT_EQ(Call(kPrepare), 1);
    EXPECT_EQ(TheScript().prepareMemory.calls, 1);
    // The refusal ends the selector before the Prepare hook is reached.
    EXPECT_EQ(TheScript().prepare.calls, 0);
}

TEST_F(Entry, RefusedStartClearsTheParametersBit)
{
    TheScript().start.answer = Answer::kFalse;
    ASSERT_EQ(Call(kParameters), 0);
    EXPECT_TRUE(CMarrowickFilter::Get()->GetFilterFlags().IsSet(CMarrowickFilter::kParametersServed));
    EXPECT_EQ(Call(kStart), 1);
    // The refused Start has deleted the object, so the flags are read from what the script noted
    // and not from the filter.
    EXPECT_EQ(TheScript().lastFilterFlags & CMarrowickFilter::kParametersServed, 0u);
}

TEST_F(Entry, StandardExceptionAndCStringShowTheGenericTextNotTheirOwn)
{
    for (Answer answer : {Answer::kStdException, Answer::kCString}) {
        // Emptied for each round, so that the count of one holds for this answer alone.
        alerts.alerts.clear();
        TheScript().parameters.answer = answer;
        EXPECT_EQ(Call(kParameters), 1);
        ASSERT_EQ(alerts.alerts.size(), 1u);
        EXPECT_TRUE(IsGenericAlert(alerts.alerts[0])) << alerts.alerts[0].message;
        EXPECT_EQ(alerts.alerts[0].message.find("standard failure"), std::string::npos);
    }
}

TEST_F(Entry, OneObjectServesParametersPrepareStartAndFinish)
{
    ASSERT_EQ(Call(kParameters), 0);
    CMarrowickFilter* first = CMarrowickFilter::Get();
    ASSERT_EQ(Call(kPrepare), 0);
    ASSERT_EQ(Call(kStart), 0);
    // The same address shows that Prepare and Start took over the object Parameters made, and the
    // count of one made confirms it.
    EXPECT_EQ(CMarrowickFilter::Get(), first);
    EXPECT_EQ(first->GetSelector(), kStart);
    EXPECT_EQ(first->GetFilterRecord(), &Record());
    EXPECT_EQ(Call(kFinish), 0);
    EXPECT_EQ(TheScript().made, 1);
    EXPECT_EQ(TheScript().deleted, 1);
    EXPECT_EQ(CMarrowickFilter::Get(), nullptr);
    EXPECT_EQ(Kalvex::CMarrowickPlugin::Get(), nullptr);
}

TEST_F(Entry, NoRowPoolThreadOutlivesTheFrameworkAfterFinish)
{
    // Without helper threads the check for running ones below could not hold.
    if (Tavolin::RowPool::Helpers() == 0)
        GTEST_SKIP() << "one core: no pool threads";
    ASSERT_EQ(Call(kParameters), 0);
    ASSERT_EQ(Call(kPrepare), 0);
    ASSERT_EQ(Call(kStart), 0);
    // An image operation during the run starts the pool's threads.
    Tavolin::RowPool::ForEachRange(64, 1, [](int, int) {});
    EXPECT_GT(Tavolin::RowPool::RunningThreads(), 0);
    EXPECT_EQ(Call(kFinish), 0);
    EXPECT_EQ(Tavolin::RowPool::RunningThreads(), 0);
}

TEST_F(Entry, EntryFIWritesTheResultOverWhateverWasThere)
{
    for (short selector : {short(6), kContinue, kFinish}) {
        // 77 is none of the expected results, so finding it afterwards would mean the entry had
        // not written its answer.
        short result = 77;
        void* slot = nullptr;
        EntryFI(selector, &Record(), &slot, &result);
        EXPECT_EQ(result, 0) << selector;
    }
    TheScript().factoryThrows = true;
    short result = 77;
    void* slot = nullptr;
    EntryFI(kParameters, &Record(), &slot, &result);
    EXPECT_EQ(result, 1);
}

TEST_F(Entry, DispatchRecordsTheCallAndTheFlags)
{
    ASSERT_EQ(Call(kParameters), 0);
    CMarrowickFilter* f = CMarrowickFilter::Get();
    EXPECT_EQ(f->GetSelector(), kParameters);
    // The filter keeps the address of the host's own slot and not a copy of what is in it.
    EXPECT_EQ(f->GetDataSlot(), &Session().DataSlot());
    EXPECT_TRUE(f->GetPluginFlags().IsSet(Kalvex::CMarrowickPlugin::kServingFilter));
    EXPECT_TRUE(f->ShowDialog());
}

// A shell global standing for the shell's own filter pointer.
void* gShellFilter = nullptr;

TEST_F(Entry, AboutWhileAFilterLivesLeavesItAndTheFrameworkAlone)
{
    // Keepers are registered for the whole process, so the static flag stops a repeated run of
    // this test from adding a second one. The pair reads and writes the global, which lets About
    // put back what it found.
    static bool registered = false;
    if (!registered) {
        CMarrowickFilter::AddGlobalKeeper({[] { return gShellFilter; }, [](void* v) { gShellFilter = v; }});
        registered = true;
    }
    ASSERT_EQ(Call(kParameters), 0);
    CMarrowickFilter* live = CMarrowickFilter::Get();
    gShellFilter = live;
    ArmSentinel();
    // The about object takes the globals over while it lives, as a shell object would.
    TheScript().aboutBox.answer = Answer::kTrue;
    EXPECT_EQ(Call(kAbout), 0);
    // About makes an object of its own beside the live one and deletes it again, so two are made
    // and one is deleted.
    EXPECT_EQ(TheScript().made, 2);
    EXPECT_EQ(TheScript().deleted, 1);
    EXPECT_EQ(CMarrowickFilter::Get(), live);
    EXPECT_EQ(Kalvex::CMarrowickPlugin::Get(), live);
    EXPECT_EQ(Kalvex::CProcess::Get(), live);
    // The casts choose the matching base part of the object, whose address may differ from that of
    // the object itself.
    EXPECT_EQ(Kalvex::CProcessInterface::Get(), static_cast<Kalvex::CProcessInterface*>(live));
    EXPECT_EQ(Kalvex::CProcessAppearance::Get(), static_cast<Kalvex::CProcessAppearance*>(live));
    EXPECT_EQ(gShellFilter, live);
    EXPECT_FALSE(FrameworkStopped());
    EXPECT_TRUE(live->GetFilterFlags().IsSet(CMarrowickFilter::kParametersServed));

    // A failing about object changes nothing either.
    TheScript().factoryThrows = true;
    EXPECT_EQ(Call(kAbout), 1);
    EXPECT_EQ(CMarrowickFilter::Get(), live);
    EXPECT_EQ(Kalvex::CProcess::Get(), live);
    EXPECT_FALSE(FrameworkStopped());
    TheScript().factoryThrows = false;

    EXPECT_EQ(Call(kFinish), 0);
    // The first About object and the live filter; the failed About added none.
    EXPECT_EQ(TheScript().deleted, 2);
    EXPECT_TRUE(FrameworkStopped());
    // The filter is deleted by now and the keeper stays registered, so a later test would
    // otherwise read a dangling pointer through it.
    gShellFilter = nullptr;
}

TEST_F(Entry, AboutClearsTheParametersBitAndServesWithoutTheFilterBit)
{
    EXPECT_EQ(Call(kAbout), 0);
    EXPECT_EQ(TheScript().aboutBox.calls, 1);
    // The About object is gone after the call, so both sets of flags come from the script's notes.
    // No filter flag is set, and neither of the two serving bits is.
    EXPECT_EQ(TheScript().lastFilterFlags, 0u);
    EXPECT_EQ(TheScript().lastPluginFlags
                  & (Kalvex::CMarrowickPlugin::kServingAbout | Kalvex::CMarrowickPlugin::kServingFilter),
              0u);
    EXPECT_EQ(CMarrowickFilter::Get(), nullptr);
}

} // namespace
