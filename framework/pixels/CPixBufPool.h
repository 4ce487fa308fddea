#pragma once
// Idle scratch buffers kept by kind (sample width 8, 16, 32 or 64 bits and 1 to
// 8 planes) and handed back last in, first out, so that repeated operations
// reuse memory. A buffer on loan belongs to the caller until Release.
#include "framework/pixels/CPixBuffer.h"

namespace Kalvex {

class CPixBufPool {
public:
    CPixBufPool(int rowAlign, unsigned int quantum);
    ~CPixBufPool();
    CPixBufPool(const CPixBufPool&) = delete;
    CPixBufPool& operator=(const CPixBufPool&) = delete;

    // The buffer of that kind released last, unchanged, or a new empty one.
    CPixBuffer* Acquire(int pixBits, int planes);
    // Keeps the buffer with its memory; one of no pooled kind is deleted.
    void Release(CPixBuffer* buffer);
    // Deletes every idle buffer.
    void DisposeAll();

    int RowAlign() const { return rowAlign_; }
    unsigned int Quantum() const { return quantum_; }

private:
    struct List {
        CPixBuffer* head = nullptr;
        CPixBuffer* tail = nullptr;
    };
    static constexpr int kWidths = 4;
    static constexpr int kPlaneCounts = 8;
    // Null for a kind that is never pooled.
    List* ListFor(int pixBits, int planes);

    List lists_[kWidths][kPlaneCounts];
    int rowAlign_;
    unsigned int quantum_;
};

} // namespace Kalvex
