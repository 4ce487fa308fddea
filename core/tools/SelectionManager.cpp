/*
 * Turns each selection request into a list of the elements whose flag has to flip, and passes that
 * list to ToggleState once. ToggleState flips without looking at the wanted state, so the lists
 * must leave out elements that are already right.
 */
#include "core/tools/SelectionManager.h"

#include "core/tools/Selectable.h"

#include <algorithm>

namespace Tavolin {

void SelectionManager::SelectAll()
{
    std::list<Selectable*> toggle;
    for (Selectable* e : GetElements()) {
        if (!e->selected) {
            toggle.push_back(e);
        }
    }
    ToggleState(toggle);
}

void SelectionManager::DeselectAll()
{
    ToggleState(GetSelection());
}

void SelectionManager::Select(std::list<Selectable*> const& elements)
{
    // With A and B selected and B and C requested, this loop collects C and the next one A; B is
    // not touched.
    std::list<Selectable*> toggle;
    for (Selectable* e : elements) {
        if (!e->selected) {
            toggle.push_back(e);
        }
    }
    for (Selectable* e : GetElements()) {
        if (e->selected && std::find(elements.begin(), elements.end(), e) == elements.end()) {
            toggle.push_back(e);
        }
    }
    ToggleState(toggle);
}

void SelectionManager::ToggleState(std::list<Selectable*> const& elements)
{
    for (Selectable* e : elements) {
        e->selected = !e->selected;
    }
}

std::list<Selectable*> SelectionManager::GetSelection() const
{
    std::list<Selectable*> out;
    for (Selectable* e : GetElements()) {
        if (e->selected) {
            out.push_back(e);
        }
    }
    return out;
}

} // namespace Tavolin
