/*
 * Plays the host's side of a plug-in call. The constructor fills the filter record with the
 * document's description, the callbacks and the suites; Call enters the plug-in with it, and the
 * plug-in's calls come back through plain functions that forward to the current session. Pixels
 * take two roads into the layer: channel ports through Transfer, and buffers lent in the record
 * through AdvanceState and TakeIn. Both tell the document which rectangle was written, so that the
 * merged image can be composed again before it is read.
 */
#include "host/HostSession.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>

#include "host/DisplayPixels.h"
#include "host/Utf.h"

namespace Host {

namespace {

// The callbacks get no session argument, so they find theirs here. With two sessions alive the
// later one receives the calls, and once it is destroyed nobody does, as the earlier one is not
// put back.
Session* gCurrent = nullptr;

// The answer of callbacks that return an error code when there is no session. Those that return a
// pointer, a size or a count answer null or 0 instead.
std::int16_t Missing()
{
    return kHostParamError;
}

// Handle procs.
HostHandle NewHandleProc(std::int32_t size)
{
    return gCurrent ? gCurrent->Handles().New(size) : nullptr;
}
std::int16_t DisposeHandleProc(HostHandle h)
{
    return gCurrent ? gCurrent->Handles().Dispose(h) : Missing();
}
std::int32_t GetHandleSizeProc(HostHandle h)
{
    return gCurrent ? gCurrent->Handles().Size(h) : 0;
}
std::int16_t SetHandleSizeProc(HostHandle h, std::int32_t size)
{
    return gCurrent ? gCurrent->Handles().SetSize(h, size) : Missing();
}
char* LockHandleProc(HostHandle h, std::uint8_t)
{
    return gCurrent ? gCurrent->Handles().Lock(h) : nullptr;
}
std::int16_t UnlockHandleProc(HostHandle h)
{
    return gCurrent ? gCurrent->Handles().Unlock(h) : Missing();
}
// The record needs a callable entry here; the call itself has no effect.
void RecoverSpaceProc(std::int32_t) {}

// Buffers, through the record and through buffer suite 1.
std::int16_t AllocateBufferProc(std::int32_t size, QXBuffer** buffer)
{
    // Cleared before the session is looked for, so that the caller holds null and not an old
    // pointer when the call fails.
    if (buffer)
        *buffer = nullptr;
    return gCurrent ? gCurrent->Buffers().Allocate(size, buffer) : Missing();
}
char* LockBufferProc(QXBuffer* buffer, std::uint8_t)
{
    return gCurrent ? gCurrent->Buffers().Lock(buffer) : nullptr;
}
void UnlockBufferProc(QXBuffer* buffer)
{
    if (gCurrent)
        gCurrent->Buffers().Unlock(buffer);
}
void FreeBufferProc(QXBuffer* buffer)
{
    if (gCurrent)
        gCurrent->Buffers().Free(buffer);
}
std::int32_t BufferSpaceProc()
{
    if (!gCurrent)
        return 0;
    // The free space is brought into the range of the return type: 3 GiB is reported as 2147483647
    // here and in full by SuiteSpaceProc, and a negative amount as 0 by both.
    return std::int32_t(std::clamp<std::int64_t>(gCurrent->Buffers().Space(), 0, INT32_MAX));
}
char* NewBufferProc(std::uint32_t* requested, std::uint32_t minimum)
{
    return gCurrent ? gCurrent->Buffers().NewBlock(requested, minimum) : nullptr;
}
void DisposeBufferProc(char** buffer)
{
    if (gCurrent)
        gCurrent->Buffers().DisposeBlock(buffer);
}
std::uint32_t BufferSizeProc(char* buffer)
{
    return gCurrent ? gCurrent->Buffers().BlockSize(buffer) : 0;
}
std::uint32_t SuiteSpaceProc()
{
    if (!gCurrent)
        return 0;
    return std::uint32_t(std::clamp<std::int64_t>(gCurrent->Buffers().Space(), 0, UINT32_MAX));
}

// Resources.
std::int16_t CountResourcesProc(std::uint32_t type)
{
    return gCurrent ? gCurrent->Resources().Count(type) : 0;
}
HostHandle GetResourceProc(std::uint32_t type, std::int16_t index)
{
    return gCurrent ? gCurrent->Resources().Get(type, index) : nullptr;
}
std::int16_t DeleteResourceProc(std::uint32_t type, std::int16_t index)
{
    return gCurrent ? gCurrent->Resources().Delete(type, index) : Missing();
}
std::int16_t AddResourceProc(std::uint32_t type, HostHandle data)
{
    return gCurrent ? gCurrent->Resources().Add(type, data) : Missing();
}

// Properties.
std::int16_t GetPropertyProc(std::uint32_t sig, std::uint32_t key, std::int32_t index, std::intptr_t* simple,
                             HostHandle* complex)
{
    return gCurrent ? gCurrent->GetProperty(sig, key, index, simple, complex) : Missing();
}
std::int16_t SetPropertyProc(std::uint32_t sig, std::uint32_t key, std::int32_t index, std::intptr_t simple,
                             HostHandle complex)
{
    return gCurrent ? gCurrent->SetProperty(sig, key, index, simple, complex) : Missing();
}

// Basic suite.
std::int32_t AcquireSuiteProc(const char* name, std::int32_t version, const void** suite)
{
    if (suite)
        *suite = nullptr;
    return gCurrent ? gCurrent->AcquireSuite(name, version, suite) : Missing();
}
std::int32_t ReleaseSuiteProc(const char* name, std::int32_t version)
{
    return gCurrent ? gCurrent->ReleaseSuite(name, version) : Missing();
}

// Channel ports, through the record and through the suite.
std::int16_t RecordReadPixels(ChannelPort port, const PortScaling* scaling, const HostRect32* rect,
                              const PixelMemoryDesc* destination, HostRect32* wrote)
{
    // The rectangle is checked here and not left to ReadPixels, because the comparison with the
    // scaling below already reads it.
    if (!gCurrent || !rect)
        return Missing();
    // Scaled reads are not offered: source and destination must be the rectangle itself.
    if (scaling
        && (std::memcmp(&scaling->source, rect, sizeof *rect) != 0
            || std::memcmp(&scaling->destination, rect, sizeof *rect) != 0))
        return kHostParamError;
    std::int16_t r = gCurrent->ReadPixels(port, 0, rect, destination);
    // Transfer makes its checks before it copies, so a read that succeeds has filled the whole
    // rectangle. After a failure wrote is left as it was.
    if (r == kHostNoError && wrote)
        *wrote = *rect;
    return r;
}
std::int16_t WritePixelsProc(ChannelPort port, const HostRect32* rect, const PixelMemoryDesc* source)
{
    return gCurrent ? gCurrent->WritePixels(port, rect, source) : Missing();
}
std::int16_t ReadPortForWritePortProc(ChannelPort* readPort, ChannelPort writePort)
{
    return gCurrent ? gCurrent->ReadPortForWritePort(readPort, writePort) : Missing();
}
// Level 0 is the only one. GetLevelBoundsProc and Transfer refuse other levels, so the three have
// to change together.
std::int16_t CountLevelsProc(ChannelPort port, std::int32_t* levels)
{
    if (!gCurrent || !levels || !gCurrent->FindPort(port))
        return kHostParamError;
    *levels = 1;
    return kHostNoError;
}
std::int16_t GetDepthProc(ChannelPort port, std::int32_t* depth)
{
    const Session::Port* p = gCurrent ? gCurrent->FindPort(port) : nullptr;
    if (!p || !depth)
        return kHostParamError;
    *depth = p->channel->depth;
    return kHostNoError;
}
// The order is top, left, bottom, right, with the last two exclusive: a channel 640 wide and 480
// high gives 0, 0, 480, 640.
std::int16_t GetLevelBoundsProc(ChannelPort port, std::int32_t level, HostRect32* bounds)
{
    const Session::Port* p = gCurrent ? gCurrent->FindPort(port) : nullptr;
    if (!p || !bounds || level != 0)
        return kHostParamError;
    *bounds = HostRect32{0, 0, p->channel->height, p->channel->width};
    return kHostNoError;
}
std::int16_t GetDataBoundsProc(ChannelPort port, HostRect32* bounds)
{
    return GetLevelBoundsProc(port, 0, bounds);
}
// A port has one direction, so this answer and that of CanWriteProc are opposites for the same
// port.
std::int16_t CanReadProc(ChannelPort port, std::uint8_t* can)
{
    const Session::Port* p = gCurrent ? gCurrent->FindPort(port) : nullptr;
    if (!p || !can)
        return kHostParamError;
    *can = p->writes ? 0 : 1;
    return kHostNoError;
}
std::int16_t CanWriteProc(ChannelPort port, std::uint8_t* can)
{
    const Session::Port* p = gCurrent ? gCurrent->FindPort(port) : nullptr;
    if (!p || !can)
        return kHostParamError;
    *can = p->writes ? 1 : 0;
    return kHostNoError;
}
// The same size stands in each channel's description, and the two should agree. It is advice to
// the plug-in: Transfer takes rectangles that do not lie on tile borders.
std::int16_t GetTileSizeProc(ChannelPort port, HostPoint32* size)
{
    if (!gCurrent || !size || !gCurrent->FindPort(port))
        return kHostParamError;
    *size = HostPoint32{256, 256};
    return kHostNoError;
}
std::int16_t AdvanceStateProc()
{
    return gCurrent ? gCurrent->AdvanceState() : Missing();
}

std::int16_t ReadPixelsFromLevelProc(ChannelPort port, std::int32_t level, const HostRect32* rect,
                                     const PixelMemoryDesc* destination)
{
    return gCurrent ? gCurrent->ReadPixels(port, level, rect, destination) : Missing();
}

// The record's older fields hold 16 bits. A height of 40000 becomes 32767 here instead of wrapping
// to a negative number, and the true size stands in big_.
HostRect Clamp16(int top, int left, int bottom, int right)
{
    auto c = [](int v) { return std::int16_t(std::clamp(v, -32768, 32767)); };
    return HostRect{c(top), c(left), c(bottom), c(right)};
}

std::int16_t Clamp16(int v)
{
    return std::int16_t(std::clamp(v, -32768, 32767));
}

} // namespace

// The channel descriptions of the documents, kept where their addresses do not move.
struct Session::DescriptionSet {
    // Adding at the end of a deque leaves references to its elements valid. The next links and the
    // pointers in the document descriptions rely on that; a vector would move its elements as it
    // grew.
    std::deque<ChannelReadDesc> channels;
    std::deque<std::vector<std::uint16_t>> unicodeNames;
};

// A rectangle of the layer lent to the plug-in as outData, with rows that follow without padding
// and planes interleaved. It keeps its own rectangle and planes, because the record's may have
// changed by the time the buffer comes back. pending_ owns it until the next AdvanceState.
struct Session::OutRequest {
    HostRect32 rect;
    int firstPlane;
    int planes;
    std::size_t rowBytes;
    std::vector<std::uint8_t> bytes;
};

Session* Session::Current()
{
    return gCurrent;
}

// The record and the procs it names are members that point at one another, so the session has to
// stay at one address, and the document and clipboard have to live, for as long as the plug-in may
// use them.
Session::Session(const SessionSetup& setup)
    : setup_(setup), scripting_(handles_), buffers_(setup.settings.maxSpace), resources_(handles_),
      descriptions_(std::make_unique<DescriptionSet>())
{
    gCurrent = this;
    HostDocument& doc = *setup_.document;

    basic_ = HostBasic{HOST_BASIC_VERSION, HOST_BASIC_COUNT, AcquireSuiteProc, ReleaseSuiteProc};
    handleProcs_ =
        HandleProcs{HANDLE_PROCS_VERSION, HANDLE_PROCS_COUNT, NewHandleProc,    DisposeHandleProc, GetHandleSizeProc,
                    SetHandleSizeProc,    LockHandleProc,     UnlockHandleProc, RecoverSpaceProc,  DisposeHandleProc};
    resourceProcs_ = ResourceProcs{RESOURCE_PROCS_VERSION, RESOURCE_PROCS_COUNT, CountResourcesProc,
                                   GetResourceProc,        DeleteResourceProc,   AddResourceProc};
    resourceSuite_ = ResourceSuite3{kResourceSuiteVersion, RESOURCE_SUITE_COUNT, CountResourcesProc,
                                    GetResourceProc,       DeleteResourceProc,   AddResourceProc};
    bufferProcs_ = BufferProcs{BUFFER_PROCS_VERSION, BUFFER_PROCS_COUNT, AllocateBufferProc, LockBufferProc,
                               UnlockBufferProc,     FreeBufferProc,     BufferSpaceProc};
    bufferSuite_ = BufferSuite1{kBufferSuiteVersion, BUFFER_SUITE_COUNT, NewBufferProc,
                                DisposeBufferProc,   BufferSizeProc,     SuiteSpaceProc};
    propertyProcs_ = PropertyProcs{PROPERTY_PROCS_VERSION, PROPERTY_PROCS_COUNT, GetPropertyProc, SetPropertyProc};
    channelPortProcs_ = ChannelPortProcs{CHANNEL_PORT_PROCS_VERSION, CHANNEL_PORT_PROCS_COUNT, RecordReadPixels,
                                         WritePixelsProc, ReadPortForWritePortProc};
    channelPortsSuite_ = ChannelPortsSuite3{
        kChannelPortsSuiteVersion, CHANNEL_PORTS_SUITE_COUNT, CountLevelsProc, GetDepthProc,
        GetDataBoundsProc,         GetLevelBoundsProc,        CanReadProc,     CanWriteProc,
        ReadPortForWritePortProc,  WritePixelsProc,           GetTileSizeProc, ReadPixelsFromLevelProc};

    // Has to run before the layer descriptions are linked below: it builds the channel lists they
    // share and, for a document with a lower layer, fills lowerDesc_.
    Describe(doc, documentInfo_, *descriptions_, true);
    // The one layer is the target.
    layerDesc_.version = LAYER_DESC_VERSION;
    layerDesc_.compositeChannels = documentInfo_.targetCompositeChannels;
    layerDesc_.transparency = documentInfo_.targetTransparency;
    layerDesc_.name = "Layer 1";
    documentInfo_.layers = &layerDesc_;
    if (doc.HasLowerLayer()) {
        // Bottom to top.
        lowerDesc_.next = &layerDesc_;
        documentInfo_.layers = &lowerDesc_;
    }
    // The clipboard is chained on as a second document. It is described as no target, so its
    // channels get read ports only.
    if (setup_.clipboard) {
        Describe(*setup_.clipboard, clipboardInfo_, *descriptions_, false);
        documentInfo_.next = &clipboardInfo_;
    }

    int w = doc.Width(), h = doc.Height();
    // The plug-in may set this flag to give its rectangles in 32 bits. AdvanceState then reads
    // outRect from big_ and not from the record.
    big_.usingBigCoordinates = 0;
    big_.imageSize = HostPoint32{h, w};
    big_.filterRect = HostRect32{0, 0, h, w};
    big_.wholeSize = HostPoint32{h, w};

    FilterRecord& r = record_;
    r.imageSize = HostPoint{Clamp16(h), Clamp16(w)};
    r.planes = std::int16_t(doc.Layer().size());
    r.filterRect = Clamp16(0, 0, h, w);
    std::memcpy(r.backColor, setup_.settings.background, 3);
    std::memcpy(r.foreColor, setup_.settings.foreground, 3);
    r.maxSpace = setup_.settings.maxSpace;
    r.bufferSpace = setup_.settings.bufferSpace;
    r.haveMask = doc.Selection() ? 1 : 0;
    r.autoMask = 1;
    r.hasClipboardImage = setup_.clipboard ? 1 : 0;
    r.hostSignature = setup_.settings.signature;
    r.imageMode = std::int16_t(doc.Mode());
    r.imageHRes = 72 << 16;
    r.imageVRes = 72 << 16;
    r.wholeSize = r.imageSize;
    r.bufferProcs = &bufferProcs_;
    r.resourceProcs = &resourceProcs_;
    r.handleProcs = &handleProcs_;
    r.propertyProcs = &propertyProcs_;
    r.channelPortProcs = &channelPortProcs_;
    for (const ColorAnswer& a : setup_.settings.colorAnswers)
        colors_.Queue(a);
    // The flag is tested and not the length of the queue: a list of answers that was given but is
    // empty still keeps the chooser out.
    if (!setup_.settings.hasColorAnswers)
        colors_.SetChooser(setup_.chooser);
    r.colorServices = HostColorServices::Proc();
    r.displayPixels = DisplayPixels;
    r.advanceState = AdvanceStateProc;
    // An opaque layer gives 1, or 2 with a selection; a layer with transparency gives 4, or 5 with
    // a selection.
    r.filterCase = std::int16_t((doc.HasTransparency() ? 4 : 1) + (doc.Selection() ? 1 : 0));
    r.inTransparencyMask = doc.HasTransparency() ? 1 : 0;
    r.outTransparencyMask = doc.HasTransparency() ? 1 : 0;
    r.documentInfo = &documentInfo_;
    r.basicSuite = &basic_;
    r.depth = doc.Depth();
    descriptor_.version = 1;
    descriptor_.playInfo = setup_.playing ? kPlayDialogSilent : kPlayDialogRequired;
    descriptor_.readDescriptorProcs = scripting_.ReadProcs();
    descriptor_.writeDescriptorProcs = scripting_.WriteProcs();
    r.descriptorParameters = &descriptor_;
    r.bigDocumentData = &big_;

    about_.basicSuite = &basic_;
}

// A session made later may have taken over the callbacks, and destroying this one must not cut
// that one off.
Session::~Session()
{
    if (gCurrent == this)
        gCurrent = nullptr;
}

// Describes a channel and makes its ports: a read port in each case, and a write port only when
// writable. The description points at the channel's name and the ports at the channel, so the
// channel must outlive the session and its name must not change.
ChannelReadDesc* Session::NewChannelDesc(DescriptionSet& set, Channel& channel, bool writable)
{
    set.channels.emplace_back();
    ChannelReadDesc& d = set.channels.back();
    d.minVersion = 0;
    d.maxVersion = CHANNEL_DESC_VERSION;
    auto addPort = [&](bool writes) {
        // The port's address is the handle the plug-in gets. Each port is allocated by itself so
        // that the address holds while ports_ grows, and portSet_ lets FindPort recognise it
        // later.
        ports_.push_back(std::make_unique<Port>(Port{&channel, writes}));
        portSet_.insert(ports_.back().get());
        return reinterpret_cast<ChannelPort>(ports_.back().get());
    };
    d.port = addPort(false);
    d.writePort = writable ? addPort(true) : nullptr;
    d.bounds = HostRect32{0, 0, channel.height, channel.width};
    d.depth = channel.depth;
    d.tileSize = HostPoint32{256, 256};
    d.target = 1;
    d.shown = 1;
    d.channelType = std::int16_t(channel.type);
    d.name = channel.name.c_str();
    set.unicodeNames.emplace_back(channel.name.begin(), channel.name.end());
    // The terminator goes in before data() is taken, since the push may move the units to new
    // memory.
    set.unicodeNames.back().push_back(0);
    d.unicodeName = set.unicodeNames.back().data();
    return &d;
}

// Fills a document's description. For the target the layer's channels are writable and its
// transparency is listed as such; for the clipboard nothing is writable and transparency becomes
// the selection.
void Session::Describe(HostDocument& doc, DocumentDesc& desc, DescriptionSet& set, bool target)
{
    desc.minVersion = 0;
    desc.maxVersion = DOCUMENT_DESC_VERSION;
    // Links the descriptions of up to three colour channels and returns the first, or null when
    // there are none. A fourth channel, the transparency, is left to the code below.
    auto list = [&](std::vector<std::unique_ptr<Channel>>& channels, bool writable) {
        ChannelReadDesc* first = nullptr;
        ChannelReadDesc* last = nullptr;
        for (std::size_t k = 0; k < 3 && k < channels.size(); ++k) {
            ChannelReadDesc* d = NewChannelDesc(set, *channels[k], writable);
            (last ? last->next : first) = d;
            last = d;
        }
        return first;
    };
    desc.targetCompositeChannels = list(doc.Layer(), target);
    // These ports keep pointers to the merged Channel objects, so a later composition must write
    // into the same objects for reads through the ports to see it.
    desc.mergedCompositeChannels = list(doc.Merged(), false);
    if (target && doc.HasLowerLayer()) {
        lowerDesc_.version = LAYER_DESC_VERSION;
        lowerDesc_.compositeChannels = list(doc.LowerLayer(), false);
        lowerDesc_.name = "Background";
    }
    if (doc.HasTransparency()) {
        if (target) {
            desc.targetTransparency = NewChannelDesc(set, *doc.Layer()[3], true);
            // Over an opaque lower layer the merged image is opaque.
            if (!doc.HasLowerLayer())
                desc.mergedTransparency = NewChannelDesc(set, *doc.Layer()[3], false);
        } else {
            // The clipboard's transparency is its selection.
            Channel& alpha = *doc.Layer()[3];
            // Set before the description is made, which copies the type. The change stays in the
            // clipboard document's own channel.
            alpha.type = kChannelSelection;
            desc.selection = NewChannelDesc(set, alpha, false);
        }
    }
    // Comes last, so a selection the document has itself takes the place of one made from
    // transparency above.
    if (doc.Selection())
        desc.selection = NewChannelDesc(set, *doc.Selection(), false);
}

// Enters the plug-in once and returns the result it stored, or 0 if it stored none. The about
// selector passes a different record through the same parameter, so the plug-in has to look at the
// selector before it reads the record. The data slot goes by address and keeps its value from one
// call to the next.
short Session::Call(PluginEntryProc entry, short selector)
{
    short result = 0;
    void* record = selector == kSelectorAbout ? static_cast<void*>(&about_) : static_cast<void*>(&record_);
    entry(selector, static_cast<FilterRecord*>(record), &dataSlot_, &result);
    return result;
}

// Clears both outputs first, then answers the two properties that need a handle, then the plain
// values. Among those a value stored by SetProperty hides one from the settings with the same key,
// and a key found nowhere is an error, not 0.
std::int16_t Session::GetProperty(std::uint32_t sig, std::uint32_t key, std::int32_t index, std::intptr_t* simple,
                                  HostHandle* complex)
{
    if (simple)
        *simple = 0;
    if (complex)
        *complex = nullptr;
    if (sig != kMarrowickSignature || index != 0)
        return kHostParamError;
    if (key == kPropUnicodeName) {
        if (!complex)
            return kHostParamError;
        std::string units;
        // The file name's UTF-8 as UTF-16 units, with a terminator.
        std::vector<std::uint16_t> utf16 = Utf8ToUtf16(setup_.fileName);
        utf16.push_back(0);
        // The bytes of the units in native order: "a.png" makes 5 units and the terminator, 12
        // bytes.
        units.assign(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
        HostHandle h = handles_.NewWithBytes(units);
        if (!h)
            return kHostMemoryFull;
        *complex = h;
        return kHostNoError;
    }
    if (key == kPropScratchVolumes) {
        if (!setup_.settings.hasScratchVolumes)
            return kHostParamError;
        if (!complex)
            return kHostParamError;
        // Big-endian 32-bit volume numbers, one after another.
        std::string bytes;
        for (std::int32_t volume : setup_.settings.scratchVolumes) {
            // Unsigned, so that the shifts work on the plain bit pattern: volume 2 gives the bytes
            // 0, 0, 0, 2 and volume -1 gives four bytes of 255.
            const auto v = std::uint32_t(volume);
            bytes += char(v >> 24);
            bytes += char(v >> 16);
            bytes += char(v >> 8);
            bytes += char(v);
        }
        HostHandle h = handles_.NewWithBytes(bytes);
        if (!h)
            return kHostMemoryFull;
        *complex = h;
        return kHostNoError;
    }
    std::intptr_t value = 0;
    if (key == kPropPlaying) {
        value = setup_.playing ? 1 : 0;
    } else if (key == kPropVersion) {
        // A version that was not set is refused, which the plug-in can tell from a version of 0.
        if (!setup_.settings.version)
            return kHostParamError;
        value = *setup_.settings.version;
    } else if (auto set = setProperties_.find(key); set != setProperties_.end()) {
        value = set->second;
    } else if (auto it = setup_.settings.properties.find(key); it != setup_.settings.properties.end()) {
        value = it->second;
    } else {
        return kHostParamError;
    }
    if (!simple)
        return kHostParamError;
    *simple = value;
    return kHostNoError;
}

std::int16_t Session::SetProperty(std::uint32_t sig, std::uint32_t key, std::int32_t index, std::intptr_t simple,
                                  HostHandle complex)
{
    if (sig != kMarrowickSignature || index != 0)
        return kHostParamError;
    // GetProperty answers these keys from the setup before it looks at stored values, so a value
    // kept for one of them would never be read back.
    if (key == kPropPlaying || key == kPropVersion || key == kPropUnicodeName)
        return kHostParamError;
    if (complex)
        return kHostParamError; // the host keeps no complex properties
    setProperties_[key] = simple;
    // Counts accepted calls, also those that store the value already there.
    ++propertySets_[key];
    return kHostNoError;
}

int Session::PropertySets(std::uint32_t key) const
{
    auto it = propertySets_.find(key);
    return it == propertySets_.end() ? 0 : it->second;
}

std::int32_t Session::AcquireSuite(const char* name, std::int32_t version, const void** suite)
{
    if (!name || !suite)
        return kHostParamError;
    const void* found = nullptr;
    // A withdrawn suite is looked up first, then an offered one, then the built-in ones, so
    // OfferSuite can hide or replace a built-in suite. Name and version must both match exactly; a
    // newer or older version is not put in its place.
    if (withdrawn_.count({name, version}))
        found = nullptr;
    else if (auto it = offered_.find({name, version}); it != offered_.end())
        found = it->second;
    else if (std::strcmp(name, kChannelPortsSuiteName) == 0 && version == kChannelPortsSuiteVersion)
        found = &channelPortsSuite_;
    else if (std::strcmp(name, kResourceSuiteName) == 0 && version == kResourceSuiteVersion)
        found = &resourceSuite_;
    else if (std::strcmp(name, kBufferSuiteName) == 0 && version == kBufferSuiteVersion)
        found = &bufferSuite_;
    else if (std::strcmp(name, kActionDescriptorSuiteName) == 0 && version == 5)
        found = scripting_.DescriptorSuite();
    else if (std::strcmp(name, kTokstringSuiteName) == 0 && version == 1)
        found = scripting_.StringSuite();
    if (!found)
        return kHostParamError;
    // Only successful requests are counted, as ReleaseSuite sets the releases against this number.
    ++acquired_[{name, version}];
    *suite = found;
    return kHostNoError;
}

std::int32_t Session::ReleaseSuite(const char* name, std::int32_t version)
{
    if (!name)
        return kHostParamError;
    std::pair<std::string, int> id{name, version};
    // A suite can be released no more often than it was acquired: after two acquisitions the third
    // release is refused. Releasing only counts; the suite's functions stay where they are.
    if (Acquisitions(name, version) <= Releases(name, version))
        return kHostParamError;
    ++released_[id];
    return kHostNoError;
}

// A null suite withdraws the name and version, anything else offers it. Each branch also removes
// the entry of the other kind, since a withdrawal left behind would go on hiding a suite offered
// later. Only the pointer is kept, so the caller's suite must outlive its use.
void Session::OfferSuite(const std::string& name, int version, const void* suite)
{
    if (suite) {
        offered_[{name, version}] = suite;
        withdrawn_.erase({name, version});
    } else {
        offered_.erase({name, version});
        withdrawn_.insert({name, version});
    }
}

int Session::Acquisitions(const std::string& name, int version) const
{
    auto it = acquired_.find({name, version});
    return it == acquired_.end() ? 0 : it->second;
}

int Session::Releases(const std::string& name, int version) const
{
    auto it = released_.find({name, version});
    return it == released_.end() ? 0 : it->second;
}

// The value comes from the plug-in, so it is looked up among the known addresses before it is
// treated as a Port. Anything that is not the address of one of the session's ports gives null.
const Session::Port* Session::FindPort(ChannelPort port) const
{
    if (!port || !portSet_.count(static_cast<const void*>(port)))
        return nullptr;
    return reinterpret_cast<const Port*>(port);
}

std::int16_t Session::ReadPixels(ChannelPort port, std::int32_t level, const HostRect32* rect,
                                 const PixelMemoryDesc* destination)
{
    return Transfer(port, level, rect, destination, true);
}

std::int16_t Session::WritePixels(ChannelPort port, const HostRect32* rect, const PixelMemoryDesc* source)
{
    return Transfer(port, 0, rect, source, false);
}

std::int16_t Session::ReadPortForWritePort(ChannelPort* readPort, ChannelPort writePort)
{
    if (!readPort)
        return kHostParamError;
    *readPort = nullptr;
    const Port* w = FindPort(writePort);
    if (!w || !w->writes)
        return kHostParamError;
    // The match is by channel, and several read ports can share one, as with transparency that is
    // described for both the layer and the merged image. The first in order of creation is the one
    // made together with the write port.
    for (auto& p : ports_)
        if (p->channel == w->channel && !p->writes) {
            *readPort = reinterpret_cast<ChannelPort>(p.get());
            return kHostNoError;
        }
    return kHostParamError;
}

// Copies a rectangle between a channel and the plug-in's memory, in either direction, with the
// same checks for both. A write marks its rectangle as changed before the memory's layout is
// checked; if it is then refused, the mark only causes that part to be composed again.
std::int16_t Session::Transfer(ChannelPort port, std::int32_t level, const HostRect32* rect,
                               const PixelMemoryDesc* memory, bool toPlugin)
{
    const Port* p = FindPort(port);
    if (!p || !rect || !memory || !memory->data || level != 0)
        return kHostParamError;
    if (p->writes == toPlugin)
        return kHostParamError; // reads through read ports, writes through write ports
    Channel& c = *p->channel;
    const HostRect32& r = *rect;
    // Bottom and right are exclusive and may equal the channel's size. An empty rectangle passes,
    // even at the edge: top and bottom both 480 in a channel 480 high is accepted and moves
    // nothing.
    if (r.top < 0 || r.left < 0 || r.top > r.bottom || r.left > r.right || r.bottom > c.height || r.right > c.width)
        return kHostParamError;
    // Reads of the merged image see what was written to the layer.
    if (toPlugin && setup_.document->HasLowerLayer())
        setup_.document->Merged();
    else if (!toPlugin)
        setup_.document->LayerChanged(r.top, r.left, r.bottom, r.right);
    // The depth must be the channel's own, as nothing is converted. Samples may lie further apart
    // than they are wide: depth 8 with colBits 32 addresses one plane of four-byte pixels.
    if (memory->depth != c.depth || memory->bitOffset != 0 || memory->colBits < c.depth || memory->colBits % 8 != 0
        || memory->rowBits % 8 != 0)
        return kHostParamError;
    std::int64_t width = r.right - r.left;
    std::int64_t height = r.bottom - r.top;
    if (width == 0 || height == 0)
        return kHostNoError;
    std::int64_t colBytes = memory->colBits / 8;
    std::int64_t rowBytes = memory->rowBits / 8;
    // Rows must not overlap: 100 columns of 4 bytes need a stride of at least 400. This also
    // refuses negative strides. For a single row the stride is never used, so its value does not
    // matter.
    if (height > 1 && rowBytes < width * colBytes)
        return kHostParamError;
    std::size_t sample = c.SampleBytes();
    auto* base = static_cast<std::uint8_t*>(memory->data);
    for (std::int64_t y = 0; y < height; ++y) {
        std::uint8_t* row = base + y * rowBytes;
        // The offset is counted in samples and then turned into bytes. Row 2, column 5 of a 16-bit
        // channel 640 wide starts at (2 * 640 + 5) * 2 = 2570.
        std::uint8_t* chan =
            c.samples.data() + (std::size_t(r.top + y) * std::size_t(c.width) + std::size_t(r.left)) * sample;
        if (std::size_t(colBytes) == sample) {
            if (toPlugin)
                std::memcpy(row, chan, std::size_t(width) * sample);
            else
                std::memcpy(chan, row, std::size_t(width) * sample);
            continue;
        }
        // With wider columns only the sample itself is copied, so the bytes between, which may be
        // other planes of the plug-in's pixels, are not touched.
        for (std::int64_t x = 0; x < width; ++x) {
            if (toPlugin)
                std::memcpy(row + x * colBytes, chan + std::size_t(x) * sample, sample);
            else
                std::memcpy(chan + std::size_t(x) * sample, row + x * colBytes, sample);
        }
    }
    return kHostNoError;
}

// Takes in the buffer lent by the call before, then lends one for the rectangle and planes the
// record asks for now. What the plug-in writes thus reaches the layer one call later, and the last
// buffer needs a further call, for which an empty rectangle is enough.
std::int16_t Session::AdvanceState()
{
    ++advances_;
    // Cleared before any return, because the old buffer is freed when this function ends and the
    // record must not go on pointing at it.
    record_.outData = nullptr;
    record_.outRowBytes = 0;
    // Moved out of the member, so a buffer is taken in at most once. When the run is cancelled it
    // is dropped here and the layer keeps its samples.
    std::unique_ptr<OutRequest> pending = std::move(pending_);
    if (advanceCancel_)
        return kHostUserCanceled;
    if (pending)
        TakeIn(*pending);

    const HostRect32 r = big_.usingBigCoordinates
        ? big_.outRect
        : HostRect32{record_.outRect.top, record_.outRect.left, record_.outRect.bottom, record_.outRect.right};
    if (r.top >= r.bottom || r.left >= r.right)
        return kHostNoError;
    HostDocument& doc = *setup_.document;
    // Both planes are inclusive: 0 and 2 ask for three planes, and 3 is the highest in a layer
    // with transparency.
    const int lo = record_.outLoPlane, hi = record_.outHiPlane;
    if (r.top < 0 || r.left < 0 || r.bottom > doc.Height() || r.right > doc.Width() || lo < 0 || hi < lo
        || hi >= int(doc.Layer().size()))
        return kHostParamError;
    auto request = std::make_unique<OutRequest>();
    request->rect = r;
    request->firstPlane = lo;
    request->planes = hi - lo + 1;
    const std::size_t sample = std::size_t(doc.Depth() / 8);
    const std::size_t width = std::size_t(r.right - r.left), height = std::size_t(r.bottom - r.top);
    request->rowBytes = width * std::size_t(request->planes) * sample;
    // The row size has to fit the record's 32-bit outRowBytes, and the whole buffer may take 1 GiB
    // at most. The row is tested first, which keeps the product with the height within 64 bits.
    if (request->rowBytes > std::size_t(INT32_MAX) || request->rowBytes * height > std::size_t(1) << 30)
        return kHostMemoryFull;
    request->bytes.resize(request->rowBytes * height);
    // The buffer starts as the layer is, so samples the plug-in leaves keep their value.
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* line = request->bytes.data() + y * request->rowBytes;
        for (int p = 0; p < request->planes; ++p) {
            const Channel& c = *doc.Layer()[std::size_t(lo + p)];
            const std::uint8_t* from =
                c.samples.data() + ((std::size_t(r.top) + y) * std::size_t(c.width) + std::size_t(r.left)) * sample;
            // Plane p of column x lies at (x * planes + p) * sample: for three 16-bit planes,
            // plane 1 of column 2 is at byte 14. TakeIn uses the same formula in the other
            // direction.
            for (std::size_t x = 0; x < width; ++x)
                std::memcpy(line + (x * std::size_t(request->planes) + std::size_t(p)) * sample, from + x * sample,
                            sample);
        }
    }
    record_.outData = request->bytes.data();
    record_.outRowBytes = std::int32_t(request->rowBytes);
    // Moving the pointer does not move the bytes, so outData set above stays valid.
    pending_ = std::move(request);
    return kHostNoError;
}

// Puts a lent buffer back into the layer. It goes by the rectangle and planes saved in the
// request, since the plug-in has usually set the record for its next rectangle by now.
void Session::TakeIn(const OutRequest& request)
{
    HostDocument& doc = *setup_.document;
    doc.LayerChanged(request.rect.top, request.rect.left, request.rect.bottom, request.rect.right);
    const std::size_t sample = std::size_t(doc.Depth() / 8);
    const HostRect32& r = request.rect;
    const std::size_t width = std::size_t(r.right - r.left), height = std::size_t(r.bottom - r.top);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* line = request.bytes.data() + y * request.rowBytes;
        for (int p = 0; p < request.planes; ++p) {
            // Only the host's samples are written. At depth 16 the channel's fileSamples keep what
            // the file held.
            Channel& c = *doc.Layer()[std::size_t(request.firstPlane + p)];
            std::uint8_t* to =
                c.samples.data() + ((std::size_t(r.top) + y) * std::size_t(c.width) + std::size_t(r.left)) * sample;
            for (std::size_t x = 0; x < width; ++x)
                std::memcpy(to + x * sample, line + (x * std::size_t(request.planes) + std::size_t(p)) * sample,
                            sample);
        }
    }
}

} // namespace Host
