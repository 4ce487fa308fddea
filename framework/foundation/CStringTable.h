#pragma once
// The dictionary of localised texts: key paths ("/Kalvex/Language", without "$$$" and
// "=") to resolved texts, loaded from the 'Tkst' text dictionaries of the framework's
// resource file and filled further by every resolution made on a miss.

#include "framework/foundation/CArray.h"
#include "framework/foundation/CBlock.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSymbolTable.h"

namespace Kalvex {

class CContainer;

class CStringTable : public CSymbolTable<CString> {
public:
    // Loads every dictionary of the framework's resource file (that file alone).
    CStringTable();
    CStringTable(const CStringTable& other) = default;
    CStringTable& operator=(const CStringTable& other) = default;

    // The one table; made (and listed for shut-down) on demand.
    static CStringTable* Get(bool create);

    // One dictionary: UTF-16 (FE FF big-endian, FF FE little-endian, no mark big-endian),
    // one key=text line each.
    void AddDictionary(CContainer& container, bool replace);
    void AddDictionary(CBlock& block, bool replace);
    void AddDictionaryLine(const CArray<char, CObjectBlock>& key, const CArray<unsigned short, CObjectBlock>& text,
                           bool replace);

    // The text stored for a key path, or null.
    const CString* Lookup(const char* key) const;
};

} // namespace Kalvex
