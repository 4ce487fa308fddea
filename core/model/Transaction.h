#pragma once
// A stack-scoped, nestable edit bracket. The outermost one announces its opening
// (DocumentMessage 0) and its closing (1, then 2); it does not group undo steps.
// The nesting depth lives in the document hub.

namespace Tavolin {

class Document;

class Transaction {
public:
    // When a listener of the opening fails, the bracket is not opened (the depth
    // is restored) and the failure reaches the caller.
    explicit Transaction(Document* document);
    // Always lowers the depth and never throws: a listener's failure during the
    // closing announcement is caught and reported.
    virtual ~Transaction();

    Transaction(Transaction const&) = delete;
    Transaction& operator=(Transaction const&) = delete;

private:
    Document* document_;
};

} // namespace Tavolin
