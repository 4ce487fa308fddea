// Localisable texts: "$$$" + key path + "=" + default text, resolved through the
// string table, the host's translation or the default; escapes and "^n" parameters.
#include <cstring>
#include <string>
#include <vector>

#include "framework/foundation/CProcessInterface.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CStringTable.h"

namespace Kalvex {

namespace {

// What a caret escape's second character stands for; 0 when it is not one.
unsigned int CaretCharacter(unsigned int c)
{
    switch (c) {
    case '!':
        return 0x00AC;
    case '"':
        return 0x0022;
    case '#':
        return 0x2318;
    case '*':
        return 0x2605;
    case 'A':
        return 0x0027;
    case 'B':
        return 0x2022;
    case 'C':
        return 0x00A9;
    case 'D':
        return 0x00B0;
    case 'E':
        return 0x00EA;
    case 'F':
        return 0x002F;
    case 'I':
        return 0x2206;
    case 'L':
        return 0x005C;
    case 'N':
        return 0x000D;
    case 'Q':
        return 0x003F;
    case 'R':
        return 0x00AE;
    case 'S':
        return 0x2211;
    case 'T':
        return 0x2122;
    case 'U':
        return 0x0022;
    case 'V':
        return 0x007C;
    case '[':
        return 0x201C;
    case ']':
        return 0x201D;
    case '^':
        return 0x005E;
    case '`':
        return 0x0060;
    case 'b':
        return 0x0008;
    case 'e':
        return 0x00E9;
    case 'l':
        return 0x005C;
    case 'n':
        return 0x000A;
    case 'r':
        return 0x000D;
    case 't':
        return 0x0009;
    case '{':
        return 0x2018;
    case '}':
        return 0x2019;
    default:
        return 0;
    }
}

const char* CaretWord(unsigned int c)
{
    switch (c) {
    case 'O':
        return "Command";
    case 'P':
        return "Option";
    case 'o':
        return "command";
    case 'p':
        return "option";
    default:
        return nullptr;
    }
}

unsigned int BackslashCharacter(unsigned int c)
{
    switch (c) {
    case 'n':
        return 0x000A;
    case 'r':
        return 0x000D;
    case 't':
        return 0x0009;
    case '\\':
        return 0x005C;
    case '"':
        return 0x0022;
    default:
        return 0;
    }
}

unsigned int HexDigit(unsigned int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0; // any other character counts as 0 and is consumed all the same
}

std::string Marker(unsigned int n)
{
    return "^" + std::to_string(n);
}

// The byte offset of the first occurrence of an ASCII marker, or -1.
long FindBytes(const CString& text, const std::string& marker)
{
    const unsigned char* bytes = text.GetBytes();
    const std::size_t n = text.Bytes();
    if (!bytes || marker.size() > n)
        return -1;
    for (std::size_t at = 0; at + marker.size() <= n; ++at)
        if (std::memcmp(bytes + at, marker.data(), marker.size()) == 0)
            return long(at);
    return -1;
}

} // namespace

bool CString::IsTokstring() const
{
    return Bytes() >= 3 && std::memcmp(GetBytes(), "$$$", 3) == 0;
}

CString& CString::ConvertTokstring()
{
    if (!IsTokstring())
        return *this;
    const unsigned char* bytes = GetBytes();
    const unsigned int n = Bytes();
    unsigned int equals = 3;
    while (equals < n && bytes[equals] != '=')
        ++equals;
    const std::string key(reinterpret_cast<const char*>(bytes) + 3, equals - 3);
    if (key.empty() || key.find('\0') != std::string::npos) {
        Clear();
        return *this;
    }
    CString fallback;
    if (equals < n)
        fallback.AssignUTF8(bytes, equals + 1, n - equals - 1);

    CProcessInterface* process = CProcessInterface::Get();
    const bool selfLocalized = process && process->IsSelfLocalized();
    CStringTable* table = CStringTable::Get(true);
    if (table) {
        if (const CString* hit = table->Lookup(key.c_str())) {
            *this = *hit;
            return *this;
        }
    }
    if (!(process && !selfLocalized && process->TranslateTokstring(*this))) {
        *this = fallback;
        ConvertEscapeSequences();
    }
    if (table)
        table->Insert(key.c_str(), *this, false);
    return *this;
}

CString& CString::ConvertEscapeSequences()
{
    CArray<unsigned int, CObjectBlock> units;
    const unsigned int count = GetUnicode(units);
    const unsigned int* c = units.Data();
    CString out;
    for (unsigned int i = 0; i < count; ++i) {
        const bool caret = c[i] == '^';
        if ((!caret && c[i] != '\\') || i + 1 == count) {
            out.Append(c[i]);
            continue;
        }
        const unsigned int second = c[i + 1];
        if (!caret) {
            if (const unsigned int r = BackslashCharacter(second))
                out.Append(r);
            else
                out.Append(c[i]).Append(second);
            ++i;
            continue;
        }
        if (second == '+') {
            i += 1; // the caret and the plus
            unsigned int value = 0;
            unsigned int digits = 0;
            while (digits < 4 && i + 1 < count) {
                value = value * 16 + HexDigit(c[++i]);
                ++digits;
            }
            if (digits == 0)
                continue; // "+" was the last character: the pair is dropped
            if (digits < 4)
                value *= 16;
            if (value != 0)
                out.Append(value);
            continue;
        }
        if (const char* word = CaretWord(second)) {
            out.Append(CString(word));
        } else if (const unsigned int r = CaretCharacter(second)) {
            out.Append(r);
        } else {
            out.Append(c[i]).Append(second);
        }
        ++i;
    }
    *this = out;
    return *this;
}

CString& CString::ReplaceHatParam(unsigned int n, const CString& value)
{
    const std::string marker = Marker(n);
    const long at = FindBytes(*this, marker);
    if (at < 0)
        return *this;
    CString resolved(value);
    resolved.ConvertTokstring();
    CString out;
    out.AssignUTF8(GetBytes(), unsigned(at));
    out.Append(resolved);
    const unsigned int after = unsigned(at) + unsigned(marker.size());
    if (after < Bytes()) {
        CString tail;
        tail.AssignUTF8(GetBytes(), after, Bytes() - after);
        out.Append(tail);
    }
    *this = out;
    return *this;
}

bool CString::WillReplace(unsigned int n) const
{
    return FindBytes(*this, Marker(n)) >= 0;
}

} // namespace Kalvex
