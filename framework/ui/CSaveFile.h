#pragma once
// Asking the user where to write a file: the navigator holds what a file panel shows
// (title, button labels, message, client name, file types, a default folder); the
// save file runs the platform's modal save panel with it; the external navigator
// marks, while it lives, that a native file panel is up.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CFileType.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CString.h"

namespace Native {
class SavePanel;
}

namespace Kalvex {

class CExecutable;

class CNavigator {
public:
    // Flag: do not confirm replacing (kept; the save panel always confirms).
    enum : unsigned int { kDontConfirmReplace = 0x20 };

    CNavigator(CExecutable* owner, CFlags<unsigned int> flags, unsigned int code);
    virtual ~CNavigator();
    CNavigator(const CNavigator&) = delete;
    CNavigator& operator=(const CNavigator&) = delete;

    virtual void ClearTypes() { types_.clear(); }
    virtual void AddType(const CFileType& type) { types_.push_back(type); }
    // The index must be below the number of types.
    virtual const CFileType& GetTypeAtIndex(unsigned long index) const { return types_.at(index); }
    virtual void ClearTitle() { title_.reset(); }
    virtual void ClearActionLabel() { action_.reset(); }
    virtual void ClearCancelLabel() { cancel_.reset(); }
    virtual void ClearMessageString() { message_.reset(); }
    virtual void ClearClientName() { client_.reset(); }
    // Each resolves the text; an empty result removes the stored one.
    virtual void SetTitle(const CString& text) { Store(title_, text); }
    virtual void SetActionLabel(const CString& text) { Store(action_, text); }
    virtual void SetCancelLabel(const CString& text) { Store(cancel_, text); }
    virtual void SetMessageString(const CString& text) { Store(message_, text); }
    virtual void SetClientName(const CString& text) { Store(client_, text); }
    virtual void ClearDefaultDirectory() { folder_.reset(); }
    virtual void SetDefaultDirectory(const CDirectory& folder) { folder_ = std::make_unique<CDirectory>(folder); }

    unsigned long CountTypes() const { return types_.size(); }
    const CString* Title() const { return title_.get(); }
    const CString* ActionLabel() const { return action_.get(); }
    const CString* CancelLabel() const { return cancel_.get(); }
    const CString* MessageString() const { return message_.get(); }
    const CString* ClientName() const { return client_.get(); }
    const CDirectory* DefaultDirectory() const { return folder_.get(); }
    CExecutable* Owner() const { return owner_; }
    CFlags<unsigned int> Flags() const { return flags_; }
    unsigned int ClientCode() const { return code_; }

    // True while a native file panel runs.
    static inline bool sNavIsOpen = false;

protected:
    CFlags<unsigned int> flags_;

private:
    static void Store(std::unique_ptr<CString>& slot, const CString& text);

    CExecutable* owner_;
    std::vector<CFileType> types_;
    unsigned int code_;
    std::unique_ptr<CString> title_, action_, cancel_, message_, client_;
    std::unique_ptr<CDirectory> folder_;
};

class CSaveFile : public CNavigator {
public:
    using SetupProc = void (*)(Native::SavePanel* panel, void* context);

    CSaveFile(CExecutable* owner, CFlags<unsigned int> flags, unsigned int code) : CNavigator(owner, flags, code) {}

    // Runs the panel proposing name with the type's extension; true when the user
    // confirmed, with the folder, the name and whether that file exists set. With a
    // setup procedure, or without types, any file type is allowed.
    virtual bool SaveFile(const CFileType& type, CDirectory& folder, CString& name, bool& exists, SetupProc setup,
                          void* context);
    // While SaveFile runs: the name into the panel with its base selected.
    virtual void SetFilename(const CString& name);
    // The names of the files a chosen name writes in its folder, that name among them,
    // so that the panel asks before replacing any of them; unset, only the name itself.
    using WrittenNames = std::function<std::vector<CString>(const CString& name)>;
    void SetWrittenNames(WrittenNames names) { written_ = std::move(names); }
    void SetDontConfirmReplace(bool on) { flags_.Set(kDontConfirmReplace, on); }

    // The panel addition: extensions shown and not hideable, the name in the field
    // with the part before its extension selected.
    static void SetFilenameWithProperSelection(Native::SavePanel& panel, const CString& name);

private:
    Native::SavePanel* panel_ = nullptr;
    WrittenNames written_;
};

class CExternalNavigator : public CNavigator {
public:
    CExternalNavigator();
    ~CExternalNavigator() override;
};

} // namespace Kalvex
