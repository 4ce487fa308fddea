#pragma once
// The host's scripting services of one session: readers over descriptor handles (the
// record's read-descriptor procs), writers that make new ones (its write-descriptor
// procs), descriptors under construction (descriptor suite 5) and host strings (string
// suite 1). Each is the host's object, looked up before use:
// an unknown one answers an error. What the plug-in leaves behind is freed with the
// session.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "host/Descriptor.h"
#include "host/HandleTable.h"
#include "hostapi/HostProcs.h"
#include "hostapi/HostSuites.h"

namespace Host {

class Scripting {
public:
    static constexpr std::uint32_t kMaxStringUnits = 1u << 20;
    static constexpr std::size_t kMaxExpectedKeys = 256;
    // The most bytes a written descriptor takes, header and items together.
    static constexpr std::size_t kMaxWrittenBytes = 16u << 20;

    explicit Scripting(HandleTable& handles);
    ~Scripting();
    Scripting(const Scripting&) = delete;
    Scripting& operator=(const Scripting&) = delete;

    // The tables the session hands out; their routines reach the current session.
    ReadDescriptorProcs* ReadProcs() { return &readProcs_; }
    WriteDescriptorProcs* WriteProcs() { return &writeProcs_; }
    const ActionDescriptorSuite5* DescriptorSuite() const { return &descriptorSuite_; }
    const TokstringSuite1* StringSuite() const { return &stringSuite_; }

    // Readers. Open answers null for an unknown handle or bytes that are no descriptor;
    // keys, when given, end with 0 and name the keys the caller expects. Getters read
    // the item the last next-key call gave. Close answers the first error a getter
    // answered, else -1715 when an expected key never came, else 0.
    DescriptorReader Open(HostHandle descriptor, const std::uint32_t* keys);
    std::int16_t Close(DescriptorReader reader);
    bool NextKey(DescriptorReader reader, std::uint32_t* key, std::uint32_t* type, std::int32_t* flags);
    std::int16_t GetText(DescriptorReader reader, HostHandle* text);
    std::int16_t GetInteger(DescriptorReader reader, std::int32_t* value);
    std::int16_t GetFloat(DescriptorReader reader, double* value);
    std::int16_t GetBoolean(DescriptorReader reader, std::uint8_t* value);
    std::int16_t GetEnumerated(DescriptorReader reader, std::uint32_t* value);
    std::int16_t GetUnitFloat(DescriptorReader reader, std::uint32_t* unit, double* value);
    std::int16_t GetString(DescriptorReader reader, char* value, std::int32_t capacity);
    std::int16_t GetClass(DescriptorReader reader, std::uint32_t* value);
    std::int16_t GetObject(DescriptorReader reader, std::uint32_t* type, HostHandle* value);
    std::int16_t GetCount(DescriptorReader reader, std::uint32_t* value);
    std::int16_t GetPinnedInteger(DescriptorReader reader, std::int32_t low, std::int32_t high, std::int32_t* value);
    std::int16_t GetPinnedFloat(DescriptorReader reader, const double* low, const double* high, double* value);
    std::int16_t GetPinnedUnitFloat(DescriptorReader reader, const double* low, const double* high, std::uint32_t* unit,
                                    double* value);
    std::size_t OpenReaders() const { return readers_.size(); }

    // Writers. Each putter puts one item under its key (a key put again keeps its place
    // and takes the new value); an unknown writer, a missing value, a text handle the
    // host did not make or an object handle that holds no descriptor answer -50, an item
    // past the item count or the byte cap -108, and the writer is left as it was. Close
    // ends the writer and gives what was put as a new descriptor handle.
    DescriptorWriter OpenWriter();
    std::int16_t CloseWriter(DescriptorWriter writer, HostHandle* descriptor);
    std::int16_t PutText(DescriptorWriter writer, std::uint32_t key, HostHandle text);
    std::int16_t PutInteger(DescriptorWriter writer, std::uint32_t key, std::int32_t value);
    std::int16_t PutFloat(DescriptorWriter writer, std::uint32_t key, const double* value);
    std::int16_t PutBoolean(DescriptorWriter writer, std::uint32_t key, std::uint8_t value);
    std::int16_t PutEnumerated(DescriptorWriter writer, std::uint32_t key, std::uint32_t type, std::uint32_t value);
    std::int16_t PutUnitFloat(DescriptorWriter writer, std::uint32_t key, std::uint32_t unit, const double* value);
    std::int16_t PutCString(DescriptorWriter writer, std::uint32_t key, const char* value);
    std::int16_t PutClass(DescriptorWriter writer, std::uint32_t key, std::uint32_t value);
    std::int16_t PutObject(DescriptorWriter writer, std::uint32_t key, std::uint32_t type, HostHandle value);
    std::int16_t PutCount(DescriptorWriter writer, std::uint32_t key, std::uint32_t value);
    std::size_t OpenWriters() const { return writers_.size(); }

    // Descriptors of suite 5: a text put under a key is kept as UTF-8.
    std::int16_t Make(ActionDescriptor* descriptor);
    std::int16_t Free(ActionDescriptor descriptor);
    std::int16_t AsHandle(ActionDescriptor descriptor, HostHandle* handle);
    std::int16_t PutString(ActionDescriptor descriptor, std::uint32_t key, HostString value);
    std::size_t LiveDescriptors() const { return descriptors_.size(); }

    // Strings of suite 1. A length counts UTF-16 units; a terminator inside it ends the
    // string. The length answered counts the terminator too.
    std::int16_t MakeString(const std::uint16_t* units, std::uint32_t length, HostString* string);
    std::int16_t ReleaseString(HostString string);
    std::int16_t StringLength(HostString string, std::uint32_t* length);
    std::int16_t StringUnits(HostString string, std::uint16_t* units, std::uint32_t capacity, std::uint8_t swap);
    std::size_t LiveStrings() const { return strings_.size(); }
    // The units of a live string, or null.
    const std::vector<std::uint16_t>* StringOf(HostString string) const;

private:
    struct Reader;
    Reader* FindReader(DescriptorReader reader);
    const DescriptorItem* Current(DescriptorReader reader, std::uint32_t type, std::int16_t& error);
    std::int16_t PutItem(DescriptorWriter writer, std::uint32_t key, std::uint32_t type, std::string payload);

    HandleTable& handles_;
    ReadDescriptorProcs readProcs_{};
    WriteDescriptorProcs writeProcs_{};
    ActionDescriptorSuite5 descriptorSuite_{};
    TokstringSuite1 stringSuite_{};
    std::map<const void*, std::unique_ptr<Reader>> readers_;
    std::map<const void*, std::unique_ptr<Descriptor>> writers_;
    std::map<const void*, std::unique_ptr<Descriptor>> descriptors_;
    std::map<const void*, std::unique_ptr<std::vector<std::uint16_t>>> strings_;
};

} // namespace Host
