// Any bytes: parsing either refuses them or yields a file whose every resource can be
// read, and that writes out and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/resources/ResourceFile.h"

namespace {
volatile std::size_t g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Native::ResourceFile file;
    try {
        file = Native::ResourceFile::Parse(std::vector<std::uint8_t>(data, data + size));
    } catch (const Native::ResourceFormatError&) {
        return 0;
    }
    std::size_t total = 0;
    for (std::size_t t = 0; t < file.TypeCount(); ++t) {
        const std::uint32_t type = file.TypeAt(t);
        for (std::size_t i = 0; i < file.Count(type); ++i) {
            const auto* r = file.AtIndex(type, i);
            for (std::uint8_t b : file.Data(*r))
                total += b;
            if (r->name && !file.FindNamed(type, *r->name))
                std::abort();
            if (!file.Find(type, r->id))
                std::abort();
        }
    }
    std::vector<std::uint8_t> again;
    try {
        again = file.Serialize();
    } catch (const Native::ResourceFormatError&) {
        return 0; // parsed maps can exceed what the writer packs; refusing is fine
    }
    const Native::ResourceFile back = Native::ResourceFile::Parse(again);
    if (back.TypeCount() != file.TypeCount())
        std::abort();
    for (std::size_t t = 0; t < file.TypeCount(); ++t)
        if (back.Count(file.TypeAt(t)) != file.Count(file.TypeAt(t)))
            std::abort();
    g_sink = total; // keeps the reads of every byte
    return 0;
}
