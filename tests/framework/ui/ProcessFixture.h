#pragma once
// A process on the headless back end for the framework's run tests, with the
// reporter's alerts recorded.
#include <gtest/gtest.h>

#include <memory>

#include "framework/ui/CProcess.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "support/RecordingAlertUI.h"

class ProcessFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = &Native::Application::UseHeadless();
        process = std::make_unique<Kalvex::CProcess>(false);
    }
    void TearDown() override { process.reset(); }
    double Now() const { return Native::RunLoop::Main().Now(); }

    support::RecordingAlertUI alerts;
    Native::Application* app = nullptr;
    std::unique_ptr<Kalvex::CProcess> process;
};
