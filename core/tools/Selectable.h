#pragma once
// The selected flag shared by planes and measurements. Only the selection
// managers change it.

namespace Tavolin {

class Selectable {
public:
    Selectable() = default;
    Selectable(Selectable const&) = default;
    Selectable& operator=(Selectable const&) = default;
    virtual ~Selectable() = default;

    bool selected = false;
};

} // namespace Tavolin
