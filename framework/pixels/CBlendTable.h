#pragma once
// The 256 x 256 table of a x v / 255 rounded to the nearest integer: entry
// a x 256 + v. Users premultiply a sample by alpha as entry [alpha x 256 + sample].
// A framework service, made on first use and disposed at framework shut-down.
#include "framework/foundation/CBlock.h"

namespace Kalvex {

class CBlendTable : public CMemoryBlock {
public:
    // Allocates and fills the table; a failed allocation passes as the memory
    // layer's exception.
    CBlendTable();

    // The table; with create it is made when there is none, else null then.
    static CBlendTable* Get(bool create);

    const unsigned char* Table() const { return GetData(); }
    unsigned char At(unsigned a, unsigned v) const { return GetData()[a * 256 + v]; }
};

} // namespace Kalvex
