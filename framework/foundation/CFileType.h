#pragma once
// A kind of file: its type, creator and extension codes and a display name, in one
// record shared by every copy of the handle (changes through any copy show in all).
// An extension code holds up to four characters, the first in the highest byte;
// spaces or zero bytes end it ('dxf ' is dxf).
#include <cstdint>
#include <vector>

#include "framework/foundation/CString.h"

namespace Kalvex {

struct CFileTypeData {
    std::uint32_t refCount = 1;
    std::vector<std::uint32_t> types;
    std::vector<std::uint32_t> creators;
    std::vector<std::uint32_t> extensions;
    CString description;
};

class CFileType {
public:
    // The creator of the exporters' types: three '?' after a zero byte.
    static constexpr std::uint32_t kAnyCreator = 0x003F3F3F;

    CFileType();
    CFileType(unsigned int type, unsigned int creator, unsigned int ext);
    CFileType(const CString& description, unsigned int type, unsigned int creator, unsigned int ext);
    CFileType(const CFileType& other);
    CFileType& operator=(const CFileType& other);
    ~CFileType();

    void AddType(unsigned int type);
    void AddCreator(unsigned int creator);
    void AddExtension(unsigned int ext);
    void RemoveTypes();
    void RemoveCreators();
    void RemoveExtensions();
    bool HasType() const { return CountTypes() != 0; }
    bool HasCreator() const { return CountCreators() != 0; }
    bool HasExtension() const { return CountExtensions() != 0; }
    unsigned long CountTypes() const { return data_ ? data_->types.size() : 0; }
    unsigned long CountCreators() const { return data_ ? data_->creators.size() : 0; }
    unsigned long CountExtensions() const { return data_ ? data_->extensions.size() : 0; }
    // 0 when i is out of range.
    unsigned int GetType(unsigned long i) const;
    unsigned int GetCreator(unsigned long i) const;
    unsigned int GetExtension(unsigned long i) const;
    // '????' without types, 0x002A2A2A without creators, 0 without extensions.
    unsigned int GetPrimaryType() const;
    unsigned int GetPrimaryCreator() const;
    unsigned int GetPrimaryExtension() const;

    CString Description() const { return data_ ? data_->description : CString(); }
    void GetDescription(CString& description) const { description = Description(); }
    void SetDescription(const CString& description);

    bool MatchesType(unsigned int type) const;
    bool MatchesCreator(unsigned int creator) const;
    bool MatchesExtension(unsigned int ext) const;
    bool Matches(unsigned int type, unsigned int creator, unsigned int ext) const;

    static bool EqualExtensions(unsigned int a, unsigned int b);
    static CString ExtToString(unsigned int ext);
    static unsigned int StringToExt(const CString& text, bool uppercase);

    // A private copy of the shared record for this handle.
    void CloneData();
    void ReplaceData(CFileTypeData* data);
    static void ReleaseData(CFileTypeData* data);
    void DisposeData();
    const CFileTypeData* Data() const { return data_; }

private:
    CFileTypeData& Own();

    CFileTypeData* data_;
};

std::vector<unsigned int> GetExtensionSet(const CFileType& type);

} // namespace Kalvex
