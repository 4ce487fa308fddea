/*
 * Runs Init only once documentData_ is set, so the hub is reachable.
 */
#include "core/model/Document.h"

#include "core/model/DocumentData.h"

namespace Tavolin {

Document::Document() : documentData_(std::make_unique<DocumentData>(this))
{
    documentData_->Init();
}

Document::~Document() = default;

} // namespace Tavolin
