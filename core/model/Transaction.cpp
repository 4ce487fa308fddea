#include "core/model/Transaction.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/ShellAccess.h"

namespace Tavolin {

Transaction::Transaction(Document* document) : mDocument(document)
{
    DocumentData* const hub = mDocument->GetDocumentData();
    if (hub->mTransactionDepth++ != 0) {
        return;
    }
    try {
        hub->mDocumentMessageBroadcaster->BroadcastMessage(DocumentMessage{mDocument, DocumentMessage::kBegin});
    } catch (...) {
        --hub->mTransactionDepth;
        throw;
    }
}

Transaction::~Transaction()
{
    DocumentData* const hub = mDocument->GetDocumentData();
    if (--hub->mTransactionDepth != 0) {
        return;
    }
    // A destructor may run while another exception unwinds the stack, so a
    // failing listener is reported here instead of thrown; the closing still
    // reaches every listener that can hear it.
    for (std::int32_t message : {DocumentMessage::kEnd, DocumentMessage::kAfterEnd}) {
        try {
            hub->mDocumentMessageBroadcaster->BroadcastMessage(DocumentMessage{mDocument, message});
        } catch (...) {
            ReportCaughtException(std::current_exception());
        }
    }
}

} // namespace Tavolin
