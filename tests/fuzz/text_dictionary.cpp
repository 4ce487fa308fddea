// Any bytes as a 'Tkst' text dictionary: every line ends in the table or is ignored,
// and every text stored can be resolved again.
#include <cstddef>
#include <cstdint>

#include "framework/foundation/CBlock.h"
#include "framework/foundation/CStringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Kalvex::CStringTable table;
    Kalvex::CObjectBlock block;
    if (size)
        block.Assign(data, 0, size);
    table.AddDictionary(block, true);
    table.AddDictionary(block, false);
    for (unsigned int b = 0; b < table.BucketCount(); ++b)
        for (const auto* e = table.Buckets()[b]; e; e = e->next) {
            Kalvex::CString text(e->value);
            text.ConvertEscapeSequences();
            text.ReplaceHatParam(1, Kalvex::CString("x"));
        }
    return 0;
}
