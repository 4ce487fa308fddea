#pragma once
// A stand-in for the plug-in shell's running state: installed for the lifetime
// of the object, with a chosen backing scale factor (or no running dialog),
// recording every failure the core reports and every scaling of the plane
// model it asks for (which onScale, when set, carries out).
#include "core/model/ShellAccess.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace support {

class FakeShellAccess : public Tavolin::ShellAccess {
public:
    // No factor: the filter object lives but no dialog runs.
    explicit FakeShellAccess(std::optional<float> factor) : factor_(factor), previous_(Install(this)) {}
    ~FakeShellAccess() override { Install(previous_); }

    FakeShellAccess(FakeShellAccess const&) = delete;
    FakeShellAccess& operator=(FakeShellAccess const&) = delete;

    std::optional<float> GetDialogBackingScaleFactor() const override { return factor_; }

    void ScaleDataModel(double factor) override
    {
        scaled.push_back(factor);
        if (onScale)
            onScale(factor);
    }

    void ReportException(std::exception_ptr error) noexcept override
    {
        try {
            std::rethrow_exception(error);
        } catch (std::exception const& e) {
            reported.push_back(e.what());
        } catch (...) {
            reported.push_back("?");
        }
    }

    std::vector<std::string> reported;
    std::vector<double> scaled;
    std::function<void(double)> onScale;

private:
    std::optional<float> factor_;
    Tavolin::ShellAccess* previous_;
};

} // namespace support
