#pragma once
// The process object of a plug-in inside the Marrowick host: which host product and
// version runs it, the host's named suites (acquired by name and version on first
// use, kept, and released when the object dies), the host's handle, buffer, resource
// and property services, the scripting state of the call, the scratch volumes, and
// the host-facing side of the user interface: string translation, theme, palettes,
// wait cursor, host events, open, close and about. There is one per invocation,
// reached as Get(). Queries of missing host services answer null, 0 or false; the
// services that must deliver throw CMarrowickError with the host's result.
#include <cstdint>
#include <list>
#include <memory>

#include "framework/drawing/CProcessAppearance.h"
#include "framework/foundation/CFlags.h"
#include "framework/pixels/CImagePort.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CVirtualPixmap.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CSystemAlert.h"
#include "hostapi/FilterRecord.h"
#include "platform/ui/Event.h"

namespace Kalvex {

class CMenuBar;
class CString;

class CMarrowickPlugin : public CProcess, public CProcessAppearance {
public:
    // Plug-in flag bits.
    enum : unsigned int {
        kHidePalettes = 1u << 0, // hide the host's palettes while open
        kKeepHostMenuBar = 1u << 1, // install no menu bar of the plug-in
        kServingFilter = 1u << 3, // a filter selector is being served
        kServingAbout = 1u << 5, // the about selector is being served
    };

    // The host's error for a missing service or a null answer.
    static constexpr std::int16_t kMemoryFull = -108;
    // The most UTF-16 units a host translation may have.
    static constexpr std::uint32_t kMaxTranslationUnits = 1u << 16;

    static CMarrowickPlugin* Get() { return current_; }
    static void Set(CMarrowickPlugin* plugin) { current_ = plugin; }

    explicit CMarrowickPlugin(CFlags<unsigned int> flags);
    ~CMarrowickPlugin() override;

    CFlags<unsigned int> GetPluginFlags() const { return flags_; }
    void SetPluginFlags(unsigned int mask, bool on) { flags_.Set(mask, on); }
    AboutRecord* GetAboutRecord() const { return aboutRecord_; }
    void SetAboutRecord(AboutRecord* record) { aboutRecord_ = record; }

    // Host identity.
    virtual std::uint32_t HostSignature();
    virtual std::uint32_t HostVersion();
    virtual long GetMarrowickHostTileSize();
    virtual bool IsMarrowickHost() const;
    bool IsPellmarkHost() const override;
    virtual bool IsQuenbyHost() const;
    virtual bool IsCorvaneHost() const;
    virtual bool IsKinemarHost() const;

    // The record's procs; null in this base, which has no record.
    virtual BufferProcs* GetBufferProcs() const { return nullptr; }
    virtual ResourceProcs* GetResourceProcs() const { return nullptr; }
    virtual HandleProcs* GetHandleProcs() const { return nullptr; }
    virtual ImageServicesProcs* GetImageServicesProcs() const { return nullptr; }
    virtual PropertyProcs* GetPropertyProcs() const { return nullptr; }
    virtual ChannelPortProcs* GetChannelPortProcs() const { return nullptr; }
    virtual TestAbortProc GetTestAbortProc() const { return nullptr; }
    virtual ProgressProc GetProgressProc() const { return nullptr; }
    virtual std::uint32_t GetHostSignature() const;
    virtual HostProc GetHostProc() const { return nullptr; }
    virtual ProcessEventProc GetProcessEventProc() const { return nullptr; }
    virtual DisplayPixelsProc GetDisplayPixelsProc() const { return nullptr; }
    virtual AdvanceStateProc GetAdvanceStateProc() const { return nullptr; }
    virtual ColorServicesProc GetColorServicesProc() const { return nullptr; }
    virtual PlugInMonitor* GetPlugInMonitor() const { return nullptr; }
    virtual DescriptorParameters* GetDescriptorParameters() const { return nullptr; }
    virtual DocumentDesc* GetDocumentInfo() const { return nullptr; }
    // Those of the about record.
    virtual void* GetPlatformData() const;
    virtual HostBasic* GetHostBasic() const;
    virtual void* GetPluginRef() const;

    // The action suites, acquired through GetHostBasic() as it answers now.
    virtual const ActionSuite* GetQXBasicActionControlProcs();
    virtual const ActionSuite* GetQXActionReferenceProcs();
    virtual const ActionDescriptorSuite5* GetQXActionDescriptorProcs();
    virtual const ActionSuite* GetQXActionListProcs();

    virtual bool IsPluginHiDPI() const { return false; }
    virtual bool Is1080pCompliant() const { return false; }
    virtual bool HasAdvanceStateProc() const { return GetAdvanceStateProc() != nullptr; }
    virtual bool HasDisplayPixelsProc() const { return GetDisplayPixelsProc() != nullptr; }
    virtual bool HasColorServicesProc() const { return GetColorServicesProc() != nullptr; }
    virtual bool HasBufferProcs() const;
    virtual bool HasHandleProcs() const;
    virtual bool HasResourceProcs() const;
    virtual bool HasPropertyProcs() const;
    virtual bool HasChannelPortProcs();
    virtual bool HasBigDocumentSupport() const { return false; }
    virtual bool UsingBigDocuments() const { return false; }
    virtual void SetBigDocuments(bool) {}
    virtual bool KeepHostMenuBar() const { return flags_.IsSet(kKeepHostMenuBar); }
    virtual void SetKeepHostMenuBar(bool keep) { flags_.Set(kKeepHostMenuBar, keep); }

    // Handles.
    virtual char** NewHandle(unsigned int size);
    virtual void DisposeHandle(char** handle);
    virtual void DisposeRegularHandle(char** handle);
    virtual unsigned int GetHandleSize(char** handle);
    virtual void SetHandleSize(char** handle, unsigned int size);
    virtual char* LockHandle(char** handle, bool moveHigh);
    virtual void UnlockHandle(char** handle);
    virtual void RecoverSpace(unsigned int size);

    // Buffers.
    virtual QXBuffer* AllocateBuffer(unsigned int size);
    virtual char* LockBuffer(QXBuffer* buffer, bool moveHigh);
    virtual void UnlockBuffer(QXBuffer* buffer);
    virtual void FreeBuffer(QXBuffer* buffer);
    virtual long BufferSpace();

    // Resources of the host document (indexes from 1).
    virtual short CountResources(unsigned int type);
    virtual char** GetResource(unsigned int type, int index);
    virtual void DeleteResource(unsigned int type, int index);
    virtual void AddResource(unsigned int type, char** handle);

    // Properties.
    virtual bool GetSimpleProperty(unsigned int signature, unsigned int key, int index, long& value);
    virtual void SetSimpleProperty(unsigned int signature, unsigned int key, int index, long value);
    virtual bool GetComplexProperty(unsigned int signature, unsigned int key, int index, char**& handle);
    virtual void SetComplexProperty(unsigned int signature, unsigned int key, int index, char** handle);
    // The host's scratch volumes in its order; false when the host names none.
    virtual bool GetScratchVolumeList(std::list<int>& volumes);

    // Scripting.
    virtual bool IsPlaying();
    virtual bool IsSilent() const;
    virtual bool ShowDialog() const;

    // The sample layout of a host image mode (0 to 17; other modes: 1 sample of 8 bits).
    static int ModeToSamples(int mode);
    static int ModeToSampleDepth(int mode);
    static int ModeToPixelDepth(int mode);
    static int ModeToColorSpace(int mode);
    virtual bool CanReadDescriptor() const;
    virtual bool CanWriteDescriptor() const;

    // Draws through the host's display routine; nothing without it or without a graphics
    // context. The context record carries the port's drawing offset and, for an image
    // port, the memory of its display pixmap. A map of version 2 or above that the host
    // refuses is drawn again as version 1, and so from then on for the process.
    virtual void DisplayPixels(const QXPixelMap& map, const HostRect& source, CSystemPort& port, int h, int v);
    // A planar pixmap of a host mode over rect, drawn at (h, v) of the port in tiles that
    // fit one 512 x 512 offscreen image at the port's backing scale; with withMask the
    // plane after the mode's colour planes is its mask.
    virtual void DisplayModePixmap(const CMemoryPixmap& pixmap, const CRectL& rect, CSystemPort& port, int h, int v,
                                   bool withMask, int mode);
    // The host's transparency checkerboard, size x size, in one plane of 32-bit display
    // pixels (colour) or 8-bit gray, made by the first call and kept by the object (later
    // calls answer it whatever size they ask); cleared where the host cannot draw.
    virtual CVirtualPixmap* GetRGBCheckers(int size);
    virtual CVirtualPixmap* GetGrayCheckers(int size);
    // Whether the process has learned that the host refuses maps of version 2; tests
    // forget it.
    static bool HostRefusesNewPixelMaps() { return refusesNewPixelMaps_; }
    static void ForgetPixelMapRefusal() { refusesNewPixelMaps_ = false; }

    // The memory the host allows: for its buffers and for the plug-in; 0 in this base.
    virtual unsigned int GetBufferBytes() const { return 0; }
    virtual unsigned int GetPluginBytes() const { return 0; }

    // Host windows and events.
    COSWindow OSWindowOwner() const override;
    virtual COSWindow HostWindow() const { return nullptr; }
    virtual void HostEvent(const Native::EventRef& event);
    virtual void ShowMarrowickPalettes();
    virtual void HideMarrowickPalettes();
    virtual void SuspendWaitCursor();
    virtual void ResumeWaitCursor();

    // Usage analytics; nothing without the host's suite.
    virtual short FyrliteLogEvent(const char* category, const char* name, const char* value, int flags);
    virtual short FyrliteNewDataGroup(const char* category, const char* name, const char* value, int& group);
    virtual short FyrliteAddToGroup(int group, const char* name, const char* value);

    // Reads the host's theme through the given property procs.
    virtual void InitializeUI(const PropertyProcs* procs);
    virtual void InitializeHiDPIOnce(const PropertyProcs*) {}
    // The default split: half to the host's buffers, the rest to the plug-in.
    virtual bool ConfigureMemory(unsigned int total, unsigned int& buffer, unsigned int& plugin);
    virtual void ConfigureVirtualHeap();
    virtual void DoAbout();
    virtual void DoAboutBox() {}

    // The process's side of the framework.
    void DoOpen() override;
    void DoClose() override;
    void GetProcessName(CString& name) override;
    CString GetWindowClassName(int windowClass) override;
    unsigned int GetWindowSignature(int signature) override;
    bool TranslateTokstring(CString& text) override;
    std::string PluginResourcesPath() override;
    // The theme, for the process and for drawing.
    int GetFontTheme() override { return 1; }
    int GetColorTheme() override { return int(colorTheme_); }
    int GetHighlightColor() override { return int(highlightColor_); }
    bool HasLargeTabs() override { return largeTabs_; }
    int GetFontTheme() const override { return 1; }
    int GetColorTheme() const override { return int(colorTheme_); }
    int GetHighlightColor() const override { return int(highlightColor_); }
    // The host-style bar.
    CMenuBar* MakeMainMenuBar() override;
    // 'quit' and 'pref' are disabled while the plug-in runs.
    bool UpdateHICommand(unsigned int command, bool& enabled) override;

    // Reads ('ZKVR', 'zScW'); answers whether it could.
    bool GetPrefsZoomWithScrollWheel();
    bool ZoomWithScrollWheel() const { return zoomWithScrollWheel_; }

    // The machine's memory as the heap set-up sees it.
    virtual std::uint64_t PhysicalMemory() const;

    // Suites, cached after the first successful acquisition.
    const ChannelPortsSuite3* GetChannelPortsSuite();
    const ExpressViewSuite3* GetExpressViewSuite();
    const UtilitiesSuite1* GetQXUtilitiesSuite();
    const PaletteSuite1* GetPaletteSuite();
    const TokstringSuite1* GetKLTokstringSuite();
    const TokstringDictionarySuite1* GetKLZDictionarySuite();
    const UIHooksSuite* GetUIHooksSuite1();
    const UIHooksSuite* GetUIHooksSuite2();
    const UIHooksSuite* GetUIHooksSuite3();
    const UIHooksSuite* GetUIHooksSuite4();
    const MouseTrackingSuite* GetMouseTrackingSuite3();
    const MouseTrackingSuite* GetMouseTrackingSuite4();
    const void* GetHelpSuite1();
    const HelpSuite2* GetHelpSuite2();
    const BufferSuite1* GetBufferSuite1();
    const FyrliteSuite1* GetFyrliteSuite();

protected:
    // Makes the plug-in the current process again, after another came and went.
    static void MakeCurrent(CMarrowickPlugin* plugin);

private:
    enum Suite : int {
        kChannelPorts,
        kExpressView,
        kUtilities,
        kPalette,
        kTokstring,
        kTokstringDictionary,
        kUIHooks1,
        kUIHooks2,
        kUIHooks3,
        kUIHooks4,
        kMouseTracking3,
        kMouseTracking4,
        kHelp1,
        kHelp2,
        kBuffer1,
        kFyrlite,
        kActionControl,
        kActionReference,
        kActionDescriptor,
        kActionList,
        kSuiteCount
    };
    struct CachedSuite {
        const void* suite = nullptr;
        HostBasic* basic = nullptr; // the suite through which it was acquired
    };
    const void* Acquire(Suite which);
    const void* AcquireThrough(Suite which, HostBasic* basic);
    HostBasic* KeptBasic();
    std::uint32_t Kind() const;
    bool PascalTranslation(CString& text);

    static inline CMarrowickPlugin* current_ = nullptr;
    static inline bool refusesNewPixelMaps_ = false;

    // Every error the framework reports shows as the system alert, over the dialog.
    CSystemAlertUI::Scope alert_;
    CFlags<unsigned int> flags_;
    AboutRecord* aboutRecord_ = nullptr;
    std::uint32_t hostKind_ = 0;
    std::uint32_t hostVersion_ = 0;
    HostBasic* basic_ = nullptr;
    CachedSuite suites_[kSuiteCount];
    bool translationSuitesFetched_ = false;
    bool zoomWithScrollWheel_ = false;
    unsigned int colorTheme_ = 2;
    unsigned int highlightColor_ = 0;
    bool largeTabs_ = false;
    std::unique_ptr<CImage> displayTile_;
    std::unique_ptr<CVirtualPixmap> rgbCheckers_;
    std::unique_ptr<CVirtualPixmap> grayCheckers_;
};

// Four-character codes of the host's products, properties and commands.
constexpr std::uint32_t FourCC(const char (&c)[5])
{
    return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16
        | std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}

} // namespace Kalvex
