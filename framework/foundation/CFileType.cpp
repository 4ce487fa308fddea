/*
 * Decides whether a file belongs to a kind by comparing its codes with lists in a counted record.
 * Copying a handle adds a reference; ReleaseData drops one and deletes the record at zero. After
 * DisposeData a handle has no record: queries then treat it as an empty kind, and mutators get a
 * new record from Own. To change one handle alone, call CloneData before the mutator.
 */
#include "framework/foundation/CFileType.h"

namespace Kalvex {

namespace {

unsigned char Fold(unsigned char c)
{
    if (c <= 32 || c >= 127)
        return 0;
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 'a' + 'A');
    return c;
}

unsigned int Folded(unsigned int ext)
{
    unsigned int r = 0;
    for (int shift = 24; shift >= 0; shift -= 8)
        r |= unsigned(Fold(static_cast<unsigned char>(ext >> shift))) << shift;
    return r;
}

unsigned int At(const std::vector<std::uint32_t>& list, unsigned long i)
{
    return i < list.size() ? list[i] : 0;
}

} // namespace

CFileType::CFileType() : data_(new CFileTypeData) {}

CFileType::CFileType(unsigned int type, unsigned int creator, unsigned int ext) : CFileType()
{
    // A zero code means absent and is not stored, so HasType stays false; AddType stores whatever
    // it is given.
    if (type)
        data_->types.push_back(type);
    if (creator)
        data_->creators.push_back(creator);
    if (ext)
        data_->extensions.push_back(ext);
}

CFileType::CFileType(const CString& description, unsigned int type, unsigned int creator, unsigned int ext)
    : CFileType(type, creator, ext)
{
    data_->description = description;
}

CFileType::CFileType(const CFileType& other) : data_(other.data_)
{
    if (data_)
        ++data_->refCount;
}

CFileType& CFileType::operator=(const CFileType& other)
{
    if (other.data_ != data_) {
        if (other.data_)
            ++other.data_->refCount;
        ReleaseData(data_);
        data_ = other.data_;
    }
    return *this;
}

CFileType::~CFileType()
{
    ReleaseData(data_);
}

CFileTypeData& CFileType::Own()
{
    if (!data_)
        data_ = new CFileTypeData;
    return *data_;
}

void CFileType::AddType(unsigned int type)
{
    Own().types.push_back(type);
}
void CFileType::AddCreator(unsigned int creator)
{
    Own().creators.push_back(creator);
}
void CFileType::AddExtension(unsigned int ext)
{
    Own().extensions.push_back(ext);
}
void CFileType::RemoveTypes()
{
    Own().types.clear();
}
void CFileType::RemoveCreators()
{
    Own().creators.clear();
}
void CFileType::RemoveExtensions()
{
    Own().extensions.clear();
}
void CFileType::SetDescription(const CString& description)
{
    Own().description = description;
}

unsigned int CFileType::GetType(unsigned long i) const
{
    return data_ ? At(data_->types, i) : 0;
}
unsigned int CFileType::GetCreator(unsigned long i) const
{
    return data_ ? At(data_->creators, i) : 0;
}
unsigned int CFileType::GetExtension(unsigned long i) const
{
    return data_ ? At(data_->extensions, i) : 0;
}
unsigned int CFileType::GetPrimaryType() const
{
    return HasType() ? GetType(0) : 0x3F3F3F3Fu;
}
unsigned int CFileType::GetPrimaryCreator() const
{
    return HasCreator() ? GetCreator(0) : 0x002A2A2Au;
}
unsigned int CFileType::GetPrimaryExtension() const
{
    return HasExtension() ? GetExtension(0) : 0;
}

// Without types nothing matches. A stored zero is skipped, so a query of 0 matches only through a
// 0x2A2A2A2A entry, which accepts every type.
bool CFileType::MatchesType(unsigned int type) const
{
    if (data_)
        for (unsigned int t : data_->types)
            if (t != 0 && (t == 0x2A2A2A2Au || t == type))
                return true;
    return false;
}

// The opposite default from MatchesType: an empty list accepts every creator, and so does a stored
// zero or kAnyCreator.
bool CFileType::MatchesCreator(unsigned int creator) const
{
    if (!HasCreator())
        return true;
    for (unsigned int c : data_->creators)
        if (c == 0 || c == kAnyCreator || c == creator)
            return true;
    return false;
}

bool CFileType::MatchesExtension(unsigned int ext) const
{
    if (ext == 0 || !HasExtension())
        return false;
    for (unsigned int e : data_->extensions)
        if (EqualExtensions(e, ext))
            return true;
    return false;
}

bool CFileType::Matches(unsigned int type, unsigned int creator, unsigned int ext) const
{
    // An extension match settles it whatever the type and creator. Otherwise both must match, so a
    // kind with extensions alone cannot get through on its open creator list.
    if (MatchesExtension(ext))
        return true;
    return MatchesType(type) && MatchesCreator(creator);
}

bool CFileType::EqualExtensions(unsigned int a, unsigned int b)
{
    // Folding removes case and padding: 0x64786620 ('dxf ') and 0x44584600 ('DXF' and a zero byte)
    // both become 0x44584600.
    return Folded(a) == Folded(b);
}

CString CFileType::ExtToString(unsigned int ext)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<unsigned char>(ext >> shift);
        // The first space or control byte ends the text: 0x64786620 gives dxf, and a zero code
        // gives an empty string.
        if (c < 33)
            break;
        text.push_back(char(c));
    }
    CString s;
    if (!text.empty())
        s.AssignUTF8(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()));
    return s;
}

unsigned int CFileType::StringToExt(const CString& text, bool uppercase)
{
    CString s(text);
    if (uppercase)
        s.SetUppercase();
    const unsigned short* units = s.NotEmpty() ? s.AsUTF16() : nullptr;
    unsigned int ext = 0;
    bool ended = units == nullptr;
    for (unsigned int i = 0; i < 4; ++i) {
        // Once the terminator is seen, ended stays true, so units is not read past it, nor at all
        // when null. Spaces fill the rest: dxf gives 0x64786620, and empty text gives 0x20202020,
        // not 0.
        ended = ended || units[i] == 0;
        const unsigned int c = ended ? 0x20u : (units[i] & 0xFFu);
        ext |= c << (24 - 8 * i);
    }
    return ext;
}

void CFileType::CloneData()
{
    // Only a shared record is copied. The copy takes over the old count too, so it is reset to one
    // for this handle.
    if (data_ && data_->refCount >= 2) {
        auto* copy = new CFileTypeData(*data_);
        copy->refCount = 1;
        --data_->refCount;
        data_ = copy;
    }
}

void CFileType::ReplaceData(CFileTypeData* data)
{
    if (data == data_)
        return;
    // The handle takes its own reference; the caller still holds the one it had.
    if (data)
        ++data->refCount;
    ReleaseData(data_);
    data_ = data;
}

void CFileType::ReleaseData(CFileTypeData* data)
{
    if (data && --data->refCount == 0)
        delete data;
}

void CFileType::DisposeData()
{
    ReleaseData(data_);
    data_ = nullptr;
}

std::vector<unsigned int> GetExtensionSet(const CFileType& type)
{
    std::vector<unsigned int> set;
    for (unsigned long i = 0; i < type.CountExtensions(); ++i)
        set.push_back(type.GetExtension(i));
    return set;
}

} // namespace Kalvex
