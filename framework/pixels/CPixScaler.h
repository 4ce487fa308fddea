#pragma once
// The framework's resampler: a source rectangle onto a destination rectangle of
// another size, each axis copied, shrunk by area averaging or grown linearly, for
// 8-bit, 16-bit and float planes. CPixScaler holds the job's hints; CPixmapScaler
// binds it to two pixel maps and works the destination off in 128 x 128 cells, a
// shrinking axis of each cell cut into pieces, one piece per step.
#include "framework/pixels/CPixProcess.h"
#include "framework/pixels/CPixmap.h"
#include "framework/pixels/ScaleHints.h"

namespace Kalvex {

enum EPixSample : int {
    kPixSample_U8 = 0,
    kPixSample_U16 = 1,
    kPixSample_F32 = 2,
};

class CPixScaler : public CPixProcess {
public:
    explicit CPixScaler(EPixSample sample);
    ~CPixScaler() override;

    void DoSetEmpty() override;
    // Records the job; an empty rectangle empties the scaler.
    virtual void SetBounds(const CRectL& dst, const CRectL& src);
    // The source rectangle a part of the destination rectangle reads.
    virtual void SourceRect(const CRectL& dstPart, CRectL& srcPart);
    virtual void Scale(CPixmap& dst, const CPixmap& src, const CRectL& dstPart, const CRectL& srcPart,
                       int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);
    virtual void Scale_U8(CPixmap& dst, const CPixmap& src, const CRectL& dstPart, const CRectL& srcPart,
                          int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);
    virtual void Scale_U16(CPixmap& dst, const CPixmap& src, const CRectL& dstPart, const CRectL& srcPart,
                           int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);
    virtual void Scale_F32(CPixmap& dst, const CPixmap& src, const CRectL& dstPart, const CRectL& srcPart,
                           int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);

    EPixSample SampleType() const { return sampleType; }
    const CRectL& DstBounds() const { return dstBounds; }
    const CRectL& SrcBounds() const { return srcBounds; }
    int XMode() const { return xMode; }
    int YMode() const { return yMode; }
    float XScale() const { return xScale; }
    float YScale() const { return yScale; }

protected:
    template <typename T>
    void ScaleOf(CPixmap& dst, const CPixmap& src, const CRectL& dstPart, const CRectL& srcPart, int dstFirstPlane,
                 int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);

    EPixSample sampleType;
    CRectL dstBounds;
    CRectL srcBounds;
    FScaleHintArray xHints;
    FScaleHintArray yHints;
    float xScale = 1.0f;
    float yScale = 1.0f;
    int xMode = 0;
    int yMode = 0;
};

class CPixmapScaler : public CPixScaler {
public:
    explicit CPixmapScaler(EPixSample sample);
    CPixmapScaler(CPixmap& dst, CPixmap& src, EPixSample sample, int dstFirstPlane, int dstPlaneCount,
                  int srcFirstPlane, int srcPlaneCount);
    CPixmapScaler(CPixmap& dst, CPixmap& src, const CRectL& dstRect, const CRectL& srcRect, EPixSample sample,
                  int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);
    ~CPixmapScaler() override;

    void DoSetEmpty() override;
    bool ComputeCell(int c, int r, unsigned int& count, bool flag, PixProgressProc progress, void* data) override;
    // Checks the rectangles against the pixel maps, then lays the grid and pieces
    // again (every cell back at step 0).
    void SetBounds(const CRectL& dstRect, const CRectL& srcRect) override;
    virtual void ClearPixmaps();
    virtual void SetPixmaps(CPixmap& dst, CPixmap& src, int dstFirstPlane, int dstPlaneCount, int srcFirstPlane,
                            int srcPlaneCount);
    virtual void SetPixmaps(CPixmap& dst, CPixmap& src, const CRectL& dstRect, const CRectL& srcRect, int dstFirstPlane,
                            int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);

    int PiecesAcross() const { return piecesAcross; }
    int PiecesDown() const { return piecesDown; }

protected:
    CPixmap* dstPixmap = nullptr;
    CPixmap* srcPixmap = nullptr;
    int dstFirstPlane = 0;
    int dstPlaneCount = -1;
    int srcFirstPlane = 0;
    int srcPlaneCount = -1;
    int piecesAcross = 0;
    int piecesDown = 0;
};

// The whole source onto the whole destination, or a source rectangle onto a
// destination rectangle, at once. An invalid job changes nothing.
void ScalePixels(CPixmap& dst, const CPixmap& src, EPixSample sample, int dstFirstPlane, int dstPlaneCount,
                 int srcFirstPlane, int srcPlaneCount);
void ScalePixels(CPixmap& dst, const CPixmap& src, const CRectL& dstRect, const CRectL& srcRect, EPixSample sample,
                 int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);

} // namespace Kalvex
