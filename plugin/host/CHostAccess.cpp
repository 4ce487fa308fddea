#include "plugin/host/CHostAccess.h"

#include <cstring>

#include "plugin/host/CMarrowickError.h"

namespace Kalvex {

namespace {

using Channel = Tavolin::HostAccess::Channel;

// Lists handed over by the host are walked at most this far, so that a looped list
// cannot hang the plug-in.
constexpr int kMaxListLength = 4096;

Channel ToChannel(const ChannelReadDesc& d)
{
    Channel c;
    c.bounds = Tavolin::HostAccess::Area{d.bounds.top, d.bounds.left, d.bounds.bottom, d.bounds.right};
    c.depth = d.depth;
    c.type = d.channelType;
    c.readPort = d.port;
    c.writePort = d.writePort;
    return c;
}

std::vector<Channel> ToList(const ChannelReadDesc* d)
{
    std::vector<Channel> list;
    for (int n = 0; d && n < kMaxListLength; d = d->next, ++n)
        list.push_back(ToChannel(*d));
    return list;
}

std::optional<Channel> ToOptional(const ChannelReadDesc* d)
{
    if (!d)
        return std::nullopt;
    return ToChannel(*d);
}

HostRect32 ToRect(const Tavolin::HostAccess::Area& a)
{
    return HostRect32{a.top, a.left, a.bottom, a.right};
}

PixelMemoryDesc ToMemory(const Tavolin::HostAccess::PixelMemory& m)
{
    return PixelMemoryDesc{m.data, m.rowBits, m.colBits, m.bitOffset, m.depth};
}

class SuitePorts : public Tavolin::HostAccess::ChannelPorts {
public:
    SuitePorts(HostBasic* basic, const ChannelPortsSuite3* suite) : basic_(basic), suite_(suite) {}
    ~SuitePorts() override { basic_->releaseSuite(kChannelPortsSuiteName, kChannelPortsSuiteVersion); }
    int CanRead(void* port) override
    {
        std::uint8_t can = 0;
        return suite_->canRead ? suite_->canRead(static_cast<ChannelPort>(port), &can) : -1;
    }
    int CanWrite(void* port) override
    {
        std::uint8_t can = 0;
        return suite_->canWrite ? suite_->canWrite(static_cast<ChannelPort>(port), &can) : -1;
    }
    int Read(void* port, const Tavolin::HostAccess::Area& area, const Tavolin::HostAccess::PixelMemory& m) override
    {
        const HostRect32 r = ToRect(area);
        const PixelMemoryDesc d = ToMemory(m);
        return suite_->readPixelsFromLevel ? suite_->readPixelsFromLevel(static_cast<ChannelPort>(port), 0, &r, &d)
                                           : -1;
    }
    int Write(void* port, const Tavolin::HostAccess::Area& area, const Tavolin::HostAccess::PixelMemory& m) override
    {
        const HostRect32 r = ToRect(area);
        const PixelMemoryDesc d = ToMemory(m);
        return suite_->writePixelsToBaseLevel ? suite_->writePixelsToBaseLevel(static_cast<ChannelPort>(port), &r, &d)
                                              : -1;
    }

private:
    HostBasic* basic_;
    const ChannelPortsSuite3* suite_;
};

class HostHandleOf : public Tavolin::HostAccess::Handle {
public:
    HostHandleOf(HandleProcs* procs, HostHandle h) : procs_(procs), h_(h) {}
    ~HostHandleOf() override { procs_->disposeHandle(h_); }
    void Fill(const std::string& bytes) override
    {
        const std::int32_t size = procs_->getSize(h_);
        if (char* p = procs_->lockHandle(h_, 0)) {
            std::memcpy(p, bytes.data(), std::min<std::size_t>(bytes.size(), size > 0 ? std::size_t(size) : 0));
            procs_->unlockHandle(h_);
        }
    }
    HostHandle Get() const { return h_; }

private:
    HandleProcs* procs_;
    HostHandle h_;
};

class SuiteResources : public Tavolin::HostAccess::Resources {
public:
    SuiteResources(HostBasic* basic, const ResourceSuite3* suite, HandleProcs* handles)
        : basic_(basic), suite_(suite), handles_(handles)
    {}
    ~SuiteResources() override { basic_->releaseSuite(kResourceSuiteName, kResourceSuiteVersion); }
    int Count(std::uint32_t type) override { return suite_->count ? suite_->count(type) : 0; }
    std::optional<std::string> Get(std::uint32_t type, int index) override
    {
        HostHandle h = suite_->get ? suite_->get(type, static_cast<std::int16_t>(index)) : nullptr;
        if (!h || !handles_)
            return std::nullopt;
        const std::int32_t size = handles_->getSize(h);
        std::string bytes;
        if (char* p = handles_->lockHandle(h, 0)) {
            if (size > 0)
                bytes.assign(p, static_cast<std::size_t>(size));
            handles_->unlockHandle(h);
        }
        return bytes;
    }
    void Delete(std::uint32_t type, int index) override
    {
        if (suite_->remove)
            suite_->remove(type, static_cast<std::int16_t>(index));
    }
    std::unique_ptr<Tavolin::HostAccess::Handle> NewHandle(std::size_t size) override
    {
        if (!handles_ || size > 0x7fffffff)
            return nullptr;
        HostHandle h = handles_->newHandle(static_cast<std::int32_t>(size));
        if (!h)
            return nullptr;
        return std::make_unique<HostHandleOf>(handles_, h);
    }
    void Add(std::uint32_t type, Tavolin::HostAccess::Handle& handle) override
    {
        if (suite_->add)
            suite_->add(type, static_cast<HostHandleOf&>(handle).Get());
    }

private:
    HostBasic* basic_;
    const ResourceSuite3* suite_;
    HandleProcs* handles_;
};

bool Big(const FilterRecord* r)
{
    return r->bigDocumentData && r->bigDocumentData->usingBigCoordinates != 0;
}

} // namespace

CHostAccess::CHostAccess(FilterRecord* record) : record_(record), previous_(Install(this)) {}

CHostAccess::~CHostAccess()
{
    Install(previous_);
}

Tavolin::HostAccess::Channels CHostAccess::Describe(const DocumentDesc& d)
{
    Channels c;
    c.mergedComposite = ToList(d.mergedCompositeChannels);
    c.mergedTransparency = ToOptional(d.mergedTransparency);
    c.targetComposite = ToList(d.targetCompositeChannels);
    c.targetTransparency = ToOptional(d.targetTransparency);
    c.alpha = ToList(d.alphaChannels);
    c.selection = ToOptional(d.selection);
    return c;
}

Tavolin::HostAccess::Channels CHostAccess::DocumentChannels()
{
    if (!record_->documentInfo)
        return {};
    return Describe(*record_->documentInfo);
}

std::optional<Tavolin::HostAccess::Channels> CHostAccess::ClipboardChannels()
{
    if (!record_->documentInfo || !record_->documentInfo->next)
        return std::nullopt;
    return Describe(*record_->documentInfo->next);
}

bool CHostAccess::ClipboardFlag()
{
    return record_->hasClipboardImage != 0;
}

std::unique_ptr<Tavolin::HostAccess::ChannelPorts> CHostAccess::AcquireChannelPorts()
{
    HostBasic* basic = record_->basicSuite;
    const void* suite = nullptr;
    if (!basic || basic->acquireSuite(kChannelPortsSuiteName, kChannelPortsSuiteVersion, &suite) != 0 || !suite)
        return nullptr;
    return std::make_unique<SuitePorts>(basic, static_cast<const ChannelPortsSuite3*>(suite));
}

std::unique_ptr<Tavolin::HostAccess::Resources> CHostAccess::AcquireResources()
{
    HostBasic* basic = record_->basicSuite;
    const void* suite = nullptr;
    if (!basic || basic->acquireSuite(kResourceSuiteName, kResourceSuiteVersion, &suite) != 0 || !suite)
        return nullptr;
    return std::make_unique<SuiteResources>(basic, static_cast<const ResourceSuite3*>(suite), record_->handleProcs);
}

Tavolin::HostAccess::Area CHostAccess::FilterRect()
{
    if (Big(record_)) {
        const HostRect32& r = record_->bigDocumentData->filterRect;
        return Area{r.top, r.left, r.bottom, r.right};
    }
    const HostRect& r = record_->filterRect;
    return Area{r.top, r.left, r.bottom, r.right};
}

Tavolin::Point<int> CHostAccess::WholeSize()
{
    if (Big(record_))
        return Tavolin::Point<int>(record_->bigDocumentData->wholeSize.h, record_->bigDocumentData->wholeSize.v);
    return Tavolin::Point<int>(record_->wholeSize.h, record_->wholeSize.v);
}

void CHostAccess::ClearAutoMask()
{
    record_->autoMask = 0;
}

namespace {

// UTF-8 as UTF-16 units; a malformed sequence becomes U+FFFD.
std::vector<std::uint16_t> ToUTF16(const std::string& text)
{
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        std::uint32_t cp = 0xFFFD;
        if (len == 1) {
            cp = c;
        } else if (len > 1 && i + len <= text.size()) {
            cp = c & (0x7F >> len);
            bool ok = true;
            for (std::size_t k = 1; k < len; ++k) {
                const unsigned char n = static_cast<unsigned char>(text[i + k]);
                ok = ok && (n >> 6) == 2;
                cp = (cp << 6) | (n & 0x3F);
            }
            if (!ok || cp > 0x10FFFF)
                cp = 0xFFFD;
        }
        i += len ? len : 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(cp));
        }
    }
    return units;
}

// A suite held for one scope, released by the name and version it was acquired by.
template <class Suite>
struct HeldSuite {
    HeldSuite(HostBasic* basic, const char* name, int version) : basic_(basic), name_(name), version_(version)
    {
        const void* p = nullptr;
        if (basic_ && basic_->acquireSuite(name, version, &p) == 0)
            suite = static_cast<const Suite*>(p);
    }
    ~HeldSuite()
    {
        if (suite)
            basic_->releaseSuite(name_, version_);
    }
    HeldSuite(const HeldSuite&) = delete;
    HeldSuite& operator=(const HeldSuite&) = delete;
    const Suite* suite = nullptr;

private:
    HostBasic* basic_;
    const char* name_;
    int version_;
};

} // namespace

void CHostAccess::HandOverFile(const std::string& path)
{
    HeldSuite<ActionDescriptorSuite5> descriptors(record_->basicSuite, kActionDescriptorSuiteName, 5);
    HeldSuite<TokstringSuite1> strings(record_->basicSuite, kTokstringSuiteName, 1);
    DescriptorParameters* parameters = record_->descriptorParameters;
    if (!descriptors.suite || !strings.suite || !parameters || !descriptors.suite->make || !descriptors.suite->free
        || !descriptors.suite->putString || !descriptors.suite->asHandle || !strings.suite->makeFromUTF16
        || !strings.suite->release)
        Fail(-128);

    ActionDescriptor descriptor = nullptr;
    if (std::int16_t error = descriptors.suite->make(&descriptor); error != 0 || !descriptor)
        Fail(error ? error : -128);
    const std::vector<std::uint16_t> units = ToUTF16(path);
    HostString text = nullptr;
    std::int16_t error = strings.suite->makeFromUTF16(units.data(), static_cast<std::uint32_t>(units.size()), &text);
    if (error == 0 && !text)
        error = -128;
    if (error == 0)
        error = descriptors.suite->putString(descriptor, HOST_FOURCC('F', 'i', 'l', 'e'), text);
    if (error == 0)
        error = descriptors.suite->asHandle(descriptor, &parameters->descriptor);
    if (text)
        strings.suite->release(text);
    descriptors.suite->free(descriptor);
    if (error != 0)
        Fail(error);
}

void CHostAccess::Fail(std::int16_t code)
{
    throw CMarrowickError(code);
}

} // namespace Kalvex
