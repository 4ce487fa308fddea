#pragma once
// A failure of an export that names what could not be written.

#include <stdexcept>
#include <string>

namespace Tavolin {

class export_error : public std::runtime_error {
public:
    explicit export_error(std::string const& what) : std::runtime_error(what) {}
};

} // namespace Tavolin
