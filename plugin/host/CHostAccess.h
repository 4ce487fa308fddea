#pragma once
// The core's access to the host document over one filter record: the channel lists of
// the document and of the clipboard image, the channel-ports and resource suites taken
// from the basic suite for as long as the core holds them, and the record's geometry.
// Host failures are thrown as CMarrowickError.
#include "core/exchange/HostAccess.h"
#include "hostapi/FilterRecord.h"

namespace Kalvex {

class CHostAccess : public Tavolin::HostAccess {
public:
    // Installs itself until it goes; the record must outlive it.
    explicit CHostAccess(FilterRecord* record);
    ~CHostAccess() override;
    CHostAccess(const CHostAccess&) = delete;
    CHostAccess& operator=(const CHostAccess&) = delete;

    Channels DocumentChannels() override;
    std::optional<Channels> ClipboardChannels() override;
    bool ClipboardFlag() override;
    std::unique_ptr<ChannelPorts> AcquireChannelPorts() override;
    std::unique_ptr<Resources> AcquireResources() override;
    Area FilterRect() override;
    Tavolin::Point<int> WholeSize() override;
    void ClearAutoMask() override;
    void HandOverFile(const std::string& path) override;
    [[noreturn]] void Fail(std::int16_t code) override;

    // The channels of one document description, each list walked from its first.
    static Channels Describe(const DocumentDesc& desc);

private:
    FilterRecord* record_;
    Tavolin::HostAccess* previous_;
};

} // namespace Kalvex
