/*
 * Lets a plug-in read and build descriptors through tables of plain functions. Each offered
 * function finds the current session's Scripting and passes the call to a member. Maps keyed by
 * address own the readers, writers, descriptors and strings; the plug-in holds that address as a
 * token, which is looked up before use and refused when unknown. Reading goes Open, NextKey, a
 * getter for the current item, then Close, which reports the first mismatch or a missing key.
 * Writing goes OpenWriter, puts, then CloseWriter, which gives the bytes as a handle.
 */
#include "host/Scripting.h"

#include <algorithm>
#include <cstring>

#include "host/HostSession.h"
#include "host/Utf.h"

namespace Host {

namespace {

constexpr std::int16_t kParamError = kHostParamError, kNoError = kHostNoError, kMemoryFull = kHostMemoryFull;
// A key the caller expected that never came.
constexpr std::int16_t kMissingKey = -1715;

// The tables' functions carry no object of their own, so this is how they reach one. Null when no
// session is current, which each caller turns into its own failure value.
Scripting* Scripts()
{
    Session* s = Session::Current();
    return s ? &s->Scripts() : nullptr;
}

DescriptorReader OpenProc(HostHandle descriptor, const std::uint32_t* keys)
{
    Scripting* s = Scripts();
    return s ? s->Open(descriptor, keys) : nullptr;
}
std::int16_t CloseProc(DescriptorReader reader)
{
    Scripting* s = Scripts();
    return s ? s->Close(reader) : kParamError;
}
std::uint8_t NextKeyProc(DescriptorReader reader, std::uint32_t* key, std::uint32_t* type, std::int32_t* flags)
{
    Scripting* s = Scripts();
    return s && s->NextKey(reader, key, type, flags) ? 1 : 0;
}

// The getters, each forwarding its arguments to the member of the same name.
#define HOST_READ_PROC(Name, ...)                                                                                      \
    [](DescriptorReader reader, auto... args) -> std::int16_t {                                                        \
        Scripting* s = Scripts();                                                                                      \
        return s ? s->Name(reader, args...) : kParamError;                                                             \
    }

// The putters, each forwarding its arguments to the member named.
#define HOST_WRITE_PROC(Name)                                                                                          \
    [](DescriptorWriter writer, std::uint32_t key, auto... args) -> std::int16_t {                                     \
        Scripting* s = Scripts();                                                                                      \
        return s ? s->Name(writer, key, args...) : kParamError;                                                        \
    }

// Fills the alias and reference slots with a function that does nothing, so that they are not
// null.
void NotOffered() {}

} // namespace

// One open reading: its own parsed copy of the descriptor, so later changes to the handle's bytes
// do not reach it.
struct Scripting::Reader {
    Descriptor descriptor;
    std::vector<std::uint32_t> expected;
    std::size_t next = 0; // the item the next key call gives
    // Points into descriptor.items, which must therefore not change after Open. Null before the
    // first NextKey and again once the items run out.
    const DescriptorItem* current = nullptr;
    // The first failed match in Current, kept for Close; later ones do not replace it.
    std::int16_t firstError = 0;
};

// The table entries hold no pointer to this object. They act on the current session's Scripting,
// whichever object's table they were taken from.
Scripting::Scripting(HandleTable& handles) : handles_(handles)
{
    ReadDescriptorProcs& r = readProcs_;
    r.version = READ_DESCRIPTOR_PROCS_VERSION;
    r.routineCount = READ_DESCRIPTOR_PROCS_COUNT;
    r.open = OpenProc;
    r.close = CloseProc;
    r.nextKey = NextKeyProc;
    // The generic lambda takes its argument types from the field it is assigned to, so a member
    // whose parameters do not accept those types fails to compile here.
    r.getText = HOST_READ_PROC(GetText);
    r.getInteger = HOST_READ_PROC(GetInteger);
    r.getFloat = HOST_READ_PROC(GetFloat);
    r.getBoolean = HOST_READ_PROC(GetBoolean);
    r.getEnumerated = HOST_READ_PROC(GetEnumerated);
    r.getUnitFloat = HOST_READ_PROC(GetUnitFloat);
    r.getString = HOST_READ_PROC(GetString);
    r.getClass = HOST_READ_PROC(GetClass);
    r.getObject = HOST_READ_PROC(GetObject);
    r.getCount = HOST_READ_PROC(GetCount);
    // Aliases and references name files and objects of the real host; none exist here.
    r.getAlias = NotOffered;
    r.getReference = NotOffered;
    r.getPinnedInteger = HOST_READ_PROC(GetPinnedInteger);
    r.getPinnedFloat = HOST_READ_PROC(GetPinnedFloat);
    r.getPinnedUnitFloat = HOST_READ_PROC(GetPinnedUnitFloat);

    WriteDescriptorProcs& w = writeProcs_;
    w.version = WRITE_DESCRIPTOR_PROCS_VERSION;
    w.routineCount = WRITE_DESCRIPTOR_PROCS_COUNT;
    w.open = []() -> DescriptorWriter {
        Scripting* s = Scripts();
        return s ? s->OpenWriter() : nullptr;
    };
    w.close = [](DescriptorWriter writer, HostHandle* descriptor) -> std::int16_t {
        Scripting* s = Scripts();
        return s ? s->CloseWriter(writer, descriptor) : kParamError;
    };
    w.putText = HOST_WRITE_PROC(PutText);
    w.putInteger = HOST_WRITE_PROC(PutInteger);
    w.putFloat = HOST_WRITE_PROC(PutFloat);
    w.putBoolean = HOST_WRITE_PROC(PutBoolean);
    w.putEnumerated = HOST_WRITE_PROC(PutEnumerated);
    w.putUnitFloat = HOST_WRITE_PROC(PutUnitFloat);
    w.putString = HOST_WRITE_PROC(PutCString);
    w.putClass = HOST_WRITE_PROC(PutClass);
    w.putObject = HOST_WRITE_PROC(PutObject);
    w.putCount = HOST_WRITE_PROC(PutCount);
    w.putAlias = NotOffered;
    w.putReference = NotOffered;

    ActionDescriptorSuite5& d = descriptorSuite_;
    d.version = 5;
    d.routineCount = 42;
    d.make = [](ActionDescriptor* descriptor) -> std::int16_t {
        Scripting* s = Scripts();
        return s ? s->Make(descriptor) : kParamError;
    };
    d.free = [](ActionDescriptor descriptor) -> std::int16_t {
        Scripting* s = Scripts();
        return s ? s->Free(descriptor) : kParamError;
    };
    d.asHandle = [](ActionDescriptor descriptor, HostHandle* handle) -> std::int16_t {
        Scripting* s = Scripts();
        return s ? s->AsHandle(descriptor, handle) : kParamError;
    };
    d.putString = [](ActionDescriptor descriptor, std::uint32_t key, HostString value) -> std::int16_t {
        Scripting* s = Scripts();
        return s ? s->PutString(descriptor, key, value) : kParamError;
    };

    TokstringSuite1& t = stringSuite_;
    t.version = 1;
    t.routineCount = 19;
    t.makeFromUTF16 = [](const std::uint16_t* units, std::uint32_t length, HostString* string) -> std::int16_t {
        Scripting* s = Scripts();
        return s ? s->MakeString(units, length, string) : kParamError;
    };
    t.release = [](HostString string) -> std::int16_t {
        Scripting* s = Scripts();
        return s ? s->ReleaseString(string) : kParamError;
    };
    t.lengthUTF16 = [](HostString string, std::uint32_t* length) -> std::int16_t {
        Scripting* s = Scripts();
        return s ? s->StringLength(string, length) : kParamError;
    };
    t.getUTF16 = [](HostString string, std::uint16_t* units, std::uint32_t capacity,
                    std::uint8_t swap) -> std::int16_t {
        Scripting* s = Scripts();
        return s ? s->StringUnits(string, units, capacity, swap) : kParamError;
    };
}

#undef HOST_READ_PROC
#undef HOST_WRITE_PROC

// Defined here because readers_ owns Reader objects, and Reader is a complete type only in this
// file.
Scripting::~Scripting() = default;

// Readers.

DescriptorReader Scripting::Open(HostHandle descriptor, const std::uint32_t* keys)
{
    if (!handles_.Knows(descriptor))
        return nullptr;
    // The bytes are parsed once, up front; a descriptor that does not parse gives no reader at
    // all, rather than failing at some later key.
    std::optional<Descriptor> parsed = ParseDescriptor(handles_.Bytes(descriptor));
    if (!parsed)
        return nullptr;
    auto reader = std::make_unique<Reader>();
    reader->descriptor = std::move(*parsed);
    // The list ends at a zero key, and a null list means nothing is expected. Exactly
    // kMaxExpectedKeys keys are accepted; one more refuses the whole call, which also bounds the
    // walk over a list without its zero.
    for (std::size_t i = 0; keys && keys[i] != 0; ++i) {
        if (i == kMaxExpectedKeys)
            return nullptr;
        reader->expected.push_back(keys[i]);
    }
    // The token is taken before the move below, which leaves `reader` empty. Moving the pointer
    // does not move the object, so the address stays good as token and key.
    auto token = reinterpret_cast<DescriptorReader>(reader.get());
    readers_.emplace(reader.get(), std::move(reader));
    return token;
}

Scripting::Reader* Scripting::FindReader(DescriptorReader reader)
{
    auto it = readers_.find(static_cast<const void*>(reader));
    return it == readers_.end() ? nullptr : it->second.get();
}

// Ends the reader whatever the result. A mismatch met while reading comes before a missing key:
// with both, only the mismatch is reported.
std::int16_t Scripting::Close(DescriptorReader reader)
{
    auto it = readers_.find(static_cast<const void*>(reader));
    if (it == readers_.end())
        return kParamError;
    std::int16_t result = it->second->firstError;
    // An expected key counts as present when the descriptor holds it, whether or not the caller
    // ever stepped to it or read its value.
    if (result == 0)
        for (std::uint32_t key : it->second->expected)
            if (!it->second->descriptor.Find(key)) {
                result = kMissingKey;
                break;
            }
    readers_.erase(it);
    return result;
}

// Steps to the next item and makes it the one the getters read. Key and type are required; flags
// may be null and otherwise is set to 0 for any known reader.
bool Scripting::NextKey(DescriptorReader reader, std::uint32_t* key, std::uint32_t* type, std::int32_t* flags)
{
    Reader* r = FindReader(reader);
    if (!r || !key || !type)
        return false;
    if (flags)
        *flags = 0;
    // Clearing the current item at the end makes a getter called afterwards fail instead of giving
    // the last value again.
    if (r->next >= r->descriptor.items.size()) {
        r->current = nullptr;
        return false;
    }
    r->current = &r->descriptor.items[r->next++];
    *key = r->current->key;
    *type = r->current->type;
    return true;
}

// The gate for the getters: gives the current item only when its type is the one asked for. The
// item is not used up, so after a mismatch the right getter can still read it, though Close will
// report the mismatch.
const DescriptorItem* Scripting::Current(DescriptorReader reader, std::uint32_t type, std::int16_t& error)
{
    Reader* r = FindReader(reader);
    if (!r) {
        error = kParamError;
        return nullptr;
    }
    // Having no current item, before the first NextKey or after the last, is treated like a wrong
    // type and remembered too.
    if (!r->current || r->current->type != type) {
        error = kParamError;
        if (r->firstError == 0)
            r->firstError = error;
        return nullptr;
    }
    error = kHostNoError;
    return r->current;
}

// The new handle holds a copy of the text. The result is set to null first, so every failure with
// a usable pointer leaves null there.
std::int16_t Scripting::GetText(DescriptorReader reader, HostHandle* text)
{
    if (text)
        *text = nullptr;
    std::int16_t error;
    const DescriptorItem* item = Current(reader, kDescText, error);
    // An item here means only the caller's pointer was null. That gives an error now but is not
    // remembered for Close, as the same test in the other getters shows.
    if (!item || !text)
        return item ? kParamError : error;
    *text = handles_.NewWithBytes(item->payload);
    return *text ? kNoError : kMemoryFull;
}

std::int16_t Scripting::GetInteger(DescriptorReader reader, std::int32_t* value)
{
    std::int16_t error;
    const DescriptorItem* item = Current(reader, kDescInteger, error);
    if (!item || !value)
        return item ? kParamError : error;
    *value = std::int32_t(PayloadU32(item->payload, 0));
    return kHostNoError;
}

std::int16_t Scripting::GetFloat(DescriptorReader reader, double* value)
{
    std::int16_t error;
    const DescriptorItem* item = Current(reader, kDescFloat, error);
    if (!item || !value)
        return item ? kParamError : error;
    *value = PayloadDouble(item->payload, 0);
    return kHostNoError;
}

std::int16_t Scripting::GetBoolean(DescriptorReader reader, std::uint8_t* value)
{
    std::int16_t error;
    const DescriptorItem* item = Current(reader, kDescBoolean, error);
    if (!item || !value)
        return item ? kParamError : error;
    *value = item->payload[0] != 0 ? 1 : 0;
    return kHostNoError;
}

// The value lies at offset 4; the four bytes before it are not handed out.
std::int16_t Scripting::GetEnumerated(DescriptorReader reader, std::uint32_t* value)
{
    std::int16_t error;
    const DescriptorItem* item = Current(reader, kDescEnumerated, error);
    if (!item || !value)
        return item ? kParamError : error;
    *value = PayloadU32(item->payload, 4);
    return kHostNoError;
}

// The unit comes first in the payload and the number at offset 4. The unit may be left out by
// passing null, the number may not.
std::int16_t Scripting::GetUnitFloat(DescriptorReader reader, std::uint32_t* unit, double* value)
{
    std::int16_t error;
    const DescriptorItem* item = Current(reader, kDescUnitFloat, error);
    if (!item || !value)
        return item ? kParamError : error;
    if (unit)
        *unit = PayloadU32(item->payload, 0);
    *value = PayloadDouble(item->payload, 4);
    return kHostNoError;
}

// Cutting the text short is not an error: "hello" with a capacity of 4 gives "hel" and its
// terminator, and success.
std::int16_t Scripting::GetString(DescriptorReader reader, char* value, std::int32_t capacity)
{
    std::int16_t error;
    const DescriptorItem* item = Current(reader, kDescText, error);
    if (!item || !value || capacity < 1)
        return item ? kParamError : error;
    // As much as fits, always terminated.
    std::size_t n = std::min(item->payload.size(), std::size_t(capacity) - 1);
    std::memcpy(value, item->payload.data(), n);
    value[n] = '\0';
    return kHostNoError;
}

std::int16_t Scripting::GetClass(DescriptorReader reader, std::uint32_t* value)
{
    std::int16_t error;
    const DescriptorItem* item = Current(reader, kDescClass, error);
    if (!item || !value)
        return item ? kParamError : error;
    *value = PayloadU32(item->payload, 0);
    return kHostNoError;
}

// The first four bytes are the object's type and the rest is the nested descriptor, given as a
// handle that can be passed to Open in turn.
std::int16_t Scripting::GetObject(DescriptorReader reader, std::uint32_t* type, HostHandle* value)
{
    if (value)
        *value = nullptr;
    std::int16_t error;
    const DescriptorItem* item = Current(reader, kDescObject, error);
    if (!item || !value)
        return item ? kParamError : error;
    if (type)
        *type = PayloadU32(item->payload, 0);
    *value = handles_.NewWithBytes(item->payload.substr(4));
    return *value ? kNoError : kMemoryFull;
}

std::int16_t Scripting::GetCount(DescriptorReader reader, std::uint32_t* value)
{
    std::int16_t error;
    const DescriptorItem* item = Current(reader, kDescCount, error);
    if (!item || !value)
        return item ? kParamError : error;
    *value = PayloadU32(item->payload, 0);
    return kHostNoError;
}

// Reads into a local first, so a failed read leaves the caller's value untouched.
std::int16_t Scripting::GetPinnedInteger(DescriptorReader reader, std::int32_t low, std::int32_t high,
                                         std::int32_t* value)
{
    std::int32_t v = 0;
    std::int16_t error = GetInteger(reader, &v);
    if (error != 0 || !value)
        return error != 0 ? error : kParamError;
    *value = low <= high ? std::clamp(v, low, high) : v;
    return kHostNoError;
}

namespace {

// A null bound is open on that side. The high bound is applied last and so wins if they cross: 7
// with low 10 and high 5 gives 5. A NaN fails both comparisons and passes through.
double Pin(double v, const double* low, const double* high)
{
    if (low && v < *low)
        v = *low;
    if (high && v > *high)
        v = *high;
    return v;
}

} // namespace

std::int16_t Scripting::GetPinnedFloat(DescriptorReader reader, const double* low, const double* high, double* value)
{
    double v = 0;
    std::int16_t error = GetFloat(reader, &v);
    if (error != 0 || !value)
        return error != 0 ? error : kParamError;
    *value = Pin(v, low, high);
    return kHostNoError;
}

std::int16_t Scripting::GetPinnedUnitFloat(DescriptorReader reader, const double* low, const double* high,
                                           std::uint32_t* unit, double* value)
{
    double v = 0;
    // The unit is written by this call, so it may be set even when a null value then makes the
    // result an error. The bounds are compared with the bare number, whatever its unit.
    std::int16_t error = GetUnitFloat(reader, unit, &v);
    if (error != 0 || !value)
        return error != 0 ? error : kParamError;
    *value = Pin(v, low, high);
    return kHostNoError;
}

// Writers.

DescriptorWriter Scripting::OpenWriter()
{
    auto d = std::make_unique<Descriptor>();
    auto token = reinterpret_cast<DescriptorWriter>(d.get());
    writers_.emplace(d.get(), std::move(d));
    return token;
}

// Turns the written items into a new handle. A null result pointer still ends the writer, and its
// items are dropped.
std::int16_t Scripting::CloseWriter(DescriptorWriter writer, HostHandle* descriptor)
{
    if (descriptor)
        *descriptor = nullptr;
    auto it = writers_.find(static_cast<const void*>(writer));
    if (it == writers_.end())
        return kParamError;
    // The writer ends whatever becomes of its bytes.
    std::unique_ptr<Descriptor> d = std::move(it->second);
    writers_.erase(it);
    if (!descriptor)
        return kParamError;
    *descriptor = handles_.NewWithBytes(FormatDescriptor(*d));
    return *descriptor ? kNoError : kMemoryFull;
}

// Every put on a writer ends here, where the limits on item count and total size are applied. A
// refused item leaves the writer as it was.
std::int16_t Scripting::PutItem(DescriptorWriter writer, std::uint32_t key, std::uint32_t type, std::string payload)
{
    auto it = writers_.find(static_cast<const void*>(writer));
    if (it == writers_.end())
        return kParamError;
    Descriptor& d = *it->second;
    const DescriptorItem* old = d.Find(key);
    // Writing a key again adds no item, so it is allowed even at the item limit.
    if (!old && d.items.size() >= kMaxDescriptorItems)
        return kMemoryFull;
    // Counted so that a payload past the cap cannot wrap the sum.
    const std::size_t kept = FormattedSize(d) - (old ? kDescriptorItemHeader + old->payload.size() : 0);
    if (payload.size() > kMaxWrittenBytes || kept + kDescriptorItemHeader + payload.size() > kMaxWrittenBytes)
        return kMemoryFull;
    d.Put(key, type, std::move(payload));
    return kNoError;
}

std::int16_t Scripting::PutText(DescriptorWriter writer, std::uint32_t key, HostHandle text)
{
    if (!handles_.Knows(text))
        return kParamError;
    // The size is checked before the bytes are copied out. This return comes ahead of PutItem's
    // writer lookup, so it looks the writer up itself to keep "unknown writer" apart from "too
    // long".
    if (static_cast<std::size_t>(handles_.Size(text)) > kMaxWrittenBytes)
        return writers_.count(static_cast<const void*>(writer)) ? kMemoryFull : kParamError;
    return PutItem(writer, key, kDescText, handles_.Bytes(text));
}

std::int16_t Scripting::PutInteger(DescriptorWriter writer, std::uint32_t key, std::int32_t value)
{
    // A throwaway descriptor encodes the value, so the payload layout stays in Descriptor alone.
    // Being new, it holds just this item, at index 0; the other fixed-size puts work the same way.
    Descriptor item;
    item.PutInteger(key, value);
    return PutItem(writer, key, kDescInteger, item.items[0].payload);
}

std::int16_t Scripting::PutFloat(DescriptorWriter writer, std::uint32_t key, const double* value)
{
    // Floating-point values come by pointer, so a null one must be refused before it is read.
    if (!value)
        return kParamError;
    Descriptor item;
    item.PutFloat(key, *value);
    return PutItem(writer, key, kDescFloat, item.items[0].payload);
}

std::int16_t Scripting::PutBoolean(DescriptorWriter writer, std::uint32_t key, std::uint8_t value)
{
    Descriptor item;
    item.PutBoolean(key, value != 0);
    return PutItem(writer, key, kDescBoolean, item.items[0].payload);
}

std::int16_t Scripting::PutEnumerated(DescriptorWriter writer, std::uint32_t key, std::uint32_t type,
                                      std::uint32_t value)
{
    Descriptor item;
    item.PutEnumerated(key, type, value);
    return PutItem(writer, key, kDescEnumerated, item.items[0].payload);
}

std::int16_t Scripting::PutUnitFloat(DescriptorWriter writer, std::uint32_t key, std::uint32_t unit,
                                     const double* value)
{
    if (!value)
        return kParamError;
    Descriptor item;
    item.PutUnitFloat(key, unit, *value);
    return PutItem(writer, key, kDescUnitFloat, item.items[0].payload);
}

std::int16_t Scripting::PutCString(DescriptorWriter writer, std::uint32_t key, const char* value)
{
    if (!value)
        return kParamError;
    // Never looks further than one byte past what could be kept.
    const std::size_t length = strnlen(value, kMaxWrittenBytes + 1);
    // A count of kMaxWrittenBytes + 1 means the text is longer than could be kept, not that this
    // is its true length.
    if (length > kMaxWrittenBytes)
        return writers_.count(static_cast<const void*>(writer)) ? kMemoryFull : kParamError;
    return PutItem(writer, key, kDescText, std::string(value, length));
}

std::int16_t Scripting::PutClass(DescriptorWriter writer, std::uint32_t key, std::uint32_t value)
{
    Descriptor item;
    item.PutClass(key, value);
    return PutItem(writer, key, kDescClass, item.items[0].payload);
}

// Stores a copy of another descriptor's bytes under its type; the caller's handle is neither freed
// nor kept. PutItem checks the size again, now with the type in front.
std::int16_t Scripting::PutObject(DescriptorWriter writer, std::uint32_t key, std::uint32_t type, HostHandle value)
{
    if (!handles_.Knows(value))
        return kParamError;
    if (static_cast<std::size_t>(handles_.Size(value)) > kMaxWrittenBytes)
        return writers_.count(static_cast<const void*>(writer)) ? kMemoryFull : kParamError;
    // The nested descriptor is kept whole, so that a reader can open it again.
    std::string bytes = handles_.Bytes(value);
    // Parsed only as a test, the result being dropped: bytes that do not form a descriptor are
    // refused now instead of failing when a reader opens them.
    if (!ParseDescriptor(bytes))
        return kParamError;
    Descriptor item;
    item.PutObject(key, type, bytes);
    return PutItem(writer, key, kDescObject, item.items[0].payload);
}

std::int16_t Scripting::PutCount(DescriptorWriter writer, std::uint32_t key, std::uint32_t value)
{
    Descriptor item;
    item.PutCount(key, value);
    return PutItem(writer, key, kDescCount, item.items[0].payload);
}

// Descriptors under construction.

std::int16_t Scripting::Make(ActionDescriptor* descriptor)
{
    if (!descriptor)
        return kParamError;
    auto d = std::make_unique<Descriptor>();
    *descriptor = reinterpret_cast<ActionDescriptor>(d.get());
    descriptors_.emplace(d.get(), std::move(d));
    return kHostNoError;
}

std::int16_t Scripting::Free(ActionDescriptor descriptor)
{
    return descriptors_.erase(static_cast<const void*>(descriptor)) ? kNoError : kParamError;
}

// Unlike CloseWriter, this leaves the descriptor alive: it can take more strings and be formatted
// again, and lasts until Free.
std::int16_t Scripting::AsHandle(ActionDescriptor descriptor, HostHandle* handle)
{
    if (handle)
        *handle = nullptr;
    auto it = descriptors_.find(static_cast<const void*>(descriptor));
    if (it == descriptors_.end() || !handle)
        return kParamError;
    *handle = handles_.NewWithBytes(FormatDescriptor(*it->second));
    return *handle ? kNoError : kMemoryFull;
}

// Stores the text as UTF-8, converted from the string's units. The string itself is not used up
// and still needs its own release.
std::int16_t Scripting::PutString(ActionDescriptor descriptor, std::uint32_t key, HostString value)
{
    auto it = descriptors_.find(static_cast<const void*>(descriptor));
    const std::vector<std::uint16_t>* units = StringOf(value);
    if (it == descriptors_.end() || !units)
        return kParamError;
    if (it->second->items.size() >= kMaxDescriptorItems && !it->second->Find(key))
        return kHostMemoryFull;
    it->second->PutText(key, Utf16ToUtf8(units->data(), units->size()));
    return kHostNoError;
}

// Strings.

std::int16_t Scripting::MakeString(const std::uint16_t* units, std::uint32_t length, HostString* string)
{
    if (!string)
        return kParamError;
    *string = nullptr;
    // A null pointer is accepted with length 0 and makes an empty string.
    if (length > kMaxStringUnits || (!units && length > 0))
        return kParamError;
    auto s = std::make_unique<std::vector<std::uint16_t>>(units, units + length);
    // The string ends at its first zero unit even when the length goes further: A, B, 0, C with
    // length 4 is kept as A, B.
    if (auto end = std::find(s->begin(), s->end(), std::uint16_t(0)); end != s->end())
        s->erase(end, s->end());
    *string = reinterpret_cast<HostString>(s.get());
    strings_.emplace(s.get(), std::move(s));
    return kHostNoError;
}

const std::vector<std::uint16_t>* Scripting::StringOf(HostString string) const
{
    auto it = strings_.find(static_cast<const void*>(string));
    return it == strings_.end() ? nullptr : it->second.get();
}

std::int16_t Scripting::ReleaseString(HostString string)
{
    return strings_.erase(static_cast<const void*>(string)) ? kNoError : kParamError;
}

// Counts the terminator, so the answer is just the capacity StringUnits needs: 4 for "abc".
std::int16_t Scripting::StringLength(HostString string, std::uint32_t* length)
{
    const std::vector<std::uint16_t>* units = StringOf(string);
    if (!units || !length)
        return kParamError;
    *length = std::uint32_t(units->size() + 1);
    return kHostNoError;
}

std::int16_t Scripting::StringUnits(HostString string, std::uint16_t* units, std::uint32_t capacity, std::uint8_t swap)
{
    const std::vector<std::uint16_t>* s = StringOf(string);
    if (!s || !units || capacity == 0)
        return kParamError;
    // What fits, the terminator included when there is room for it.
    std::size_t n = std::min<std::size_t>(s->size(), capacity);
    // With swap set the two bytes of each unit change places: 0x0041 is written as 0x4100.
    for (std::size_t i = 0; i < n; ++i)
        units[i] = swap ? std::uint16_t((*s)[i] << 8 | (*s)[i] >> 8) : (*s)[i];
    if (n < capacity)
        units[n] = 0;
    // Success means the terminator fitted as well. For "abc", capacity 4 succeeds; capacity 3
    // still writes the three units, but without a terminator, and returns the error.
    return s->size() < capacity ? kNoError : kParamError;
}

} // namespace Host
