#pragma once
// The plug-in with a filter record: the layer between the host's entry call and the
// filter object. Entry makes, keeps and deletes the one object, starts and stops the
// framework, routes each selector to its dispatch and turns every outcome into the
// host's 16-bit result; each dispatch records the call and runs the object's hooks in
// a fixed order. A hook answering false refuses the selector (result 1); failures are
// exceptions, which the dispatch's ladder turns into results. Also the memory split
// and the virtual heap on the host's buffers, and the record's procs.
#include <cstdint>
#include <functional>

#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
#include "framework/foundation/CString.h"
#include "plugin/host/CMarrowickPlugin.h"

namespace Kalvex {

class CVirtualAllocator;

class CMarrowickFilter : public CMarrowickPlugin {
public:
    // Filter flag bit: the parameters selector was served in this invocation.
    enum : unsigned int { kParametersServed = 1u << 0 };

    // The factory the shell defines: a new filter object. The argument is ignored.
    static CMarrowickFilter* Create(int creationArgument);
    // Serves one host call and always writes the result; nothing escapes.
    static void Entry(short selector, FilterRecord* record, void** data, short* result, int creationArgument);
    // The live filter, or null.
    static CMarrowickFilter* Get() { return current_; }

    // A global of the shell that an about object made while a filter lives would take
    // over: save answers it, restore puts the saved value back once the about object
    // has died. Kept for the process.
    struct GlobalKeeper {
        std::function<void*()> save;
        std::function<void(void*)> restore;
    };
    static void AddGlobalKeeper(GlobalKeeper keeper);

    CMarrowickFilter(CFlags<unsigned int> pluginFlags, CFlags<unsigned int> filterFlags);
    ~CMarrowickFilter() override;

    CFlags<unsigned int> GetFilterFlags() const { return filterFlags_; }
    void* const* GetDataSlot() const { return data_; }
    void** GetDataSlot() { return data_; }

    virtual FilterRecord* GetFilterRecord() const { return record_; }
    virtual short GetSelector() const { return selector_; }
    virtual bool DoParameters() { return true; }
    virtual bool DoPrepareMemory();
    virtual bool DoPrepare() { return true; }
    virtual bool DoStart() { return false; }
    virtual bool DoContinue() { return true; }
    virtual void DoFinish() {}
    virtual short DispatchAbout(AboutRecord* record, void** data);
    virtual short DispatchParameters(FilterRecord* record, void** data);
    virtual short DispatchPrepare(FilterRecord* record, void** data);
    virtual short DispatchStart(FilterRecord* record, void** data);
    virtual short DispatchContinue(FilterRecord* record, void** data);
    virtual short DispatchFinish(FilterRecord* record, void** data);

    void ConfigureVirtualHeap() override;
    bool UsesHostBufferSuite() const { return useHostBufferSuite_; }
    void SetUsesHostBufferSuite(bool on) { useHostBufferSuite_ = on; }
    bool IsVirtualHeapConfigured() const { return heapConfigured_; }

    // The record's procs and pointers; null without a record.
    BufferProcs* GetBufferProcs() const override { return record_ ? record_->bufferProcs : nullptr; }
    ResourceProcs* GetResourceProcs() const override { return record_ ? record_->resourceProcs : nullptr; }
    HandleProcs* GetHandleProcs() const override { return record_ ? record_->handleProcs : nullptr; }
    ImageServicesProcs* GetImageServicesProcs() const override
    {
        return record_ ? record_->imageServicesProcs : nullptr;
    }
    PropertyProcs* GetPropertyProcs() const override { return record_ ? record_->propertyProcs : nullptr; }
    ChannelPortProcs* GetChannelPortProcs() const override { return record_ ? record_->channelPortProcs : nullptr; }
    TestAbortProc GetTestAbortProc() const override { return record_ ? record_->testAbort : nullptr; }
    ProgressProc GetProgressProc() const override { return record_ ? record_->updateProgress : nullptr; }
    std::uint32_t GetHostSignature() const override { return record_ ? record_->hostSignature : 0; }
    HostProc GetHostProc() const override { return record_ ? record_->hostProc : nullptr; }
    ProcessEventProc GetProcessEventProc() const override { return record_ ? record_->processEvent : nullptr; }
    DisplayPixelsProc GetDisplayPixelsProc() const override { return record_ ? record_->displayPixels : nullptr; }
    AdvanceStateProc GetAdvanceStateProc() const override { return record_ ? record_->advanceState : nullptr; }
    ColorServicesProc GetColorServicesProc() const override { return record_ ? record_->colorServices : nullptr; }
    PlugInMonitor* GetPlugInMonitor() const override { return record_ ? &record_->monitor : nullptr; }
    DescriptorParameters* GetDescriptorParameters() const override
    {
        return record_ ? record_->descriptorParameters : nullptr;
    }
    DocumentDesc* GetDocumentInfo() const override { return record_ ? record_->documentInfo : nullptr; }
    void* GetPlatformData() const override;
    HostBasic* GetHostBasic() const override;
    void* GetPluginRef() const override;

    bool HasBigDocumentSupport() const override { return record_ && record_->bigDocumentData; }
    bool UsingBigDocuments() const override;
    void SetBigDocuments(bool on) override;
    bool ShowDialog() const override;

    // The record's buffer space, and its maximum space less the buffer space.
    unsigned int GetBufferBytes() const override;
    unsigned int GetPluginBytes() const override;

    // Channel groups: 0 and above a layer, then the target, merged image, selection,
    // alpha channels and none.
    enum : int { kGroupTarget = -1, kGroupMerged = -2, kGroupSelection = -3, kGroupAlpha = -4, kGroupNone = -5 };

    // The record's image mode through the mode tables.
    int GetModeSamples() const;
    int GetModeSampleDepth() const;
    int GetModePixelDepth() const;
    int GetModeColorSpace() const;
    int GetModeSampleBytes() const { return GetModeSampleDepth() / 8; }
    int GetModePixelBytes() const { return GetModePixelDepth() / 8; }
    bool IsDisplayMode() const;
    bool IsRGBDisplay() const;
    bool IsGrayDisplay() const;

    void GetBackgroundColor(unsigned char color[4]) const;
    void GetForegroundColor(unsigned char color[4]) const;
    void GetBackgroundColor16(unsigned short color[4]) const;

    // Geometry in framework form, from the 32-bit fields while big documents are used.
    CPointL ImageSize() const;
    CPointL WholeSize() const;
    CPointL FloatCoord() const;
    CRectL FilterRect() const;
    void GetFilterRect(CRectL& rect) const { rect = FilterRect(); }
    CRectL InRect() const;
    CRectL OutRect() const;
    CRectL MaskRect() const;
    void SetInRect(const CRectL& rect);
    void SetOutRect(const CRectL& rect);
    void SetMaskRect(const CRectL& rect);
    void SetEmptyInRect() { SetInRect(CRectL()); }
    void SetEmptyOutRect() { SetOutRect(CRectL()); }
    void SetEmptyMaskRect() { SetMaskRect(CRectL()); }
    void GetImageRect(CRectL& rect) const;
    void GetTargetRect(CRectL& rect) const;
    void GetMergedRect(CRectL& rect) const;
    void GetDocumentOffset(CPointL& offset) const;
    double GetImageXRes() const;
    double GetImageYRes() const;

    bool IsFloating() const;
    bool HasMask();
    bool HasSelection();
    void SetAutoMask(bool on);
    bool HasTransparency() const;
    bool HasEditableTransparency() const;
    bool HasProtectedTransparency() const;

    bool HasLayerMask();
    bool HasMergedComposite();
    bool HasMergedTransparency();
    bool HasFilterMask();
    bool IsColorCompositeTarget() const;
    bool IsColorChannelTarget() const;
    bool IsLayerMaskTarget() const;
    bool IsAlphaChannelTarget() const;
    bool IsFilterMaskTarget() const;
    unsigned LayerCount() const;
    LayerDesc* GetLayer(unsigned i) const;
    CString GetLayerName(unsigned i) const;
    bool LayerHasTransparency(unsigned i) const;
    bool LayerHasMask(unsigned i) const;
    unsigned AlphaCount() const;
    ChannelReadDesc* GetAlpha(unsigned i) const;
    CString GetAlphaName(unsigned i) const;
    ChannelReadDesc* GetChannelDesc(int group, int index) const;
    void GetLayerChannelReadDesc(int group, ChannelReadDesc*& channels, ChannelReadDesc*& transparency);

    // Zeroes the in, out and mask requests and plane ranges, in both coordinate widths.
    void ClearDataRequests();
    // Writes planes 0 .. planes - 1 (planes below 1: all) of the pixmap over rect, clipped
    // to the image and the pixmap, through the out-data request, leaving no request
    // pending. A pixmap whose sample size is not the mode's, with fewer planes than
    // asked, or out rows too short for a row is refused (CSystemError -50); a
    // cancelled advance is CAbort, another host result CSystemError.
    void SetOutData(class CBasicPixmap& pixmap, const CRectL& rect, int planes);
    void SetOutData(class CBasicPixmap& pixmap, int planes);

    // Every plane of dst over its bounds from src at the same place, (s x 255 + 16384)
    // >> 15; dstMode is srcMode's 8-bit mode, or -1.
    static void DownSamplePixels16To8(CBasicPixmap& dst8, const CBasicPixmap& src16, int& dstMode, int srcMode);
    // One channel (GetChannelDesc) into plane 0; the area the channel misses gets
    // fillValue. A failed host read is a silent CAbort; a pixmap whose pixel bits are
    // not the image's sample depth is refused (CSystemError -50).
    void GetChannelPixmap(CBasicPixmap& pixmap, int group, int index, unsigned fillValue);

    // A channel group into the pixmap: the mode's colour planes, then a transparency
    // plane when the pixmap has one more; what the layer's data misses comes from the
    // under-group, or (under-group none) from the edge treatment, its transparency 0.
    // fillValues: one per plane in the pixmap's sample size, or null for zeros.
    void GetLayerPixmap(CBasicPixmap& pixmap, int group, int underGroup, int edge, const void* fillValues);

    // The group over the display's bounds as an 8-bit display pixmap: a gray image read
    // straight into it (gray, transparency), any other drawn by the host into the draw
    // tools' display image and merged with its transparency (R, G, B, X with four planes
    // or more, else inverted gray and X); blackMat premultiplies by the transparency.
    void GetLayerDisplayPixmap(CMemoryPixmap& display, int group, int underGroup, bool blackMat);
    // The same for nativeRect of an 8-bit native pixmap into displayRect of the display.
    void NativeToDisplayPixmap(CMemoryPixmap& display, CMemoryPixmap& native, const CRectL& displayRect,
                               const CRectL& nativeRect, bool blackMat);

    // DisplayModePixmap in the record's image mode.
    void DisplayPixmap(const CMemoryPixmap& pixmap, const CRectL& rect, CSystemPort& port, int h, int v, bool withMask);
    // The group (over its under-group, edge mode 0) read over rect into a pixmap of the
    // record's sample depth with a transparency plane, drawn at (h, v) with that plane as
    // its mask.
    void DisplayLayer(const CRectL& rect, CSystemPort& port, int h, int v, int group, int underGroup);

    // The resolution levels of the group's first channel; 0 without channels.
    int LayerLevelCount(int group);
    // The record's ICC profile, kept and locked, when the record allows profiles; null
    // otherwise. Release unlocks and forgets it.
    char* GetICCProfileData();
    void ReleaseICCProfileData();

    // The document's title: its Unicode name, else its 8-bit title; empty without them.
    void GetDocumentTitle(CString& title);

    CString GetWindowClassName(int windowClass) override;
    unsigned int GetWindowSignature(int signature) override;

private:
    void NativeToDisplay(CMemoryPixmap& display, CMemoryPixmap& native, const CRectL& displayRect,
                         const CRectL& nativeRect, bool blackMat, int mode);
    template <typename Step>
    short Guarded(Step step);
    void Record(FilterRecord* record, void** data, short selector);
    // Gives the virtual heap's blocks back to the host's buffers and removes the
    // allocator this object installed, while the host session it came from lives.
    void ReleaseHostBuffers() noexcept;

    static inline CMarrowickFilter* current_ = nullptr;

    CFlags<unsigned int> filterFlags_;
    FilterRecord* record_ = nullptr;
    void** data_ = nullptr;
    short selector_ = -1;
    bool useHostBufferSuite_ = true;
    bool heapConfigured_ = false;
    // The tile allocator this object installed (the framework owns it).
    CVirtualAllocator* hostBuffers_ = nullptr;
    HostHandle iccProfile_ = nullptr;
};

} // namespace Kalvex
