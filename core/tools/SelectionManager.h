#pragma once
// Selection over a manager's elements (planes or measurements). Every change goes
// through ToggleState, which a derived manager overrides to announce the flipped
// elements, so each operation below ends in exactly one announcement.
#include <list>

namespace Tavolin {

class Selectable;

class SelectionManager {
public:
    virtual ~SelectionManager() = default;

    // Flips every element that is not selected.
    virtual void SelectAll();
    // Flips every selected element.
    virtual void DeselectAll();
    // Makes exactly the listed elements selected, in one toggle.
    virtual void Select(std::list<Selectable*> const& elements);
    virtual void ToggleState(std::list<Selectable*> const& elements);
    // The selected elements, in GetElements order.
    virtual std::list<Selectable*> GetSelection() const;
    virtual std::list<Selectable*> GetElements() const = 0;
};

} // namespace Tavolin
