#pragma once
// Host tables of the test's own: property procs answering from a map, a handle table
// whose lock can be made to fail, and suites offered through the host session.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "hostapi/FilterRecord.h"

namespace PluginTest {

struct FakeProperties {
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::intptr_t> simple;
    std::map<std::pair<std::uint32_t, std::uint32_t>, HostHandle> complex; // handed over once
    int reads = 0;
    int sets = 0;
    std::intptr_t lastSet = -1;
    std::uint32_t lastSetKey = 0;
    PropertyProcs procs{PROPERTY_PROCS_VERSION, PROPERTY_PROCS_COUNT, &Get, &Set};

    static FakeProperties*& Current()
    {
        static FakeProperties* current = nullptr;
        return current;
    }
    FakeProperties() { Current() = this; }
    ~FakeProperties() { Current() = nullptr; }
    FakeProperties(const FakeProperties&) = delete;
    FakeProperties& operator=(const FakeProperties&) = delete;

    static std::int16_t Get(std::uint32_t sig, std::uint32_t key, std::int32_t, std::intptr_t* value,
                            HostHandle* handle)
    {
        FakeProperties* f = Current();
        if (value)
            *value = 0;
        if (handle)
            *handle = nullptr;
        if (!f)
            return -50;
        ++f->reads;
        if (auto it = f->complex.find({sig, key}); it != f->complex.end() && handle) {
            *handle = it->second;
            f->complex.erase(it);
            return 0;
        }
        auto it = f->simple.find({sig, key});
        if (it == f->simple.end())
            return -50;
        if (value)
            *value = it->second;
        return 0;
    }
    static std::int16_t Set(std::uint32_t, std::uint32_t key, std::int32_t, std::intptr_t value, HostHandle)
    {
        FakeProperties* f = Current();
        if (!f)
            return -50;
        ++f->sets;
        f->lastSet = value;
        f->lastSetKey = key;
        return 0;
    }
};

constexpr std::uint32_t Code(const char (&c)[5])
{
    return HOST_FOURCC(c[0], c[1], c[2], c[3]);
}

} // namespace PluginTest
