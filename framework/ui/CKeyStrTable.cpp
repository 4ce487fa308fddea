#include "framework/ui/CKeyStrTable.h"

#include <string>

#include "framework/foundation/CService.h"

namespace Kalvex {

namespace {

struct Name {
    const char* name;
    unsigned int value;
};

const Name kKeyNames[] = {
    {"nil", 0},
    {"nul", 0},
    {"null", 0},
    {"none", 0},
    {" ", 1},
    {"space", 1},
    {"backspace", 2},
    {"tab", 3},
    {"enter", 4},
    {"return", 4},
    {"!", 50},
    {"exclamation", 50},
    {"@", 51},
    {"at", 51},
    {"#", 52},
    {"number", 52},
    {"$", 53},
    {"dollar", 53},
    {"%", 54},
    {"percent", 54},
    {"^", 55},
    {"circumflex", 55},
    {"&", 56},
    {"ampersand", 56},
    {"*", 57},
    {"asterisk", 57},
    {"(", 58},
    {"leftparenthesis", 58},
    {")", 59},
    {"rightparenthesis", 59},
    {"`", 60},
    {"accent", 60},
    {"-", 61},
    {"minus", 61},
    {"=", 62},
    {"equal", 62},
    {"[", 63},
    {"leftbracket", 63},
    {"]", 64},
    {"rightbracket", 64},
    {"\\", 65},
    {"backslash", 65},
    {";", 66},
    {"semicolon", 66},
    {"'", 67},
    {"apostrophe", 67},
    {",", 68},
    {"comma", 68},
    {".", 69},
    {"period", 69},
    {"/", 70},
    {"slash", 70},
    {"~", 80},
    {"tilde", 80},
    {"_", 81},
    {"underscore", 81},
    {"+", 82},
    {"plus", 82},
    {"{", 83},
    {"leftbrace", 83},
    {"}", 84},
    {"rightbrace", 84},
    {"|", 85},
    {"verticalbar", 85},
    {":", 86},
    {"colon", 86},
    {"\"", 87},
    {"quotation", 87},
    {"<", 88},
    {"lessthan", 88},
    {">", 89},
    {"greaterthan", 89},
    {"?", 90},
    {"question", 90},
    {"escape", 99},
    {"printscreen", 112},
    {"scrolllock", 113},
    {"pause", 114},
    {"insert", 130},
    {"help", 130},
    {"delete", 131},
    {"home", 132},
    {"end", 133},
    {"pageup", 134},
    {"pagedown", 135},
    {"left", 140},
    {"right", 141},
    {"up", 142},
    {"down", 143},
    {"paddecimal", 160},
    {"padplus", 161},
    {"padminus", 162},
    {"padmultiply", 163},
    {"paddivide", 164},
    {"padequal", 165},
    {"padnumlock", 166},
    {"padclear", 166},
    {"padenter", 167},
};

const Name kModifierNames[] = {
    {"nil", 0},     {"nul", 0},    {"null", 0},   {"none", 0},  {"command", 1},   {"cmd", 1},
    {"cmnd", 1},    {"oscmnd", 1}, {"option", 2}, {"opt", 2},   {"alternate", 2}, {"alt", 2},
    {"control", 4}, {"ctl", 4},    {"ctrl", 4},   {"shift", 8}, {"shft", 8},
};

CServiceT<CKeyStrTable>& KeyHolder()
{
    static CServiceT<CKeyStrTable> holder;
    return holder;
}

CServiceT<CModStrTable>& ModHolder()
{
    static CServiceT<CModStrTable> holder;
    return holder;
}

} // namespace

CKeyStrTable::CKeyStrTable() : CSymbolTable<unsigned int>(1021)
{
    for (const Name& n : kKeyNames)
        Insert(n.name, n.value, true);
    for (unsigned int i = 0; i < 26; ++i)
        Insert(std::string(1, char('a' + i)).c_str(), 10 + i, true);
    for (unsigned int i = 0; i < 9; ++i)
        Insert(std::to_string(i + 1).c_str(), 40 + i, true);
    Insert("0", 49, true);
    for (unsigned int i = 0; i < 15; ++i)
        Insert(("f" + std::to_string(i + 1)).c_str(), 100 + i, true);
    for (unsigned int i = 0; i < 9; ++i)
        Insert(("pad" + std::to_string(i + 1)).c_str(), 150 + i, true);
    Insert("pad0", 159, true);
}

CKeyStrTable* CKeyStrTable::Get(bool create)
{
    return KeyHolder().Get(create);
}

unsigned int CKeyStrTable::Lookup(const char* name) const
{
    const Entry* e = Find(name);
    return e ? e->value : 0;
}

CModStrTable::CModStrTable() : CSymbolTable<unsigned int>(1021)
{
    for (const Name& n : kModifierNames)
        Insert(n.name, n.value, true);
}

CModStrTable* CModStrTable::Get(bool create)
{
    return ModHolder().Get(create);
}

unsigned int CModStrTable::Lookup(const char* name) const
{
    const Entry* e = Find(name);
    return e ? e->value : 0;
}

} // namespace Kalvex
