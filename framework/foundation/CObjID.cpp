#include "framework/foundation/CObjID.h"

#include "framework/foundation/CString.h"
#include "framework/foundation/CSymbolTable.h"

namespace Kalvex {

namespace {

// The counters hold the next id of each kind; constant-initialised, so ids made by
// other units' static objects find them ready.
constinit unsigned int g_nextID[3] = {65536, 32768, 16000};

CSymbolTable<unsigned int>& Table()
{
    static CSymbolTable<unsigned int> table(1021);
    return table;
}

} // namespace

namespace NamedIDs {

unsigned int Assign(Kind kind, const char* name, unsigned int count, unsigned int offset)
{
    if (!name || !*name)
        return 0;
    CSymbolTable<unsigned int>& table = Table();
    if (const auto* e = table.Find(name))
        return offset + e->value;
    const unsigned int value = g_nextID[kind];
    table.Insert(name, value, true);
    g_nextID[kind] += count; // only once the name is in the table
    return offset + value;
}

bool EqualsName(unsigned int value, const char* name)
{
    if (!name || !*name)
        return value == 0;
    const auto* e = Table().Find(name);
    return e && e->value == value;
}

const char* GetName(unsigned int value, unsigned int& length)
{
    const CSymbolTable<unsigned int>& table = Table();
    for (unsigned int b = 0; b < table.BucketCount(); ++b)
        for (const auto* e = table.Buckets()[b]; e; e = e->next)
            if (e->value == value) {
                length = e->length;
                return e->key;
            }
    length = 0;
    return nullptr;
}

CString GetNameString(unsigned int value)
{
    unsigned int length = 0;
    const char* name = GetName(value, length);
    CString text;
    if (name)
        text.Assign(name, length);
    return text;
}

} // namespace NamedIDs

template <NamedIDs::Kind K>
CString CNamedID<K>::GetNameString() const
{
    return NamedIDs::GetNameString(id_);
}
template class CNamedID<NamedIDs::kObject>;
template class CNamedID<NamedIDs::kItem>;
template class CNamedID<NamedIDs::kMenu>;

bool IsObjID(unsigned int value)
{
    return value >= 0x10000 && value < 0x1000000;
}
bool IsItemID(unsigned int value)
{
    return value >= 32768 && value < 65535;
}
bool IsMenuID(unsigned int value)
{
    return value >= 16000 && value < 32767;
}

unsigned int NameToIDValue(const char* name)
{
    if (!name || !*name)
        return 0;
    const auto* e = Table().Find(name);
    return e ? e->value : 0;
}

bool ObjIDExists(const char* name)
{
    return IsObjID(NameToIDValue(name));
}
bool ItemIDExists(const char* name)
{
    return IsItemID(NameToIDValue(name));
}
bool MenuIDExists(const char* name)
{
    return IsMenuID(NameToIDValue(name));
}
bool NameExists(const char* name)
{
    return NameToIDValue(name) != 0;
}

const CObjID kMsg_DisposePane("Kalvex/Message/DisposePane");

} // namespace Kalvex
