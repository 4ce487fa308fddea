#pragma once
// One run of the host over a document: the filter and about records, the proc tables
// and suites behind them, the handles, resources, properties and channel ports. The
// procs are plain C functions, so they reach the session that is current; there is one
// at a time.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/BufferPool.h"
#include "host/HandleTable.h"
#include "host/HostColorServices.h"
#include "host/HostDocument.h"
#include "host/HostSettings.h"
#include "host/ResourceStore.h"
#include "hostapi/FilterRecord.h"

namespace Host {

struct SessionSetup {
    HostDocument* document = nullptr; // required
    HostDocument* clipboard = nullptr; // the next document description when given
    bool playing = false; // 'plip'
    std::string fileName; // 'unnm', without folders
    HostSettings settings;
};

class Session {
public:
    explicit Session(const SessionSetup& setup);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    static Session* Current();

    FilterRecord& Record() { return record_; }
    AboutRecord& About() { return about_; }
    BigDocumentData& BigData() { return big_; }
    DescriptorParameters& Descriptor() { return descriptor_; }
    DocumentDesc& DocumentInfo() { return documentInfo_; }
    void*& DataSlot() { return dataSlot_; }
    HandleTable& Handles() { return handles_; }
    ResourceStore& Resources() { return resources_; }
    HostBasic& Basic() { return basic_; }
    BufferPool& Buffers() { return buffers_; }
    HostColorServices& Colors() { return colors_; }

    // Offers a suite of the test's own through the basic suite (none are by default);
    // null withdraws it.
    void OfferSuite(const std::string& name, int version, const void* suite);

    // Calls the plug-in's entry with the record the selector takes.
    short Call(PluginEntryProc entry, short selector);

    // Property procs.
    std::int16_t GetProperty(std::uint32_t sig, std::uint32_t key, std::int32_t index, std::intptr_t* simple,
                             HostHandle* complex);
    std::int16_t SetProperty(std::uint32_t sig, std::uint32_t key, std::int32_t index, std::intptr_t simple,
                             HostHandle complex);
    int PropertySets(std::uint32_t key) const;

    // Suites through the basic suite; acquisitions and releases are counted.
    std::int32_t AcquireSuite(const char* name, std::int32_t version, const void** suite);
    std::int32_t ReleaseSuite(const char* name, std::int32_t version);
    int Acquisitions(const std::string& name, int version) const;
    int Releases(const std::string& name, int version) const;

    // Channel ports.
    struct Port {
        Channel* channel;
        bool writes;
    };
    const Port* FindPort(ChannelPort port) const;
    std::int16_t ReadPixels(ChannelPort port, std::int32_t level, const HostRect32* rect,
                            const PixelMemoryDesc* destination);
    std::int16_t WritePixels(ChannelPort port, const HostRect32* rect, const PixelMemoryDesc* source);
    std::int16_t ReadPortForWritePort(ChannelPort* readPort, ChannelPort writePort);

private:
    struct DescriptionSet;
    void Describe(HostDocument& doc, DocumentDesc& desc, DescriptionSet& set, bool target);
    ChannelReadDesc* NewChannelDesc(DescriptionSet& set, Channel& channel, bool writable);
    std::int16_t Transfer(ChannelPort port, std::int32_t level, const HostRect32* rect, const PixelMemoryDesc* memory,
                          bool toPlugin);

    SessionSetup setup_;
    HandleTable handles_;
    BufferPool buffers_;
    ResourceStore resources_;
    FilterRecord record_{};
    AboutRecord about_{};
    BigDocumentData big_{};
    DescriptorParameters descriptor_{};
    DocumentDesc documentInfo_{};
    DocumentDesc clipboardInfo_{};
    LayerDesc layerDesc_{};
    std::unique_ptr<DescriptionSet> descriptions_;
    void* dataSlot_ = nullptr;

    HostBasic basic_{};
    HandleProcs handleProcs_{};
    ResourceProcs resourceProcs_{};
    PropertyProcs propertyProcs_{};
    ChannelPortProcs channelPortProcs_{};
    ChannelPortsSuite3 channelPortsSuite_{};
    ResourceSuite3 resourceSuite_{};
    BufferProcs bufferProcs_{};
    BufferSuite1 bufferSuite_{};
    std::map<std::pair<std::string, int>, const void*> offered_;

    std::map<std::uint32_t, std::intptr_t> setProperties_;
    std::map<std::uint32_t, int> propertySets_;
    std::map<std::pair<std::string, int>, int> acquired_;
    std::map<std::pair<std::string, int>, int> released_;
    std::vector<std::unique_ptr<Port>> ports_;
    std::unordered_set<const void*> portSet_;
    HostColorServices colors_;
};

} // namespace Host
