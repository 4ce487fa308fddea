#pragma once
// Integer ids given to path-like names on first use ("Kalvex/Message/DisposePane"):
// CObjID for objects, CItemID for menu items, CMenuID for menus. The three share one
// name table and never reset it, so a name keeps its id for the life of the module.
// 0 means no id.

namespace Kalvex {

class CString;

namespace NamedIDs {
enum Kind { kObject, kItem, kMenu };
unsigned int Assign(Kind kind, const char* name, unsigned int count, unsigned int offset);
bool EqualsName(unsigned int value, const char* name);
const char* GetName(unsigned int value, unsigned int& length);
CString GetNameString(unsigned int value);
} // namespace NamedIDs

template <NamedIDs::Kind K>
class CNamedID {
public:
    constexpr CNamedID() = default;
    // The first use of a name reserves count consecutive ids; offset picks one of them.
    explicit CNamedID(const char* name, unsigned int count = 1, unsigned int offset = 0)
        : id_(NamedIDs::Assign(K, name, count, offset))
    {}
    static constexpr CNamedID FromValue(unsigned int value)
    {
        CNamedID id;
        id.id_ = value;
        return id;
    }

    constexpr unsigned int GetValue() const { return id_; }
    constexpr bool IsNull() const { return id_ == 0; }
    bool InRange(const CNamedID& first, const CNamedID& last) const { return first.id_ <= id_ && id_ <= last.id_; }
    unsigned int GetOffset(const CNamedID& base) const { return id_ - base.id_; }
    bool EqualsName(const char* name) const { return NamedIDs::EqualsName(id_, name); }
    const char* GetName(unsigned int& length) const { return NamedIDs::GetName(id_, length); }
    CString GetNameString() const;

    friend constexpr bool operator==(const CNamedID& a, const CNamedID& b) { return a.id_ == b.id_; }
    friend constexpr bool operator!=(const CNamedID& a, const CNamedID& b) { return a.id_ != b.id_; }
    friend constexpr bool operator<(const CNamedID& a, const CNamedID& b) { return a.id_ < b.id_; }

protected:
    unsigned int id_ = 0;
};

class CObjID : public CNamedID<NamedIDs::kObject> {
public:
    using CNamedID::CNamedID;
    constexpr CObjID(const CNamedID& id) : CNamedID(id) {}
    void AssignObjID(const char* name, unsigned int count, unsigned int offset)
    {
        id_ = NamedIDs::Assign(NamedIDs::kObject, name, count, offset);
    }
};

class CItemID : public CNamedID<NamedIDs::kItem> {
public:
    using CNamedID::CNamedID;
    constexpr CItemID(const CNamedID& id) : CNamedID(id) {}
    void AssignItemID(const char* name, unsigned int count, unsigned int offset)
    {
        id_ = NamedIDs::Assign(NamedIDs::kItem, name, count, offset);
    }
};

class CMenuID : public CNamedID<NamedIDs::kMenu> {
public:
    using CNamedID::CNamedID;
    constexpr CMenuID(const CNamedID& id) : CNamedID(id) {}
    void AssignMenuID(const char* name, unsigned int count, unsigned int offset)
    {
        id_ = NamedIDs::Assign(NamedIDs::kMenu, name, count, offset);
    }
};

// The ranges each kind's counter gives out.
bool IsObjID(unsigned int value); // 65536 up to 16777215
bool IsItemID(unsigned int value); // 32768 up to 65534
bool IsMenuID(unsigned int value); // 16000 up to 32766
// The value stored for a name, without any offset; 0 when unknown, null or empty.
unsigned int NameToIDValue(const char* name);
bool ObjIDExists(const char* name);
bool ItemIDExists(const char* name);
bool MenuIDExists(const char* name);
bool NameExists(const char* name);

inline constexpr CObjID kID_NULL{};
extern const CObjID kMsg_DisposePane;

} // namespace Kalvex
