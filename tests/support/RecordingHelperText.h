#pragma once
// The help-text line of the options bar, recorded: every text shown, with its
// parameters. It is the instance HelperText::Get() returns while it lives.
#include "core/tools/HelperText.h"

#include <list>
#include <string>
#include <vector>

namespace Tavolin::test {

class RecordingHelperText : public HelperText {
public:
    struct Shown {
        EHelperText value;
        bool hasParameters;
        std::list<std::wstring> parameters;
    };

    std::vector<Shown> shown;

protected:
    void DoSetHelpText(EHelperText value, std::list<std::wstring> const* parameters) override
    {
        shown.push_back(
            Shown{value, parameters != nullptr, parameters != nullptr ? *parameters : std::list<std::wstring>()});
    }
};

} // namespace Tavolin::test
