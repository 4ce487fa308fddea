#pragma once
// Common root of the input and output byte streams: per-stream user cells
// (indices from xalloc) and callbacks run when the stream is destroyed.

#include <utility>
#include <vector>

class ByteStream_base {
public:
    enum event { erase_event = 0 };
    using event_callback = void (*)(event, ByteStream_base&, int);

    ByteStream_base() = default;
    ByteStream_base(ByteStream_base const&) = delete;
    ByteStream_base& operator=(ByteStream_base const&) = delete;
    // Runs every callback with erase_event, in registration order.
    virtual ~ByteStream_base();

    static int xalloc();

    // The cells grow on demand (new cells 0 or null). A negative index throws
    // byte_stream_exception. References stay valid until the next growth.
    long long& iword(int index);
    void*& pword(int index);

    void register_callback(event_callback callback, int index);

private:
    std::vector<long long> iwords_;
    std::vector<void*> pwords_;
    std::vector<std::pair<event_callback, int>> callbacks_;
};
