#pragma once
// The root object of one invocation of the editor: it owns the document hub,
// which is complete (every manager made and initialised) once the constructor
// returns.
#include <memory>

namespace Tavolin {

class DocumentData;

class Document {
public:
    Document();
    virtual ~Document();

    Document(Document const&) = delete;
    Document& operator=(Document const&) = delete;

    // Never null after construction.
    DocumentData* GetDocumentData() const { return documentData_.get(); }

private:
    std::unique_ptr<DocumentData> documentData_;
};

} // namespace Tavolin
