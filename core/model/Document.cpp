#include "core/model/Document.h"

#include "core/model/DocumentData.h"

namespace Tavolin {

Document::Document() : mDocumentData(std::make_unique<DocumentData>(this))
{
    mDocumentData->Init();
}

Document::~Document() = default;

} // namespace Tavolin
