#include "framework/pixels/CBlendTable.h"

#include "framework/foundation/CService.h"

namespace Kalvex {

CBlendTable::CBlendTable() : CMemoryBlock(65536)
{
    unsigned char* t = GetData();
    // Rows a and 255 - a together: a x v / 255 and v - a x v / 255, both rounded.
    for (unsigned a = 255; a >= 128; --a) {
        unsigned char* row = t + a * 256;
        unsigned char* mirror = t + (255 - a) * 256;
        for (unsigned v = 0; v < 256; ++v) {
            const unsigned p = (a * v + 127) / 255;
            row[v] = static_cast<unsigned char>(p);
            mirror[v] = static_cast<unsigned char>(v - p);
        }
    }
}

CBlendTable* CBlendTable::Get(bool create)
{
    static CServiceT<CBlendTable> holder;
    return holder.Get(create);
}

} // namespace Kalvex
