/*
 * Fills the table of localised texts from dictionary resources. The constructor runs the resources
 * through a container into one line parser, which collects a key and a text unit by unit and hands
 * a finished line on to be unescaped and inserted. The parser reads forward from the container's
 * current position and sets its byte order, so a container passed in may come back changed.
 * Lookups return pointers into the table's own entries.
 */
#include "framework/foundation/CStringTable.h"

#include "framework/foundation/CContainer.h"
#include "framework/foundation/CResourcePort.h"
#include "framework/foundation/CService.h"
#include "platform/resources/ResourceFile.h"

namespace Kalvex {

namespace {

constexpr unsigned int kDictionaryType = Native::FourCharCode("Tkst");

CServiceT<CStringTable>& Holder()
{
    // Built on the first call, so its construction does not depend on the order in which source
    // files initialise their statics.
    static CServiceT<CStringTable> holder;
    return holder;
}

} // namespace

CStringTable::CStringTable() : CSymbolTable<CString>(1021)
{
    const CResourcePort module(GetModuleResourcePort(), false);
    const unsigned int count = module.ResourceCount(kDictionaryType);
    for (unsigned int i = 0; i < count; ++i) {
        CMemoryBlock block;
        if (module.GetByIndex(block, kDictionaryType, i, true))
            AddDictionary(block, true);
    }
}

CStringTable* CStringTable::Get(bool create)
{
    return Holder().Get(create);
}

const CString* CStringTable::Lookup(const char* key) const
{
    const Entry* e = Find(key);
    return e ? &e->value : nullptr;
}

void CStringTable::AddDictionary(CBlock& block, bool replace)
{
    CBlockContainer container(block);
    AddDictionary(container, replace);
}

void CStringTable::AddDictionaryLine(const CArray<char, CObjectBlock>& key,
                                     const CArray<unsigned short, CObjectBlock>& text, bool replace)
{
    // The key array ends in its NUL: one character at least means two entries.
    if (key.Count() < 2)
        return;
    CString value;
    if (text.Count())
        value.AssignUTF16(text.Data(), unsigned(text.Count()));
    value.ConvertEscapeSequences();
    Insert(key.Data(), value, replace);
}

void CStringTable::AddDictionary(CContainer& container, bool replace)
{
    const std::uint64_t length = container.GetLength() - container.GetPosition();
    if (length < 4)
        return;
    // A last odd byte is ignored: 7 bytes give 3 units.
    std::uint64_t units = length / 2;

    container.swap = true; // big-endian unless marked otherwise
    const std::uint16_t first = container.Get_unum16();
    if (first == 0xFEFF) {
        --units;
    } else if (first == 0xFFFE) {
        container.swap = false;
        --units;
    } else {
        // The first unit was ordinary text, so it is put back and parsed with the first line;
        // units still counts it.
        container.SetReadPosition(container.GetPosition() - 2);
    }

    CArray<char, CObjectBlock> key(0, 64);
    CArray<unsigned short, CObjectBlock> text(0, 256);
    bool inText = false; // past the line's first "="
    bool keyStarted = false;
    bool escaped = false;
    const auto endLine = [&] {
        // The opening quotation mark is skipped before the key, so its partner at the end of the
        // text goes too: "$$$/A=Hi" gives the key /A and the text Hi.
        if (text.Count() && text[text.Count() - 1] == u'"')
            text.SetCount(text.Count() - 1);
        if (key.Count()) {
            key.Append('\0');
            AddDictionaryLine(key, text, replace);
        }
        key.Clear();
        text.Clear();
        inText = keyStarted = escaped = false;
    };

    for (std::uint64_t i = 0; i < units; ++i) {
        const std::uint16_t unit = container.Get_unum16();
        // A backslash is dropped and the unit after it kept as it is, except that a line break
        // still ends the line.
        if (escaped) {
            escaped = false;
            if (unit != 0x0D && unit != 0x0A) {
                text.Append(unit);
                continue;
            }
        }
        if (unit == 0x0D || unit == 0x0A) {
            endLine();
        } else if (inText) {
            if (unit == u'\\')
                escaped = true;
            else
                text.Append(unit);
        } else if (unit == u'=') {
            inText = true;
        } else if (!keyStarted && (unit == u'"' || unit == u'$')) {
            // quotation marks and dollar signs before the key are skipped
        } else {
            keyStarted = true;
            key.Append(char(unit & 0xFF));
        }
    }
    // The last line may lack a line break; if it had one, the key is empty and this adds nothing.
    endLine();
}

} // namespace Kalvex
