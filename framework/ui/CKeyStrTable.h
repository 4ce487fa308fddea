#pragma once
// The framework's name tables for keys and modifiers: every key name ("a", "f5",
// "pageup", "padenter" ...) to its framework key code, and every modifier name
// ("cmd", "shift" ...) to its bit. Framework services, filled when first asked for.

#include "framework/foundation/CSymbolTable.h"

namespace Kalvex {

class CKeyStrTable : public CSymbolTable<unsigned int> {
public:
    CKeyStrTable();
    // The table; made and registered as a service when there is none and create is set.
    static CKeyStrTable* Get(bool create);
    // The code of a lower-case name; 0 when the table lacks it.
    unsigned int Lookup(const char* name) const;
};

class CModStrTable : public CSymbolTable<unsigned int> {
public:
    CModStrTable();
    static CModStrTable* Get(bool create);
    unsigned int Lookup(const char* name) const;
};

} // namespace Kalvex
