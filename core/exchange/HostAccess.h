#pragma once
// What the core needs of the host document: its channel lists and those of
// the clipboard document, scoped channel-port and resource services, the
// filter rectangle and whole size, and the host's failure codes. The shell
// installs its implementation over the host's filter record for as long as its
// filter object lives; tests install a fake.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/Point.h"

namespace Tavolin {

class HostAccess {
public:
    virtual ~HostAccess() = default;

    // A rectangle in document coordinates as the host passes it.
    struct Area {
        std::int32_t top = 0;
        std::int32_t left = 0;
        std::int32_t bottom = 0;
        std::int32_t right = 0;
    };

    // One channel description; a null read port skips the channel.
    struct Channel {
        Area bounds;
        int depth = 8;
        int type = 0;
        void* readPort = nullptr;
        void* writePort = nullptr;
    };

    // The channels of one document description; lists in the host's order.
    struct Channels {
        std::vector<Channel> mergedComposite;
        std::optional<Channel> mergedTransparency;
        std::vector<Channel> targetComposite;
        std::optional<Channel> targetTransparency;
        std::vector<Channel> alpha;
        std::optional<Channel> selection;
    };

    // One channel's samples for a rectangle, packed row after row; a 16-bit
    // sample is one native 16-bit integer.
    struct PixelMemory {
        void* data = nullptr;
        std::int32_t rowBits = 0;
        std::int32_t colBits = 0;
        std::int32_t bitOffset = 0;
        std::int32_t depth = 0;
    };

    // Channel-port services, released when the object goes. Each call answers
    // the host's error code, 0 on success.
    class ChannelPorts {
    public:
        virtual ~ChannelPorts() = default;
        virtual int CanRead(void* port) = 0;
        virtual int CanWrite(void* port) = 0;
        virtual int Read(void* port, Area const& area, PixelMemory const& memory) = 0;
        virtual int Write(void* port, Area const& area, PixelMemory const& memory) = 0;
    };

    // A block of host memory of a fixed byte length, disposed of when it goes.
    class Handle {
    public:
        virtual ~Handle() = default;
        virtual void Fill(std::string const& bytes) = 0;
    };

    // Document resources, released when the object goes.
    class Resources {
    public:
        virtual ~Resources() = default;
        virtual int Count(std::uint32_t type) = 0;
        // The bytes of the index-th (1-based) resource; nothing when the host
        // gives no handle.
        virtual std::optional<std::string> Get(std::uint32_t type, int index) = 0;
        virtual void Delete(std::uint32_t type, int index) = 0;
        // Null when the host cannot make a handle of that size.
        virtual std::unique_ptr<Handle> NewHandle(std::size_t size) = 0;
        virtual void Add(std::uint32_t type, Handle& handle) = 0;
    };

    virtual Channels DocumentChannels() = 0;
    // The clipboard image's document description; nothing when there is none.
    virtual std::optional<Channels> ClipboardChannels() = 0;
    // Non-zero while the host holds an image on its clipboard.
    virtual bool ClipboardFlag() = 0;
    // Null when the suite cannot be acquired.
    virtual std::unique_ptr<ChannelPorts> AcquireChannelPorts() = 0;
    virtual std::unique_ptr<Resources> AcquireResources() = 0;
    virtual Area FilterRect() = 0;
    // (width, height).
    virtual Point<int> WholeSize() = 0;
    virtual void ClearAutoMask() = 0;
    // Hands a file made for the host back to it under 'File'.
    virtual void HandOverFile(std::string const& path) = 0;

    // Throws the host's failure of that code (never returns).
    [[noreturn]] virtual void Fail(std::int16_t code) = 0;

    // The installed access: null while no filter object lives.
    static HostAccess* Get();
    // Not owned; null uninstalls. Returns the access that was installed before.
    static HostAccess* Install(HostAccess* access);
};

// The installed access; throws std::logic_error when none is installed.
HostAccess& TheHost();

} // namespace Tavolin
