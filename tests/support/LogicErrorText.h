#pragma once
// The text of the std::logic_error that f throws, or "" when it throws none.
#include <stdexcept>
#include <string>

namespace Tavolin::test {

template <typename F>
std::string LogicErrorText(F&& f)
{
    try {
        f();
    } catch (std::logic_error const& e) {
        return e.what();
    }
    return "";
}

} // namespace Tavolin::test
