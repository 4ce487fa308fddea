#pragma once
// A basic pixel map whose planes lie one after another in a heap block it owns:
// the usual image buffer. With a block quantum of 0 the block always has the
// exact size the pixels need; with 1 or more it only grows, in multiples of the
// quantum.
#include "framework/foundation/CBlock.h"
#include "framework/pixels/CBasicPixmap.h"

namespace Kalvex {

class CMemoryPixmap : public CBasicPixmap {
public:
    // A 0 x 0 map at (0, 0) without memory.
    CMemoryPixmap(int pixBits, int planes, int rowAlign, unsigned int quantum);
    CMemoryPixmap(int pixBits, int width, int height, int planes, int rowAlign, unsigned int quantum);
    CMemoryPixmap(int pixBits, int left, int top, int width, int height, int planes, int rowAlign,
                  unsigned int quantum);
    CMemoryPixmap(const CRectL& bounds, int pixBits, int planes, int rowAlign, unsigned int quantum);
    CMemoryPixmap(const CMemoryPixmap& other);
    CMemoryPixmap& operator=(const CMemoryPixmap& other);
    ~CMemoryPixmap() override;

    void SetEmpty() override;
    // A failed allocation leaves the old size, row bytes and block and passes on.
    void SetDimensions(int width, int height) override;
    unsigned char* Base() const override { return block_.GetData(); }

    virtual void AllocatePixels(unsigned long bytes);
    virtual void FreePixels();

    unsigned int Quantum() const { return quantum_; }
    // The pixel block's size in bytes.
    std::uint64_t BlockSize() const { return block_.GetSize(); }

private:
    void AllocateForDimensions();

    CMemoryBlock block_;
    unsigned int quantum_;
};

} // namespace Kalvex
