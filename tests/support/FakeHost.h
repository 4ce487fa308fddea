/*
 * Serves the core's host calls from memory that a test fills in and inspects. Channel ports are
 * plain pointers to planes owned by the fake, so a transfer records the call, checks the described
 * memory and then copies samples between plane and buffer. Resources work on the public lists
 * directly, and what the core adds or deletes shows there at once. Ports and stores refer back to
 * the fake and must be destroyed before it.
 */
#pragma once
// A stand-in for the host document behind the core's host access: planes of
// samples as channel ports, resources by type, the filter rectangle, the
// clipboard document and failures to order. Installed for its lifetime.
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/exchange/HostAccess.h"

namespace support {

// What the fake throws for HostAccess::Fail.
struct FakeHostError {
    std::int16_t code;
};

class FakeHost : public Tavolin::HostAccess {
public:
    struct Plane {
        int depth = 8;
        int width = 0;
        int height = 0;
        // Samples take 32 bits here whatever the depth; narrowing happens only when a read copies
        // them out.
        std::vector<std::uint32_t> samples; // row after row
        // Does no range check; in a plane 10 wide, (3, 2) is sample 23.
        std::uint32_t& at(int x, int y) { return samples[static_cast<std::size_t>(y) * width + x]; }
    };

    // One host call on a port: 'r' read, 'w' write, 'R' can-read, 'W' can-write; the
    // memory a read or write was given.
    struct Call {
        char kind;
        // Cast from the port without being dereferenced, so a null port can be recorded too.
        Plane const* plane;
        Area area;
        // Null for the can-read and can-write queries. Otherwise it serves to compare addresses,
        // since the buffer may be gone once the call has returned.
        void const* data = nullptr;
    };

    // The previous access is declared last, so the other members are already initialised when the
    // fake is installed. Nested fakes must end in reverse order, or the wrong access is put back.
    FakeHost() : previous_(Install(this)) {}
    ~FakeHost() override { Install(previous_); }
    FakeHost(FakeHost const&) = delete;
    FakeHost& operator=(FakeHost const&) = delete;

    // A plane of the given size with every sample from fill(x, y).
    Plane* AddPlane(int depth, int width, int height, std::function<std::uint32_t(int, int)> const& fill)
    {
        // A deque keeps its elements in place when it grows at the end, so plane pointers given
        // out earlier stay valid as ports.
        Plane& p = planes_.emplace_back();
        p.depth = depth;
        p.width = width;
        p.height = height;
        p.samples.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                p.at(x, y) = fill(x, y);
        return &p;
    }
    static Channel ChannelOf(Plane* plane, int type)
    {
        Channel c;
        // The order is top, left, bottom, right, hence height before width.
        c.bounds = Area{0, 0, plane->height, plane->width};
        c.depth = plane->depth;
        c.type = type;
        // Both ports name the same plane, so a later read sees what was written.
        c.readPort = plane;
        c.writePort = plane;
        return c;
    }

    // Document description and host state.
    Channels document;
    std::optional<Channels> clipboard;
    bool clipboardFlag = false;
    Area filterRect;
    Tavolin::Point<int> wholeSize;
    bool autoMaskCleared = false;
    std::vector<std::string> handedFiles;
    // Position in a list is the resource's index less one: the core counts from 1.
    std::map<std::uint32_t, std::vector<std::string>> resources;

    // Failures to order.
    bool portsAvailable = true;
    bool resourcesAvailable = true;
    bool handlesAvailable = true;
    // Counts reads, writes and both queries together through the size of calls: 2 fails the third
    // one recorded, and clearing calls restarts the count. The default matches no call.
    int failCallAfter = -1; // the call with this 0-based number fails
    std::vector<Call> calls;
    // Counts ports and resource stores together, and not refused requests; it equals released once
    // they have been destroyed.
    int acquired = 0;
    int released = 0;

    Channels DocumentChannels() override { return document; }
    std::optional<Channels> ClipboardChannels() override { return clipboard; }
    bool ClipboardFlag() override { return clipboardFlag; }
    Area FilterRect() override { return filterRect; }
    Tavolin::Point<int> WholeSize() override { return wholeSize; }
    void ClearAutoMask() override { autoMaskCleared = true; }
    void HandOverFile(std::string const& path) override { handedFiles.push_back(path); }
    [[noreturn]] void Fail(std::int16_t code) override { throw FakeHostError{code}; }

    std::unique_ptr<ChannelPorts> AcquireChannelPorts() override
    {
        if (!portsAvailable)
            return nullptr;
        ++acquired;
        return std::make_unique<Ports>(*this);
    }
    std::unique_ptr<Resources> AcquireResources() override
    {
        if (!resourcesAvailable)
            return nullptr;
        ++acquired;
        return std::make_unique<Store>(*this);
    }

private:
    int Record(char kind, void* port, Area const& area, void const* data = nullptr)
    {
        // Recorded before the outcome is decided, so a call made to fail appears in the list as
        // well.
        calls.push_back(Call{kind, static_cast<Plane*>(port), area, data});
        return static_cast<int>(calls.size()) - 1 == failCallAfter ? -1 : 0;
    }
    // Checks what the core describes: the plane's depth, packed rows, inside the plane.
    static bool Fits(Plane const* p, Area const& a, PixelMemory const& m)
    {
        // An area 10 wide on a 16-bit plane needs 16 column bits and 160 row bits, with no
        // padding. Empty areas are refused, as is a null port or buffer.
        return p && m.data && m.depth == p->depth && m.colBits == p->depth && m.bitOffset == 0
            && m.rowBits == (a.right - a.left) * p->depth && a.left >= 0 && a.top >= 0 && a.right <= p->width
            && a.bottom <= p->height && a.left < a.right && a.top < a.bottom;
    }

    class Ports : public ChannelPorts {
    public:
        explicit Ports(FakeHost& host) : host_(host) {}
        ~Ports() override { ++host_.released; }
        int CanRead(void* port) override { return host_.Record('R', port, Area{}); }
        int CanWrite(void* port) override { return host_.Record('W', port, Area{}); }
        int Read(void* port, Area const& a, PixelMemory const& m) override
        {
            // Answers -1 for a failure to order and -2 for a description that does not fit; in
            // both cases the buffer is left untouched.
            if (host_.Record('r', port, a, m.data) != 0)
                return -1;
            auto* p = static_cast<Plane*>(port);
            if (!Fits(p, a, m))
                return -2;
            // Runs through the packed buffer from 0 while x and y run through the plane, so the
            // area's top left sample comes first.
            std::size_t i = 0;
            for (int y = a.top; y < a.bottom; ++y)
                for (int x = a.left; x < a.right; ++x, ++i)
                    PutSample(m.data, i, p->depth, p->at(x, y));
            return 0;
        }
        int Write(void* port, Area const& a, PixelMemory const& m) override
        {
            if (host_.Record('w', port, a, m.data) != 0)
                return -1;
            auto* p = static_cast<Plane*>(port);
            // Checked before the first sample is stored, so a refused write leaves the plane
            // unchanged.
            if (!Fits(p, a, m))
                return -2;
            std::size_t i = 0;
            for (int y = a.top; y < a.bottom; ++y)
                for (int x = a.left; x < a.right; ++x, ++i)
                    p->at(x, y) = GetSample(m.data, i, p->depth);
            return 0;
        }

    private:
        // Sample i of a buffer at depth, each sample a native integer of depth / 8
        // bytes (8, 16 or 32 bits), as a host transfers them.
        static std::size_t Width(int depth) { return depth == 32 ? 4 : depth == 16 ? 2 : 1; }
        static void PutSample(void* data, std::size_t i, int depth, std::uint32_t v)
        {
            // The offset is in bytes: sample 3 at depth 16 starts at byte 6.
            char* at = static_cast<char*>(data) + Width(depth) * i;
            if (depth == 32) {
                std::memcpy(at, &v, 4);
            } else if (depth == 16) {
                // Narrowing first makes the copy take the low 16 bits on either byte order; memcpy
                // needs no alignment of the buffer.
                auto const w = static_cast<std::uint16_t>(v);
                std::memcpy(at, &w, 2);
            } else {
                *reinterpret_cast<std::uint8_t*>(at) = static_cast<std::uint8_t>(v);
            }
        }
        static std::uint32_t GetSample(void const* data, std::size_t i, int depth)
        {
            char const* at = static_cast<char const*>(data) + Width(depth) * i;
            if (depth == 32) {
                std::uint32_t v;
                std::memcpy(&v, at, 4);
                return v;
            }
            if (depth == 16) {
                // Unsigned, so a sample of 65535 widens without sign extension.
                std::uint16_t w;
                std::memcpy(&w, at, 2);
                return w;
            }
            return *reinterpret_cast<std::uint8_t const*>(at);
        }

        FakeHost& host_;
    };

    class Bytes : public Handle {
    public:
        explicit Bytes(std::size_t size) : bytes(size, '\0') {}
        // Text beyond the handle's current size is cut off: a handle of 4 bytes given "abcdef"
        // holds "abcd".
        void Fill(std::string const& text) override { bytes.assign(text, 0, bytes.size()); }
        std::string bytes;
    };

    class Store : public Resources {
    public:
        explicit Store(FakeHost& host) : host_(host) {}
        ~Store() override { ++host_.released; }
        // Asking about an unknown type answers 0 but also leaves an empty list for it in the map.
        int Count(std::uint32_t type) override { return static_cast<int>(host_.resources[type].size()); }
        std::optional<std::string> Get(std::uint32_t type, int index) override
        {
            auto& list = host_.resources[type];
            if (index < 1 || index > static_cast<int>(list.size()))
                return std::nullopt;
            return list[static_cast<std::size_t>(index - 1)];
        }
        void Delete(std::uint32_t type, int index) override
        {
            auto& list = host_.resources[type];
            // Later resources move down by one, so deleting index 1 of three makes the old second
            // one the new first. An index out of range does nothing.
            if (index >= 1 && index <= static_cast<int>(list.size()))
                list.erase(list.begin() + (index - 1));
        }
        std::unique_ptr<Handle> NewHandle(std::size_t size) override
        {
            if (!host_.handlesAvailable)
                return nullptr;
            return std::make_unique<Bytes>(size);
        }
        void Add(std::uint32_t type, Handle& handle) override
        {
            // The cast requires a handle from NewHandle. The bytes are copied, so the handle may
            // be destroyed afterwards, and the new resource takes the highest index of its type.
            host_.resources[type].push_back(static_cast<Bytes&>(handle).bytes);
        }

    private:
        FakeHost& host_;
    };

    std::deque<Plane> planes_;
    Tavolin::HostAccess* previous_;
};

} // namespace support
