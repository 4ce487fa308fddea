#pragma once
// A host session over a small document, the entry called through it, the reporter's
// alerts recorded and a fresh script for the test filter.
#include <gtest/gtest.h>

#include <memory>

#include "TestFilter.h"
#include "host/HostFixtures.h"
#include "hostapi/FilterRecord.h"
#include "platform/ui/Application.h"
#include "support/RecordingAlertUI.h"

extern "C" void EntryFI(short selector, FilterRecord* record, void** data, short* result);

namespace PluginTest {

inline Host::HostSettings DefaultSettings()
{
    return {};
}

class PluginFixture : public ::testing::Test {
protected:
    explicit PluginFixture(Host::HostSettings settings = DefaultSettings()) : settings_(std::move(settings)) {}

    void SetUp() override
    {
        Native::Application::UseHeadless();
        TheScript() = Script();
        MakeSession(settings_);
    }
    void TearDown() override
    {
        // Whatever a test left alive goes, with the framework, before the host does.
        if (Kalvex::CMarrowickFilter::Get())
            Call(kSelectorFinish);
        host.reset();
    }

    void MakeSession(const Host::HostSettings& settings)
    {
        host.reset();
        host = std::make_unique<HostTest::SessionOver>(HostTest::Pattern(4, 3, 3, 8), false, nullptr, nullptr,
                                                       "picture.png", settings);
    }
    short Call(short selector) { return host->session->Call(&EntryFI, selector); }
    Host::Session& Session() { return *host->session; }
    FilterRecord& Record() { return host->Record(); }

    Host::HostSettings settings_;
    support::RecordingAlertUI alerts;
    std::unique_ptr<HostTest::SessionOver> host;
};

} // namespace PluginTest
