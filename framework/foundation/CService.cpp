#include "framework/foundation/CService.h"

namespace Kalvex {

CService* CService::head_ = nullptr;

// A holder destroyed while still listed (at process exit) leaves the list, so
// that nothing later walks into it.
CService::~CService()
{
    for (CService** link = &head_; *link; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
}

void CService::Push()
{
    next_ = head_;
    head_ = this;
}

void CService::DisposeAll()
{
    // A service made while another is disposed is pushed at the head and
    // disposed in the same pass.
    while (head_) {
        CService* entry = head_;
        head_ = entry->next_;
        entry->next_ = nullptr;
        entry->Dispose();
    }
}

} // namespace Kalvex
