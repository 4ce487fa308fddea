#include "core/model/Transaction.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/ShellAccess.h"

namespace Tavolin {

Transaction::Transaction(Document* document) : document_(document)
{
    DocumentData* const hub = document_->GetDocumentData();
    if (hub->transactionDepth_++ != 0) {
        return;
    }
    try {
        hub->documentMessageBroadcaster_->BroadcastMessage(DocumentMessage{document_, DocumentMessage::kBegin});
    } catch (...) {
        --hub->transactionDepth_;
        throw;
    }
}

Transaction::~Transaction()
{
    DocumentData* const hub = document_->GetDocumentData();
    if (--hub->transactionDepth_ != 0) {
        return;
    }
    // A destructor may run while another exception unwinds the stack, so a
    // failing listener is reported here instead of thrown; the closing still
    // reaches every listener that can hear it.
    for (std::int32_t message : {DocumentMessage::kEnd, DocumentMessage::kAfterEnd}) {
        try {
            hub->documentMessageBroadcaster_->BroadcastMessage(DocumentMessage{document_, message});
        } catch (...) {
            ReportCaughtException(std::current_exception());
        }
    }
}

} // namespace Tavolin
