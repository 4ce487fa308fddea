#include "plugin/host/CMarrowickFilter.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "framework/foundation/CError.h"
#include "framework/foundation/CReporter.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CVirtualBlock.h"
#include "framework/pixels/CVirtualHeap.h"
#include "platform/ui/RunLoop.h"
#include "plugin/host/CBufferSuiteAllocator.h"
#include "plugin/host/CMarrowickError.h"

namespace Kalvex {

namespace {

constexpr std::uint64_t kMiB32 = 33554432;
constexpr std::uint64_t kMiB64 = 67108864;
constexpr std::uint64_t kGiB3 = 3221225472ull;
constexpr std::uint64_t kGiB6Plus2 = 6442450946ull;

} // namespace

CMarrowickFilter::CMarrowickFilter(CFlags<unsigned int> pluginFlags, CFlags<unsigned int> filterFlags)
    : CMarrowickPlugin(pluginFlags), filterFlags_(filterFlags)
{
    current_ = this;
}

CMarrowickFilter::~CMarrowickFilter()
{
    ReleaseHostBuffers();
    ClearResourceRefNum();
    if (current_ == this)
        current_ = nullptr;
}

void CMarrowickFilter::Record(FilterRecord* record, void** data, short selector)
{
    record_ = record;
    data_ = data;
    selector_ = selector;
    SetPluginFlags(kServingFilter, true);
}

// The exception ladder: a host error goes back as its code without a word; every
// other failure is reported once and answers 1.
template <typename Step>
short CMarrowickFilter::Guarded(Step step)
{
    try {
        try {
            return step();
        } catch (const CMarrowickError& e) {
            return e.Code();
        } catch (const CException& e) {
            CReporter::Get(true)->ReportError(e);
        } catch (const Native::EndlessWait& e) {
            // A headless dialog whose event script has nothing more to give: the user
            // is told why, not only that the operation failed.
            CString why;
            why.AssignUTF8(reinterpret_cast<const unsigned char*>(e.what()));
            const CError error(why);
            CReporter::Get(true)->ReportError(error);
        } catch (const std::exception& e) {
            const CError error(e);
            CReporter::Get(true)->ReportError(error);
        } catch (...) {
            const CException plain;
            CReporter::Get(true)->ReportError(plain);
        }
    } catch (...) {
        try {
            if (CReporter* reporter = CReporter::Get(true))
                reporter->ReportUnknown();
        } catch (...) {}
    }
    return 1;
}

short CMarrowickFilter::DispatchAbout(AboutRecord* record, void** data)
{
    SetAboutRecord(record);
    data_ = data;
    selector_ = kSelectorAbout;
    SetPluginFlags(kServingFilter, false);
    SetPluginFlags(kServingAbout, true);
    filterFlags_.Clear(kParametersServed);
    const short result = Guarded([this]() -> short {
        DoAbout();
        return 0;
    });
    SetPluginFlags(kServingAbout, false);
    return result;
}

short CMarrowickFilter::DispatchParameters(FilterRecord* record, void** data)
{
    Record(record, data, kSelectorParameters);
    filterFlags_.Set(kParametersServed);
    return Guarded([this]() -> short { return DoParameters() ? 0 : 1; });
}

short CMarrowickFilter::DispatchPrepare(FilterRecord* record, void** data)
{
    Record(record, data, kSelectorPrepare);
    return Guarded([this]() -> short {
        if (DoPrepareMemory() && DoPrepare())
            return 0;
        filterFlags_.Clear(kParametersServed);
        return 1;
    });
}

short CMarrowickFilter::DispatchStart(FilterRecord* record, void** data)
{
    Record(record, data, kSelectorStart);
    return Guarded([this]() -> short {
        GetPrefsZoomWithScrollWheel();
        ConfigureVirtualHeap();
        if (DoStart())
            return 0;
        filterFlags_.Clear(kParametersServed);
        return 1;
    });
}

short CMarrowickFilter::DispatchContinue(FilterRecord* record, void** data)
{
    Record(record, data, kSelectorContinue);
    return Guarded([this]() -> short { return DoContinue() ? 0 : 1; });
}

short CMarrowickFilter::DispatchFinish(FilterRecord* record, void** data)
{
    Record(record, data, kSelectorFinish);
    return Guarded([this]() -> short {
        DoFinish();
        filterFlags_.Clear(kParametersServed);
        return 0;
    });
}

// Memory.

bool CMarrowickFilter::DoPrepareMemory()
{
    FilterRecord* r = record_;
    const unsigned int total = r ? static_cast<unsigned int>(r->maxSpace) : 0u;
    unsigned int buffer = total / 2;
    unsigned int plugin = total - buffer;
    if (!ConfigureMemory(total, buffer, plugin))
        throw CError("$$$/Kalvex/MarrowickPlugin/Error/NotEnoughMemory=This plugin requires more memory than the host "
                     "can currently supply.");
    const unsigned int minimum = total < 1048578u ? total / 2 : 524288u;
    buffer = buffer < minimum ? minimum : std::min(buffer, total - minimum);
    plugin = plugin < minimum ? minimum : std::min(plugin, total - buffer);
    if (r) {
        r->maxSpace = static_cast<std::int32_t>(buffer + plugin);
        r->bufferSpace = static_cast<std::int32_t>(buffer);
    }
    ConfigureVirtualHeap();
    // The tiles come from the host's buffers: the host keeps free only the plug-in's share.
    if (r && useHostBufferSuite_) {
        r->maxSpace = static_cast<std::int32_t>(plugin);
        r->bufferSpace = 0;
    }
    return true;
}

void CMarrowickFilter::ConfigureVirtualHeap()
{
    if (heapConfigured_)
        return;
    CVirtualHeap* heap = CVirtualHeap::Get(true);
    if (!heap) {
        heapConfigured_ = true;
        return;
    }
    const std::uint64_t physical = PhysicalMemory();
    const std::uint64_t ramPart = physical < kMiB64 ? kMiB32 : physical >= kGiB6Plus2 ? kGiB3 : physical / 2;
    const std::int32_t space = record_ ? record_->bufferSpace : 0;
    const std::uint64_t bufferPart = space < 0 ? kGiB3 : std::uint64_t(space) < kMiB32 ? kMiB32 : std::uint64_t(space);

    CVirtualBlock::SetAllocator(nullptr);
    if (useHostBufferSuite_) {
        auto allocator = std::make_unique<CBufferSuiteAllocator>(record_ ? record_->basicSuite : nullptr);
        if (allocator->AcquireSuite()) {
            hostBuffers_ = allocator.get();
            CVirtualBlock::SetAllocator(allocator.release());
        }
    }
    heap->SetVirtualMaximum(std::min(ramPart, bufferPart));
    if (!heap->IsSwapReady()) {
        std::list<int> volumes;
        GetScratchVolumeList(volumes);
        const std::vector<int> list(volumes.begin(), volumes.end());
        heap->InitSwap(&list);
    }
    heapConfigured_ = true;
}

void CMarrowickFilter::ReleaseHostBuffers() noexcept
{
    CVirtualAllocator* mine = hostBuffers_;
    hostBuffers_ = nullptr;
    // Another object's allocator (or none) is left alone.
    if (!mine || CVirtualBlock::GetAllocator() != mine)
        return;
    // The blocks die before the allocator that gave them; a later heap starts afresh.
    try {
        CVirtualHeap::DisposeInstance();
    } catch (...) {}
    try {
        CVirtualBlock::SetAllocator(nullptr);
    } catch (...) {}
}

unsigned int CMarrowickFilter::GetBufferBytes() const
{
    if (!record_ || record_->bufferSpace < 0)
        return 0;
    return static_cast<unsigned int>(record_->bufferSpace);
}

unsigned int CMarrowickFilter::GetPluginBytes() const
{
    if (!record_)
        return 0;
    const std::int64_t bytes = std::int64_t(record_->maxSpace) - std::int64_t(record_->bufferSpace);
    return bytes < 0 ? 0u : static_cast<unsigned int>(bytes);
}

// The record.

void* CMarrowickFilter::GetPlatformData() const
{
    return record_ ? record_->platformData : CMarrowickPlugin::GetPlatformData();
}

HostBasic* CMarrowickFilter::GetHostBasic() const
{
    return record_ ? record_->basicSuite : CMarrowickPlugin::GetHostBasic();
}

void* CMarrowickFilter::GetPluginRef() const
{
    return record_ ? record_->plugInRef : CMarrowickPlugin::GetPluginRef();
}

bool CMarrowickFilter::UsingBigDocuments() const
{
    return record_ && record_->bigDocumentData && record_->bigDocumentData->usingBigCoordinates != 0;
}

void CMarrowickFilter::SetBigDocuments(bool on)
{
    if (record_ && record_->bigDocumentData)
        record_->bigDocumentData->usingBigCoordinates = on ? 1 : 0;
}

bool CMarrowickFilter::ShowDialog() const
{
    return CMarrowickPlugin::ShowDialog() && filterFlags_.IsSet(kParametersServed);
}

CString CMarrowickFilter::GetWindowClassName(int windowClass)
{
    switch (windowClass) {
    case 2:
        return CString("QXFilter_ModalClass");
    case 3:
        return CString("QXFilter_FloatingClass");
    case 4:
        return CString("QXFilter_PopupClass");
    case 5:
        return CString("QXFilter_LayeredClass");
    case 6:
        return CString("QXFilter_MDIFrameClass");
    case 7:
        return CString("QXFilter_MDIChildClass");
    default:
        return CString("QXFilter_WindowClass");
    }
}

unsigned int CMarrowickFilter::GetWindowSignature(int signature)
{
    switch (signature) {
    case 1:
        return FourCC("FiVw");
    case 2:
        return FourCC("FiCo");
    case 3:
        return FourCC("FiRp");
    case 4:
        return FourCC("FiCb");
    default:
        return FourCC("FiWi");
    }
}

} // namespace Kalvex
