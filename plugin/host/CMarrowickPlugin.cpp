/*
 * Connects a plug-in to its host: it finds out which host product and version is running, fetches
 * the host's suites and wraps the host's tables of routines. Each table comes from a virtual
 * getter that may answer null, and a routine is called only after its table is found long enough
 * and the routine's pointer is set. Suites pass through one cache, which the destructor empties.
 * Host kind and version are worked out on first need from the signature, properties and help
 * suite, then kept, so the host record should be in place before the first question. The heap
 * set-up at the end draws on the machine's memory and on the scratch volumes the host names.
 */
#include "plugin/host/CMarrowickPlugin.h"

#include <vector>

#include "framework/foundation/KalvexMath.h"
#include "framework/pixels/CVirtualHeap.h"
#include "platform/system/Memory.h"
#include "plugin/host/CMarrowickError.h"

namespace Kalvex {

namespace {

// The rows of the table below are indexed by the enum Suite, so row and enumerator must stay in
// step. A row added in one place only would make a getter cast a suite to the wrong type.
struct SuiteName {
    const char* name;
    std::int32_t version;
};

// In the order in which the destructor releases them.
constexpr SuiteName kSuiteNames[] = {
    {kChannelPortsSuiteName, 3},
    {kExpressViewSuiteName, 3},
    {kUtilitiesSuiteName, 1},
    {kPaletteSuiteName, 1},
    {kTokstringSuiteName, 1},
    {kTokstringDictionarySuiteName, 1},
    {kUIHooksSuiteName, 1},
    {kUIHooksSuiteName, 2},
    {kUIHooksSuiteName, 3},
    {kUIHooksSuiteName, 4},
    {kMouseTrackingSuiteName, 3},
    {kMouseTrackingSuiteName, 4},
    {kHelpSuiteName, 1},
    {kHelpSuiteName, 2},
    {kBufferSuiteName, 1},
    {kFyrliteSuiteName, 1},
    {kActionControlSuiteName, 3},
    {kActionReferenceSuiteName, 3},
    {kActionDescriptorSuiteName, 5},
    {kActionListSuiteName, 3},
};

constexpr std::uint32_t kZKVR = FourCC("ZKVR");
constexpr std::uint32_t kUnknownSignature = FourCC("????");

// Whether a table's count covers routine n (routines are counted from 1).
template <typename Table>
bool Covers(const Table* table, int n)
{
    // The count is tested before a routine's pointer is read, because a shorter table may end
    // before that field. With a count of 4, routine 4 is covered and routine 5 is not; a null
    // table covers nothing.
    return table && table->routineCount >= n;
}

// The tenth routine of help suite 2: whether the host is the consumer edition.
bool ConsumerEdition(const HelpSuite2* help, bool& answer)
{
    // On false the answer is left untouched, so callers set it beforehand and read it only after a
    // true result.
    if (!Covers(help, 10) || !help->isConsumerEdition)
        return false;
    answer = help->isConsumerEdition() != 0;
    return true;
}

std::uint32_t Repack(long v)
{
    const auto u = static_cast<std::uint32_t>(v);
    // Closes the gaps between the version's digits: bits 0 to 3 stay, bits 8 to 11 move to 4 to 7,
    // and bits 16 to 31 move to 8 to 23. For example 0x00130102 gives 0x2, 0x10 and 0x1300,
    // together 0x1312.
    return (u & 15u) | ((u >> 4) & 240u) | ((u >> 8) & 16776960u);
}

} // namespace

CMarrowickPlugin::CMarrowickPlugin(CFlags<unsigned int> flags) : CProcess(false), flags_(flags)
{
    // The newest object becomes the one Get() answers, replacing any earlier one without
    // remembering it; MakeCurrent() brings an earlier one back.
    current_ = this;
}

CMarrowickPlugin::~CMarrowickPlugin()
{
    // The checkerboards' tiles go back to the heap while it is there.
    rgbCheckers_.reset();
    grayCheckers_.reset();
    DeleteMainMenuBar();
    for (int i = 0; i < kSuiteCount; ++i) {
        CachedSuite& cached = suites_[i];
        if (!cached.suite)
            continue;
        // Each suite goes back through the basic suite that gave it, so that one acquired
        // through a fresh basic suite is released even when none was kept.
        HostBasic* basic = cached.basic ? cached.basic : basic_;
        // The slot is emptied before the host is called, so nothing reached from the release can
        // find the old pointer in the cache.
        cached.suite = nullptr;
        // Name and version must be the pair used to acquire the suite, hence the same table row.
        // Without a release routine the pointer is simply dropped.
        if (Covers(basic, 2) && basic->releaseSuite)
            basic->releaseSuite(kSuiteNames[i].name, kSuiteNames[i].version);
    }
    // Another plug-in object may have become current in the meantime, and its pointer must survive
    // this destructor.
    if (current_ == this)
        current_ = nullptr;
}

void CMarrowickPlugin::MakeCurrent(CMarrowickPlugin* plugin)
{
    // The framework's own notions of the current process are restored together with current_.
    // Set() changes current_ alone, so it does not replace this call.
    CProcess::Reinstate(plugin);
    CProcessInterface::Reinstate(plugin);
    CProcessAppearance::Reinstate(plugin);
    current_ = plugin;
}

// Suites.

HostBasic* CMarrowickPlugin::KeptBasic()
{
    // Only a non-null answer is kept. While no record is set the question is repeated, so an early
    // call does not spoil later ones.
    if (!basic_)
        basic_ = GetHostBasic();
    return basic_;
}

// A suite already in the cache is answered whatever basic suite is passed; the argument matters
// only until the first success. A failure stores nothing, so the next call asks the host again.
const void* CMarrowickPlugin::AcquireThrough(Suite which, HostBasic* basic)
{
    CachedSuite& cached = suites_[which];
    if (cached.suite)
        return cached.suite;
    if (!Covers(basic, 1) || !basic->acquireSuite)
        return nullptr;
    const void* suite = nullptr;
    // Both conditions are needed: a result of 0 with a null pointer is also a failure.
    if (basic->acquireSuite(kSuiteNames[which].name, kSuiteNames[which].version, &suite) != 0 || !suite) {
        // A host may answer an error and still hand something back; it is not kept.
        return nullptr;
    }
    cached.suite = suite;
    // The giver is stored beside the suite because the destructor must return it there, and it may
    // differ from basic_.
    cached.basic = basic;
    return suite;
}

const void* CMarrowickPlugin::Acquire(Suite which)
{
    // Tested here as well as in AcquireThrough(), so that a cached suite costs no call to
    // KeptBasic().
    if (suites_[which].suite)
        return suites_[which].suite;
    return AcquireThrough(which, KeptBasic());
}

const ChannelPortsSuite3* CMarrowickPlugin::GetChannelPortsSuite()
{
    // The cast is right only because the slot's table row names this type's suite and version; the
    // same holds for the getters that follow. Null means the host did not supply the suite.
    return static_cast<const ChannelPortsSuite3*>(Acquire(kChannelPorts));
}
const ExpressViewSuite3* CMarrowickPlugin::GetExpressViewSuite()
{
    return static_cast<const ExpressViewSuite3*>(Acquire(kExpressView));
}
const UtilitiesSuite1* CMarrowickPlugin::GetQXUtilitiesSuite()
{
    return static_cast<const UtilitiesSuite1*>(Acquire(kUtilities));
}
const PaletteSuite1* CMarrowickPlugin::GetPaletteSuite()
{
    return static_cast<const PaletteSuite1*>(Acquire(kPalette));
}
const TokstringSuite1* CMarrowickPlugin::GetKLTokstringSuite()
{
    return static_cast<const TokstringSuite1*>(Acquire(kTokstring));
}
const TokstringDictionarySuite1* CMarrowickPlugin::GetKLZDictionarySuite()
{
    return static_cast<const TokstringDictionarySuite1*>(Acquire(kTokstringDictionary));
}
const UIHooksSuite* CMarrowickPlugin::GetUIHooksSuite1()
{
    // Each version has its own slot, so several versions of one suite name can be held at once and
    // are released one by one.
    return static_cast<const UIHooksSuite*>(Acquire(kUIHooks1));
}
const UIHooksSuite* CMarrowickPlugin::GetUIHooksSuite2()
{
    return static_cast<const UIHooksSuite*>(Acquire(kUIHooks2));
}
const UIHooksSuite* CMarrowickPlugin::GetUIHooksSuite3()
{
    return static_cast<const UIHooksSuite*>(Acquire(kUIHooks3));
}
const UIHooksSuite* CMarrowickPlugin::GetUIHooksSuite4()
{
    return static_cast<const UIHooksSuite*>(Acquire(kUIHooks4));
}
const MouseTrackingSuite* CMarrowickPlugin::GetMouseTrackingSuite3()
{
    return static_cast<const MouseTrackingSuite*>(Acquire(kMouseTracking3));
}
const MouseTrackingSuite* CMarrowickPlugin::GetMouseTrackingSuite4()
{
    return static_cast<const MouseTrackingSuite*>(Acquire(kMouseTracking4));
}
const void* CMarrowickPlugin::GetHelpSuite1()
{
    return Acquire(kHelp1);
}
const HelpSuite2* CMarrowickPlugin::GetHelpSuite2()
{
    return static_cast<const HelpSuite2*>(Acquire(kHelp2));
}
const BufferSuite1* CMarrowickPlugin::GetBufferSuite1()
{
    return static_cast<const BufferSuite1*>(Acquire(kBuffer1));
}
const FyrliteSuite1* CMarrowickPlugin::GetFyrliteSuite()
{
    return static_cast<const FyrliteSuite1*>(Acquire(kFyrlite));
}

const ActionSuite* CMarrowickPlugin::GetQXBasicActionControlProcs()
{
    // The action suites bypass KeptBasic() and leave basic_ unset, which is why each slot records
    // its own basic suite.
    return static_cast<const ActionSuite*>(AcquireThrough(kActionControl, GetHostBasic()));
}
const ActionSuite* CMarrowickPlugin::GetQXActionReferenceProcs()
{
    return static_cast<const ActionSuite*>(AcquireThrough(kActionReference, GetHostBasic()));
}
const ActionDescriptorSuite5* CMarrowickPlugin::GetQXActionDescriptorProcs()
{
    return static_cast<const ActionDescriptorSuite5*>(AcquireThrough(kActionDescriptor, GetHostBasic()));
}
const ActionSuite* CMarrowickPlugin::GetQXActionListProcs()
{
    return static_cast<const ActionSuite*>(AcquireThrough(kActionList, GetHostBasic()));
}

// Record pointers of the about record.

std::uint32_t CMarrowickPlugin::GetHostSignature() const
{
    return kUnknownSignature;
}
void* CMarrowickPlugin::GetPlatformData() const
{
    return aboutRecord_ ? aboutRecord_->platformData : nullptr;
}
HostBasic* CMarrowickPlugin::GetHostBasic() const
{
    // Read from the record on each call, so the answer follows SetAboutRecord(); null while there
    // is no record.
    return aboutRecord_ ? aboutRecord_->basicSuite : nullptr;
}
void* CMarrowickPlugin::GetPluginRef() const
{
    return aboutRecord_ ? aboutRecord_->plugInRef : nullptr;
}

// Host identity.

std::uint32_t CMarrowickPlugin::HostSignature()
{
    if (hostKind_ != 0)
        return hostKind_;
    const std::uint32_t signature = GetHostSignature();
    std::uint32_t kind = signature;
    bool consumer = false;
    if (signature == FourCC("RWKd")) {
        long value = 0;
        // This host can name a more exact kind through a property; without one its own signature
        // serves as the kind.
        kind = GetSimpleProperty(FourCC("RWKd"), FourCC("RWKh"), 0, value) ? std::uint32_t(value) : FourCC("RWKd");
    } else if (signature == kZKVR) {
        // ConsumerEdition() runs first and fills consumer, which the right side of && then reads.
        // An absent help suite therefore counts as the full edition.
        kind = ConsumerEdition(GetHelpSuite2(), consumer) && consumer ? FourCC("ZKNB") : kZKVR;
    } else if (signature == 0 || signature == kUnknownSignature) {
        // A host that gives no usable signature can still be recognised by its help suite;
        // otherwise the kind stays as the signature was.
        if (ConsumerEdition(GetHelpSuite2(), consumer) && consumer)
            kind = FourCC("ZKNB");
    }
    hostKind_ = kind;
    return kind;
}

std::uint32_t CMarrowickPlugin::HostVersion()
{
    if (hostVersion_ != 0)
        return hostVersion_;
    const std::uint32_t kind = HostSignature();
    long value = 0;
    // The answer for any kind without a branch below, 0x100.
    std::uint32_t version = 256;
    // Tested before the signature, so a host signing 'RWKd' whose property names 'Spnw' as its
    // kind is asked for its version as 'Spnw'.
    if (kind == FourCC("Spnw")) {
        version = GetSimpleProperty(FourCC("Spnw"), FourCC("vers"), 0, value) ? std::uint32_t(value) : 0x10000u;
    } else if (GetHostSignature() == FourCC("RWKd")) {
        version = GetSimpleProperty(FourCC("RWKd"), FourCC("RWKv"), 0, value) ? std::uint32_t(value) : 256u;
    } else if (kind == FourCC("ZKNB")) {
        // The consumer edition is also asked under 'ZKVR', not under its own kind. When the
        // property is missing, support for big documents decides: 768 is 0x300 and 512 is 0x200,
        // the same form Repack() yields.
        version = GetSimpleProperty(kZKVR, FourCC("vers"), 0, value) ? Repack(value)
            : HasBigDocumentSupport()                                ? 768u
                                                                     : 512u;
    } else if (kind == kZKVR) {
        // As above with other fallbacks: 2048 is 0x800 with big document support, 1792 is 0x700
        // without.
        version = GetSimpleProperty(kZKVR, FourCC("vers"), 0, value) ? Repack(value)
            : HasBigDocumentSupport()                                ? 2048u
                                                                     : 1792u;
    }
    hostVersion_ = version;
    return version;
}

long CMarrowickPlugin::GetMarrowickHostTileSize()
{
    long value = 0;
    // A missing property gives 16384, but a value the host does supply is passed on unchecked,
    // even 0.
    return GetSimpleProperty(kZKVR, FourCC("TSiz"), 0, value) ? value : 16384;
}

// The kind, asked of the host on first need also from the const queries.
std::uint32_t CMarrowickPlugin::Kind() const
{
    // The cast lets a const query fill hostKind_, and the virtual call respects overrides. It
    // relies on no plug-in object being declared const.
    return const_cast<CMarrowickPlugin*>(this)->HostSignature();
}

bool CMarrowickPlugin::IsMarrowickHost() const
{
    // False for the consumer edition, whose kind has become 'ZKNB'; IsQuenbyHost() answers true
    // for that one.
    return Kind() == kZKVR;
}
bool CMarrowickPlugin::IsPellmarkHost() const
{
    return Kind() == FourCC("ZQPd");
}
bool CMarrowickPlugin::IsQuenbyHost() const
{
    const std::uint32_t kind = Kind();
    return kind == FourCC("ZKNB") || kind == FourCC("ZQW ") || kind == FourCC("ZQTm") || kind == FourCC("ZQRn")
        || kind == FourCC("ZQJn");
}
bool CMarrowickPlugin::IsCorvaneHost() const
{
    return Kind() == FourCC("ZQKv");
}
bool CMarrowickPlugin::IsKinemarHost() const
{
    return Kind() == FourCC("ZQBx");
}

// Tests of the record's procs.

bool CMarrowickPlugin::HasBufferProcs() const
{
    const BufferProcs* p = GetBufferProcs();
    // True only when the whole set is there. The single buffer methods below test just their own
    // routine, so some may work although this answers false.
    return Covers(p, 5) && p->allocate && p->lock && p->unlock && p->free && p->space;
}

bool CMarrowickPlugin::HasHandleProcs() const
{
    const HandleProcs* p = GetHandleProcs();
    // Seven routines suffice: the eighth, disposeRegularHandle, is optional and has a fallback in
    // DisposeRegularHandle().
    return Covers(p, 7) && p->newHandle && p->disposeHandle && p->getSize && p->setSize && p->lockHandle
        && p->unlockHandle && p->recoverSpace;
}

bool CMarrowickPlugin::HasResourceProcs() const
{
    const ResourceProcs* p = GetResourceProcs();
    // Resources travel as handles, so these routines are of use only together with the handle
    // routines.
    return HasHandleProcs() && Covers(p, 4) && p->count && p->get && p->remove && p->add;
}

bool CMarrowickPlugin::HasPropertyProcs() const
{
    const PropertyProcs* p = GetPropertyProcs();
    return HasHandleProcs() && Covers(p, 2) && p->getProperty && p->setProperty;
}

bool CMarrowickPlugin::HasChannelPortProcs()
{
    // Without document information the ports count as absent even if the routines exist. The suite
    // is asked for only when the record has no procs, and asking may acquire it, so this query is
    // not const.
    if (!GetDocumentInfo())
        return false;
    return GetChannelPortProcs() != nullptr || GetChannelPortsSuite() != nullptr;
}

// Handles.

char** CMarrowickPlugin::NewHandle(unsigned int size)
{
    HandleProcs* p = GetHandleProcs();
    if (!Covers(p, 1) || !p->newHandle)
        throw CMarrowickError(kMemoryFull);
    // The host takes a signed 32-bit size, so callers must stay at or below 2147483647.
    char** handle = p->newHandle(std::int32_t(size));
    if (!handle)
        throw CMarrowickError(kMemoryFull);
    return handle;
}

void CMarrowickPlugin::DisposeHandle(char** handle)
{
    HandleProcs* p = GetHandleProcs();
    if (handle && Covers(p, 2) && p->disposeHandle)
        p->disposeHandle(handle);
}

void CMarrowickPlugin::DisposeRegularHandle(char** handle)
{
    HandleProcs* p = GetHandleProcs();
    if (!handle)
        return;
    // A host table with fewer than eight routines gets the ordinary disposal instead, so the
    // handle is still given back.
    if (Covers(p, 8) && p->disposeRegularHandle)
        p->disposeRegularHandle(handle);
    else
        DisposeHandle(handle);
}

unsigned int CMarrowickPlugin::GetHandleSize(char** handle)
{
    HandleProcs* p = GetHandleProcs();
    if (!Covers(p, 3) || !p->getSize)
        return 0;
    const std::int32_t size = p->getSize(handle);
    // A negative answer from the host becomes 0 rather than a huge unsigned size.
    return size > 0 ? unsigned(size) : 0;
}

void CMarrowickPlugin::SetHandleSize(char** handle, unsigned int size)
{
    HandleProcs* p = GetHandleProcs();
    if (!Covers(p, 4) || !p->setSize)
        throw CMarrowickError(kMemoryFull);
    // Any non-zero result is thrown as it came, so a normal return means the host accepted the new
    // size.
    if (const std::int16_t r = p->setSize(handle, std::int32_t(size)))
        throw CMarrowickError(r);
}

char* CMarrowickPlugin::LockHandle(char** handle, bool moveHigh)
{
    HandleProcs* p = GetHandleProcs();
    // Unlike NewHandle(), a missing routine does not throw here; callers must test for null before
    // using the bytes.
    if (!Covers(p, 5) || !p->lockHandle)
        return nullptr;
    return p->lockHandle(handle, moveHigh ? 1 : 0);
}

void CMarrowickPlugin::UnlockHandle(char** handle)
{
    HandleProcs* p = GetHandleProcs();
    if (Covers(p, 6) && p->unlockHandle)
        p->unlockHandle(handle);
}

void CMarrowickPlugin::RecoverSpace(unsigned int size)
{
    HandleProcs* p = GetHandleProcs();
    if (Covers(p, 7) && p->recoverSpace)
        p->recoverSpace(std::int32_t(size));
}

// Buffers.

QXBuffer* CMarrowickPlugin::AllocateBuffer(unsigned int size)
{
    BufferProcs* p = GetBufferProcs();
    if (!Covers(p, 1) || !p->allocate)
        throw CMarrowickError(kMemoryFull);
    QXBuffer* buffer = nullptr;
    if (const std::int16_t r = p->allocate(std::int32_t(size), &buffer))
        throw CMarrowickError(r);
    // A host may report success and still leave the pointer null; that is treated as full memory,
    // so callers never receive null.
    if (!buffer)
        throw CMarrowickError(kMemoryFull);
    return buffer;
}

char* CMarrowickPlugin::LockBuffer(QXBuffer* buffer, bool moveHigh)
{
    BufferProcs* p = GetBufferProcs();
    if (!Covers(p, 2) || !p->lock)
        return nullptr;
    return p->lock(buffer, moveHigh ? 1 : 0);
}

void CMarrowickPlugin::UnlockBuffer(QXBuffer* buffer)
{
    BufferProcs* p = GetBufferProcs();
    if (Covers(p, 3) && p->unlock)
        p->unlock(buffer);
}

void CMarrowickPlugin::FreeBuffer(QXBuffer* buffer)
{
    BufferProcs* p = GetBufferProcs();
    if (buffer && Covers(p, 4) && p->free)
        p->free(buffer);
}

long CMarrowickPlugin::BufferSpace()
{
    BufferProcs* p = GetBufferProcs();
    // 0 stands both for no space and for no such routine.
    return Covers(p, 5) && p->space ? long(p->space()) : 0;
}

// Resources.

short CMarrowickPlugin::CountResources(unsigned int type)
{
    ResourceProcs* p = GetResourceProcs();
    return Covers(p, 1) && p->count ? p->count(type) : 0;
}

char** CMarrowickPlugin::GetResource(unsigned int type, int index)
{
    ResourceProcs* p = GetResourceProcs();
    return Covers(p, 2) && p->get ? p->get(type, std::int16_t(index)) : nullptr;
}

void CMarrowickPlugin::DeleteResource(unsigned int type, int index)
{
    ResourceProcs* p = GetResourceProcs();
    // Deleting without the routine does nothing, whereas AddResource() throws, since its caller
    // must learn that nothing was stored.
    if (Covers(p, 3) && p->remove)
        p->remove(type, std::int16_t(index));
}

void CMarrowickPlugin::AddResource(unsigned int type, char** handle)
{
    ResourceProcs* p = GetResourceProcs();
    if (!Covers(p, 4) || !p->add)
        throw CMarrowickError(kMemoryFull);
    if (const std::int16_t r = p->add(type, handle))
        throw CMarrowickError(r);
}

// Properties.

bool CMarrowickPlugin::GetSimpleProperty(unsigned int signature, unsigned int key, int index, long& value)
{
    // Cleared first, so after a false answer the caller holds 0 and not its former value.
    value = 0;
    PropertyProcs* p = GetPropertyProcs();
    if (!Covers(p, 1) || !p->getProperty)
        return false;
    std::intptr_t simple = 0;
    HostHandle complex = nullptr;
    const std::int16_t r = p->getProperty(signature, key, index, &simple, &complex);
    // A handle that comes back with a simple property is disposed of before the result is
    // examined, so it is not leaked on failure either.
    if (complex)
        DisposeHandle(complex);
    if (r != 0)
        return false;
    value = long(simple);
    return true;
}

void CMarrowickPlugin::SetSimpleProperty(unsigned int signature, unsigned int key, int index, long value)
{
    PropertyProcs* p = GetPropertyProcs();
    // The host's result is ignored; a caller that must be sure has to read the property back.
    if (Covers(p, 2) && p->setProperty)
        p->setProperty(signature, key, index, std::intptr_t(value), nullptr);
}

bool CMarrowickPlugin::GetComplexProperty(unsigned int signature, unsigned int key, int index, char**& handle)
{
    handle = nullptr;
    PropertyProcs* p = GetPropertyProcs();
    if (!Covers(p, 1) || !p->getProperty)
        return false;
    std::intptr_t simple = 0;
    HostHandle complex = nullptr;
    if (p->getProperty(signature, key, index, &simple, &complex) != 0) {
        // A handle delivered along with an error is disposed of here, since the caller only sees
        // null.
        if (complex)
            DisposeHandle(complex);
        return false;
    }
    // True may come with a null handle, so callers test both. A non-null handle now belongs to the
    // caller, who must pass it to DisposeHandle().
    handle = complex;
    return true;
}

void CMarrowickPlugin::SetComplexProperty(unsigned int signature, unsigned int key, int index, char** handle)
{
    PropertyProcs* p = GetPropertyProcs();
    if (Covers(p, 2) && p->setProperty)
        p->setProperty(signature, key, index, 0, handle);
}

bool CMarrowickPlugin::GetScratchVolumeList(std::list<int>& volumes)
{
    char** handle = nullptr;
    // Volumes are appended to the list without clearing it, and nothing is appended when this
    // answers false.
    if (!GetComplexProperty(kZKVR, FourCC("slvs"), 0, handle) || !handle)
        return false;
    // The handle goes back to the host on every path, also when it cannot be locked.
    struct Dispose {
        CMarrowickPlugin& plugin;
        char** handle;
        bool locked = false;
        ~Dispose()
        {
            // Unlocking comes before disposal, and only if the lock succeeded. As a destructor
            // this also runs when push_back throws.
            if (locked)
                plugin.UnlockHandle(handle);
            plugin.DisposeHandle(handle);
        }
    } dispose{*this, handle};
    const unsigned int size = GetHandleSize(handle);
    const char* bytes = LockHandle(handle, false);
    if (!bytes)
        return false;
    dispose.locked = true;
    // Only whole groups of four bytes are read: a size of 10 gives entries at 0 and 4 and ignores
    // the last two bytes. A size of 0 still answers true with nothing added.
    for (unsigned int at = 0; at + 4 <= size; at += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes + at);
        // The entries are big-endian, put together byte by byte so that the machine's own order
        // does not matter: 0, 0, 1, 2 gives 258. Reading through unsigned char keeps bytes above
        // 127 from becoming negative.
        const std::uint32_t v = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
        volumes.push_back(static_cast<int>(v));
    }
    return true;
}

// Scripting.

bool CMarrowickPlugin::IsPlaying()
{
    long value = 0;
    // A host that cannot answer counts as not playing.
    return GetSimpleProperty(kZKVR, FourCC("plip"), 0, value) && value != 0;
}

bool CMarrowickPlugin::IsSilent() const
{
    const DescriptorParameters* d = GetDescriptorParameters();
    // Not the opposite of ShowDialog(): without parameters this is false and ShowDialog() is true,
    // while a playInfo other than the two constants makes both false.
    return d && d->playInfo == kPlayDialogSilent;
}

bool CMarrowickPlugin::ShowDialog() const
{
    const DescriptorParameters* d = GetDescriptorParameters();
    return !d || d->playInfo == kPlayDialogRequired;
}

bool CMarrowickPlugin::CanReadDescriptor() const
{
    const DescriptorParameters* d = GetDescriptorParameters();
    // Reading needs a descriptor and at least 18 routines; writing, below, needs no descriptor and
    // at least 14 routines.
    return d && HasHandleProcs() && d->descriptor && d->readDescriptorProcs
        && d->readDescriptorProcs->routineCount > 17;
}

bool CMarrowickPlugin::CanWriteDescriptor() const
{
    const DescriptorParameters* d = GetDescriptorParameters();
    return d && HasHandleProcs() && d->writeDescriptorProcs && d->writeDescriptorProcs->routineCount > 13;
}

// Analytics.

short CMarrowickPlugin::FyrliteLogEvent(const char* category, const char* name, const char* value, int flags)
{
    const FyrliteSuite1* s = GetFyrliteSuite();
    // 0 is also the answer when the suite is missing, so it does not prove that the event was
    // logged.
    return Covers(s, 1) && s->logEvent ? s->logEvent(category, name, value, flags) : 0;
}

short CMarrowickPlugin::FyrliteNewDataGroup(const char* category, const char* name, const char* value, int& group)
{
    const FyrliteSuite1* s = GetFyrliteSuite();
    if (!Covers(s, 2) || !s->newDataGroup)
        return 0;
    // The host writes through a pointer to a 32-bit integer, so a local takes its answer. It is
    // copied back whatever the result; without the suite, group keeps its value.
    std::int32_t g = group;
    const short r = s->newDataGroup(category, name, value, &g);
    group = g;
    return r;
}

short CMarrowickPlugin::FyrliteAddToGroup(int group, const char* name, const char* value)
{
    const FyrliteSuite1* s = GetFyrliteSuite();
    return Covers(s, 3) && s->addToGroup ? s->addToGroup(group, name, value) : 0;
}

// Memory.

bool CMarrowickPlugin::ConfigureMemory(unsigned int total, unsigned int& buffer, unsigned int& plugin)
{
    buffer = total / 2;
    // Taken by subtraction so that the parts always add up to the total: 7 gives 3 for the buffers
    // and 4 for the plug-in.
    plugin = total - buffer;
    return true;
}

std::uint64_t CMarrowickPlugin::PhysicalMemory() const
{
    return Native::PhysicalMemorySize();
}

void CMarrowickPlugin::ConfigureVirtualHeap()
{
    CVirtualHeap* heap = CVirtualHeap::Get(true);
    if (!heap)
        return;
    constexpr double kLow = 33554432.0;
    constexpr double kHigh = 1073741824.0;
    // Half the physical memory, held between 32 MiB and 1 GiB: 48 MiB of memory gives 24, raised
    // to 32 MiB; 2 GiB or more gives 1 GiB.
    double half = RoundF(double(PhysicalMemory()) / 2.0);
    if (half < kLow)
        half = kLow;
    if (half > kHigh)
        half = kHigh;
    heap->SetVirtualMaximum(std::uint64_t(half));
    // The maximum is set on each call, but the swap is set up only while it is not ready, so a
    // repeated call does not ask for the volumes again.
    if (!heap->IsSwapReady()) {
        std::list<int> volumes;
        // The result is not needed: if the host names no volumes, InitSwap() receives an empty
        // list.
        GetScratchVolumeList(volumes);
        const std::vector<int> list(volumes.begin(), volumes.end());
        // The pointer refers to a local vector and is valid only until this block ends.
        heap->InitSwap(&list);
    }
}

} // namespace Kalvex
