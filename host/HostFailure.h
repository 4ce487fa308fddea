#pragma once
// The host's own failures (unreadable image, bundle that will not load, file that
// cannot be written): the command stops with exit status 3 and the message.
#include <stdexcept>
#include <string>

namespace Host {

class HostFailure : public std::runtime_error {
public:
    explicit HostFailure(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Host
