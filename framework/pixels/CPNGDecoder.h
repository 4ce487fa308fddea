#pragma once
// The framework's own PNG reader: 8-bit samples of the five colour types, a
// palette, tRNS transparency and Adam7 interlacing, into a planar memory pixmap.
// Ancillary chunks are skipped through handlers a subclass may take over; CRCs are
// read and never compared.
#include "framework/foundation/CBlock.h"
#include "framework/foundation/CContainer.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPNGFormat.h"
#include "framework/pixels/CPixels.h"

namespace Kalvex {

class CPNGDecoder : public CPNGFormat {
public:
    CPNGDecoder();
    ~CPNGDecoder() override;

    void Reset() override;
    virtual bool ReadSignature(CStream& s);
    // The signature error when ReadSignature gives false.
    virtual bool TestSignature(CStream& s);
    // Reads one chunk's length, type and data; returns its CRC.
    virtual unsigned int ReadChunk(CStream& s, CMemoryContainer& data, unsigned int& type, unsigned int& length);
    virtual void ReadHeader(CStream& s);
    virtual bool Process_IDAT(CMemoryContainer& data, unsigned int length);
    virtual bool Process_PLTE(CMemoryContainer& data, unsigned int length);
    virtual bool Process_cHRM(CMemoryContainer& data, unsigned int length);
    virtual bool Process_gAMA(CMemoryContainer& data, unsigned int length);
    virtual bool Process_iCCP(CMemoryContainer& data, unsigned int length);
    virtual bool Process_sBIT(CMemoryContainer& data, unsigned int length);
    virtual bool Process_sRGB(CMemoryContainer& data, unsigned int length);
    virtual bool Process_bKGD(CMemoryContainer& data, unsigned int length);
    virtual bool Process_hIST(CMemoryContainer& data, unsigned int length);
    virtual bool Process_tRNS(CMemoryContainer& data, unsigned int length);
    virtual bool Process_pHYs(CMemoryContainer& data, unsigned int length);
    virtual bool Process_sPLT(CMemoryContainer& data, unsigned int length);
    virtual bool Process_tIME(CMemoryContainer& data, unsigned int length);
    virtual bool Process_iTXt(CMemoryContainer& data, unsigned int length);
    virtual bool Process_tEXt(CMemoryContainer& data, unsigned int length);
    virtual bool Process_zTXt(CMemoryContainer& data, unsigned int length);
    virtual bool ProcessOther(CMemoryContainer& data, unsigned int type, unsigned int length);
    // A handler answering false ends the chunk loop.
    virtual bool ProcessChunk(CMemoryContainer& data, unsigned int type, unsigned int length);
    virtual void ProcessChunks(CStream& s);
    // A new pixmap the caller owns, or null for a colour type without an output form.
    virtual CMemoryPixmap* StreamToPixmap(CStream& s);
    // From the container's first byte.
    virtual CMemoryPixmap* ContainerToPixmap(CContainer& c);

    int InflateData(CMemoryBlock& source, CMemoryBlock& destination);
    void ReverseFilter(CMemoryBlock& data);
    void ReverseFilterImage(unsigned char* data, int bytesPerPixel, int rowBytes, int rows);
    // Each reads the bytesPerPixel bytes in front of row (and of previous, for Paeth)
    // as the left neighbours of its first pixel.
    void ReverseSubFilter(unsigned char* row, unsigned int bytesPerPixel, unsigned int count);
    void ReverseUpFilter(unsigned char* previous, unsigned char* row, unsigned int count);
    void ReverseAverageFilter(unsigned char* previous, unsigned char* row, unsigned int bytesPerPixel,
                              unsigned int count);
    void ReversePaethFilter(unsigned char* previous, unsigned char* row, unsigned int bytesPerPixel,
                            unsigned int count);
    void RenderImage(CMemoryPixmap& pixmap, CMemoryBlock& data);
    void RenderPass(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass);
    void RenderGray(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass);
    void RenderGrayAlpha(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass);
    void RenderGrayKeyAlpha(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass);
    void RenderRGB(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass);
    void RenderRGBAlpha(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass);
    void RenderRGBKeyAlpha(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass);
    void RenderIndex(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass);
    void RenderIndexAlpha(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass);

protected:
    CMemoryBlock compressed;
};

} // namespace Kalvex
