#pragma once
// Steps several iterators, one per operand (destinations and sources), over pieces
// that are segments of all of them at once, and calls a pixel-operation callback
// for each piece with the tiles of every operand checked out. Operands whose
// requests lie inside one tile are single-pass; the others walk the main grid
// (aligned with the first of them) or a second grid, whose operands are cut again
// inside each main-grid segment through working copies.
#include "framework/foundation/CArray.h"
#include "framework/foundation/CBlock.h"
#include "framework/foundation/CRect.h"
#include "framework/pixels/CPixIterator.h"

namespace Kalvex {

class CPixmap;
class CPixScanner;

// The object form of a scan callback; answers false to end the scan.
class CScannerPixop {
public:
    virtual ~CScannerPixop();
    virtual bool ScanSegment(const CPixScanner& scanner) = 0;
};

class CPixScanner {
public:
    using Callback = bool (*)(const CPixScanner& scanner, void* data);

    CPixScanner();
    CPixScanner(CPixmap& pixmap, const CRectL& request, int firstPlane, int planeCount);
    CPixScanner(CPixmap& a, CPixmap& b, const CRectL& requestA, const CRectL& requestB, int firstPlaneA,
                int planeCountA, int firstPlaneB, int planeCountB);
    CPixScanner(const CPixScanner&) = delete;
    CPixScanner& operator=(const CPixScanner&) = delete;
    ~CPixScanner();

    // A request with nothing inside its map, of another size than the first
    // operand's, or aligned with neither grid does not join; nothing reports it.
    void Append(CPixmap& pixmap, const CRectL& request, int firstPlane, int planeCount);
    // Calls back once per piece until the callback answers false; a failure passes
    // after every tile was checked in.
    void Scan(Callback callback, void* data);
    void Scan(CScannerPixop& op);
    void Dispose();

    // What the callback reads: operand i is the i-th that joined.
    int GetOperandCount() const { return static_cast<int>(operands_.Count()); }
    CPixIterator& GetOperand(int i) const { return *operands_[i]; }
    int GetSinglePassCount() const { return static_cast<int>(singlePass_.Count()); }
    int GetMainGridCount() const { return static_cast<int>(mainGrid_.Count()); }
    int GetSecondGridCount() const { return static_cast<int>(secondGrid_.Count()); }

private:
    // Grows by one entry per insertion, in steps of four pointers.
    class List : public CArray<CPixIterator*, CObjectBlock> {
    public:
        List() : CArray<CPixIterator*, CObjectBlock>(0, 4 * sizeof(CPixIterator*)) {}
    };

    static bool OpFunction(const CPixScanner& scanner, void* data);
    // Steps each iterator of the list once in order; false at the first that fails.
    static bool StepAll(List& list);
    void ScanPieces(Callback callback, void* data);

    List owned_;
    List operands_;
    List singlePass_;
    List mainGrid_;
    List secondGrid_;
    List copies_;
};

} // namespace Kalvex
