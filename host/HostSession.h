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
#include "host/Scripting.h"
#include "hostapi/FilterRecord.h"

namespace Host {

struct SessionSetup {
    HostDocument* document = nullptr; // required
    HostDocument* clipboard = nullptr; // the next document description when given
    bool playing = false; // 'plip'
    std::string fileName; // 'unnm', without folders
    HostSettings settings;
    // The plug-in's colour chooser, asked when the settings give no colour answers.
    HostColorServices::Chooser chooser;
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
    Scripting& Scripts() { return scripting_; }

    // Offers a suite of the test's own through the basic suite, in place of the host's
    // own of that name and version; null withdraws it, the host's own too.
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

    // Advance state. The out request of the record (its 32-bit rectangle while big
    // coordinates are used, planes out-lo to out-hi of the target layer) is answered by
    // an interleaved buffer of the current samples in out-data, rows of out-row-bytes;
    // the next advance takes it into the layer. A request outside the document or its
    // planes is -50, one larger than the host hands out -108. While a cancel is set an
    // advance drops what is pending, hands out nothing and answers -128.
    std::int16_t AdvanceState();
    void SetAdvanceCancel(bool cancel) { advanceCancel_ = cancel; }
    int Advances() const { return advances_; }

private:
    struct DescriptionSet;
    struct OutRequest;
    void TakeIn(const OutRequest& request);
    void Describe(HostDocument& doc, DocumentDesc& desc, DescriptionSet& set, bool target);
    ChannelReadDesc* NewChannelDesc(DescriptionSet& set, Channel& channel, bool writable);
    std::int16_t Transfer(ChannelPort port, std::int32_t level, const HostRect32* rect, const PixelMemoryDesc* memory,
                          bool toPlugin);

    SessionSetup setup_;
    HandleTable handles_;
    Scripting scripting_;
    BufferPool buffers_;
    ResourceStore resources_;
    FilterRecord record_{};
    AboutRecord about_{};
    BigDocumentData big_{};
    DescriptorParameters descriptor_{};
    DocumentDesc documentInfo_{};
    DocumentDesc clipboardInfo_{};
    LayerDesc layerDesc_{};
    LayerDesc lowerDesc_{};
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
    std::set<std::pair<std::string, int>> withdrawn_;
    std::unique_ptr<OutRequest> pending_;
    bool advanceCancel_ = false;
    int advances_ = 0;

    std::map<std::uint32_t, std::intptr_t> setProperties_;
    std::map<std::uint32_t, int> propertySets_;
    std::map<std::pair<std::string, int>, int> acquired_;
    std::map<std::pair<std::string, int>, int> released_;
    std::vector<std::unique_ptr<Port>> ports_;
    std::unordered_set<const void*> portSet_;
    HostColorServices colors_;
};

} // namespace Host
