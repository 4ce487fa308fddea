#pragma once
// A document of the stand-alone application: an executable owned by the application
// that answers Close and becomes the application's current document when it is
// activated.

#include "framework/ui/CExecutable.h"

namespace Kalvex {

// What a document and the application need of a document's window.
class CDocumentWindowLink {
public:
    virtual ~CDocumentWindowLink() = default;
    virtual void Select() = 0;
    virtual bool IsCollapsed() const = 0;
    virtual void Normalize() = 0;
    virtual COSWindow OSWindow() const = 0;
};

class CDocument : public CExecutable {
public:
    // Owned by the process's default document owner.
    CDocument(CObjID id, bool autoOpen);
    CDocument(CExecutable* owner, CObjID id, bool autoOpen);
    // Closes, then the application forgets it.
    ~CDocument() override;

    virtual CDocumentWindowLink* GetDocumentWindow() const { return nullptr; }

    CExecutable* DefaultWindowOwner() const override { return const_cast<CDocument*>(this); }
    COSWindow OSWindowOwner() const override;
    bool HandleMenu(const CMenuMessage& message) override;
    bool HandleCommand(const CCommandMessage& message) override;
    void DoOpen() override { CExecutable::DoOpen(); }
    void DoClose() override { CExecutable::DoClose(); }
    void Target_Activate() override;
};

} // namespace Kalvex
