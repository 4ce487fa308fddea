// The probe plug-in. Each call appends a line to the file named by PROBE_LOG saying
// what the host handed it; PROBE_ANSWER_<selector> makes that selector answer the given
// result at once. Start inverts the left half of every colour channel, replaces the
// 'Tvln' resource "run N" by "run N+1", counts its runs in the data handle
// ("count=N") and hands back the descriptor "desc N+1", or with PROBE_RETURN_FILE set a
// descriptor made through the host's suites holding that path under 'File'. It logs
// the number of layers too. With PROBE_REMOVE_FILE set, start removes that file, and with
// PROBE_MAKE_FOLDER set it makes that folder, as a user might while the dialog is open.
// With PROBE_HOLD set to "IN OUT", two descriptors of pipes, start is held where a
// dialog would wait for the user: it writes a byte to OUT, then waits for one from IN.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hostapi/FilterRecord.h"

namespace {

constexpr std::uint32_t kTvln = HOST_FOURCC('T', 'v', 'l', 'n');

void Log(const std::string& line)
{
    const char* path = std::getenv("PROBE_LOG");
    if (!path)
        return;
    // The file is opened and closed for each line, so a line is already in it if the process dies
    // later or a test reads the log during the run.
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

// A null handle gives "none" and an empty one an empty string, so the log tells the two apart.
std::string Text(HandleProcs& h, HostHandle handle)
{
    if (!handle)
        return "none";
    std::int32_t n = h.getSize(handle);
    char* p = h.lockHandle(handle, 0);
    std::string s = p ? std::string(p, std::size_t(n)) : "unlockable";
    h.unlockHandle(handle);
    // NULs shown as "\0" so that the log stays one line.
    std::string shown;
    for (char c : s)
        shown += c == '\0' ? std::string("\\0") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return shown;
}

// The handle holds the characters without a terminating NUL, so its size is the only mark of where
// the text ends. Null comes back if the allocation fails.
HostHandle NewText(HandleProcs& h, const std::string& s)
{
    HostHandle handle = h.newHandle(std::int32_t(s.size()));
    if (handle)
        std::memcpy(*handle, s.data(), s.size());
    return handle;
}

// "run 7" after "run " gives 7. Text without the prefix, such as "none", gives 0, so a first run
// is numbered 1.
int NumberAfter(const std::string& text, const std::string& prefix)
{
    if (text.compare(0, prefix.size(), prefix) != 0)
        return 0;
    return std::atoi(text.c_str() + prefix.size());
}

std::string SimpleProperty(FilterRecord* r, std::uint32_t key)
{
    std::intptr_t v = 0;
    if (r->propertyProcs->getProperty(kMarrowickSignature, key, 0, &v, nullptr) != 0)
        return "error";
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%lx", long(v));
    return buf;
}

std::string UnicodeName(FilterRecord* r)
{
    HostHandle h = nullptr;
    if (r->propertyProcs->getProperty(kMarrowickSignature, kPropUnicodeName, 0, nullptr, &h) != 0 || !h)
        return "error";
    // The size is in bytes and the name in UTF-16 units of two bytes. NULs are logged as "|", so a
    // terminator within the size shows, and units outside ASCII as "?".
    std::int32_t n = r->handleProcs->getSize(h) / 2;
    std::string s;
    const std::uint16_t* units = reinterpret_cast<const std::uint16_t*>(*h);
    for (std::int32_t i = 0; i < n; ++i)
        s += units[i] == 0 ? '|' : units[i] < 128 ? char(units[i]) : '?';
    r->handleProcs->disposeHandle(h);
    return s;
}

// Walks the target channels, reading, inverting and writing back one at a time. The first failure
// ends the loop through result rather than by a return, so the suite is still released; channels
// already written stay inverted.
short InvertLeftHalf(FilterRecord* r)
{
    const ChannelPortsSuite3* ports = nullptr;
    if (r->basicSuite->acquireSuite(kChannelPortsSuiteName, 3, reinterpret_cast<const void**>(&ports)) != 0)
        return -128;
    short result = 0;
    for (const ChannelReadDesc* c = r->documentInfo->targetCompositeChannels; c && result == 0; c = c->next) {
        // Rounded down: a channel 5 wide has 2 columns inverted, and one 1 wide is skipped.
        int w = (c->bounds.right - c->bounds.left) / 2;
        int h = c->bounds.bottom - c->bounds.top;
        if (w == 0 || h == 0)
            continue;
        HostRect32 rect{0, 0, h, w};
        std::vector<std::uint8_t> buffer(std::size_t(w) * std::size_t(h) * std::size_t(c->depth / 8));
        // The strides are in bits: 20 columns of 8 bits make rows of 160 bits, packed without
        // padding as the buffer is sized.
        PixelMemoryDesc m{buffer.data(), w * c->depth, c->depth, 0, c->depth};
        if (ports->readPixelsFromLevel(c->port, 0, &rect, &m) != 0)
            result = -128;
        if (c->depth == 8) {
            for (auto& v : buffer)
                v = std::uint8_t(255 - v);
        } else {
            // Depths other than 8 are handled as 16-bit samples whose full value is 32768, not
            // 65535: 0 becomes 32768 and 16384 stays as it is.
            auto* s = reinterpret_cast<std::uint16_t*>(buffer.data());
            for (std::size_t i = 0; i < buffer.size() / 2; ++i)
                s[i] = std::uint16_t(32768 - s[i]);
        }
        if (result == 0 && ports->writePixelsToBaseLevel(c->writePort, &rect, &m) != 0)
            result = -128;
    }
    r->basicSuite->releaseSuite(kChannelPortsSuiteName, 3);
    return result;
}

// The path under 'File' in a descriptor of the host's descriptor suite, as a UTF-16
// host string (ASCII paths only).
short ReturnFile(FilterRecord* r, const std::string& path)
{
    const ActionDescriptorSuite5* d = nullptr;
    const TokstringSuite1* t = nullptr;
    if (r->basicSuite->acquireSuite(kActionDescriptorSuiteName, 5, reinterpret_cast<const void**>(&d)) != 0)
        return -128;
    if (r->basicSuite->acquireSuite(kTokstringSuiteName, 1, reinterpret_cast<const void**>(&t)) != 0)
        return -128;
    std::vector<std::uint16_t> units(path.begin(), path.end());
    ActionDescriptor descriptor = nullptr;
    HostString text = nullptr;
    // Each step runs only if those before it succeeded, so e keeps the first error, while the
    // releases below run either way.
    short e = d->make(&descriptor);
    if (e == 0)
        e = t->makeFromUTF16(units.data(), std::uint32_t(units.size()), &text);
    if (e == 0)
        e = d->putString(descriptor, HOST_FOURCC('F', 'i', 'l', 'e'), text);
    if (e == 0)
        e = d->asHandle(descriptor, &r->descriptorParameters->descriptor);
    t->release(text);
    d->free(descriptor);
    r->basicSuite->releaseSuite(kTokstringSuiteName, 1);
    r->basicSuite->releaseSuite(kActionDescriptorSuiteName, 5);
    return e;
}

// The state handed in is logged before anything changes. A step that fails returns its error at
// once, so the closing "wrote run" line appears only when all of them succeeded.
short Start(FilterRecord* r, void** data)
{
    HandleProcs& h = *r->handleProcs;
    DescriptorParameters* d = r->descriptorParameters;
    HostHandle slot = static_cast<HostHandle>(*data);
    std::string slotText = slot ? Text(h, slot) : "none";
    Log("start plip=" + SimpleProperty(r, kPropPlaying) + " vers=" + SimpleProperty(r, kPropVersion)
        + " name=" + UnicodeName(r) + " mode=" + std::to_string(r->imageMode) + " planes=" + std::to_string(r->planes)
        + " size=" + std::to_string(r->bigDocumentData->imageSize.h) + "x"
        + std::to_string(r->bigDocumentData->imageSize.v) + " selection="
        + std::to_string(r->documentInfo->selection != nullptr) + " clipboard=" + std::to_string(r->hasClipboardImage)
        + " play=" + std::to_string(d->playInfo) + " descriptor=" + Text(h, d->descriptor) + " data=" + slotText);

    // With "5 6" the byte goes to 6 and the wait is on 5. The byte tells the other end that start
    // has been reached; the read also returns if that end closes its pipe. A value that does not
    // parse, or a failed write, means no wait.
    if (const char* hold = std::getenv("PROBE_HOLD")) {
        int in = -1, out = -1;
        char byte = 'h';
        if (std::sscanf(hold, "%d %d", &in, &out) == 2 && write(out, &byte, 1) == 1)
            (void)!read(in, &byte, 1);
    }

    int layers = 0;
    // The limit of 100 ends the walk even if the list loops back on itself.
    for (const LayerDesc* l = r->documentInfo->layers; l && layers < 100; l = l->next)
        ++layers;
    Log("layers " + std::to_string(layers));

    short result = InvertLeftHalf(r);
    if (result != 0)
        return result;

    const ResourceSuite3* res = nullptr;
    if (r->basicSuite->acquireSuite(kResourceSuiteName, 3, reinterpret_cast<const void**>(&res)) != 0)
        return -128;
    int run = 0;
    // Resources are numbered from 1. The old number is read before the resource is removed: "run
    // 4" leads to "run 5". With none, or more than one, nothing is removed and the count starts at
    // 1.
    if (res->count(kTvln) == 1) {
        HostHandle old = res->get(kTvln, 1);
        run = NumberAfter(std::string(*old, std::size_t(h.getSize(old))), "run ");
        res->remove(kTvln, 1);
    }
    HostHandle planes = NewText(h, "run " + std::to_string(run + 1));
    short added = res->add(kTvln, planes);
    // The handle and the suite are given up before added is checked, so a failed add leaves
    // neither behind.
    h.disposeHandle(planes);
    r->basicSuite->releaseSuite(kResourceSuiteName, 3);
    if (added != 0)
        return added;

    // A new handle is stored through data at once, so that the host holds it even if a later step
    // fails.
    if (!slot) {
        slot = h.newHandle(0);
        *data = slot;
    }
    std::string count = "count=" + std::to_string(NumberAfter(slotText, "count=") + 1);
    // The text can grow, as from "count=9" to "count=10", so the handle is resized first and its
    // pointer taken only afterwards. The "0\n0" that the parameters selector stores has no
    // "count=" prefix and so leads to "count=1".
    if (short e = h.setSize(slot, std::int32_t(count.size())))
        return e;
    std::memcpy(h.lockHandle(slot, 0), count.data(), count.size());
    h.unlockHandle(slot);

    if (d->descriptor)
        h.disposeHandle(d->descriptor);
    // Cleared before the new descriptor is made, so that a failure in ReturnFile leaves null in
    // the record and not a disposed handle.
    d->descriptor = nullptr;
    if (const char* file = std::getenv("PROBE_RETURN_FILE")) {
        if (short e = ReturnFile(r, file))
            return e;
    } else {
        // Carries the same number as the resource added above, so the two can be matched.
        d->descriptor = NewText(h, "desc " + std::to_string(run + 1));
    }
    if (const char* file = std::getenv("PROBE_REMOVE_FILE"))
        std::remove(file);
    if (const char* folder = std::getenv("PROBE_MAKE_FOLDER"))
        mkdir(folder, 0700);
    Log("wrote run " + std::to_string(run + 1) + " " + count);
    return 0;
}

} // namespace

// C linkage and default visibility keep the name plain and exported, so it can be looked up in the
// loaded library. The result is 0 unless a selector or an environment variable sets another.
extern "C" __attribute__((visibility("default"))) void EntryFI(short selector, FilterRecord* record, void** data,
                                                               short* result)
{
    *result = 0;
    char name[32];
    std::snprintf(name, sizeof name, "PROBE_ANSWER_%d", selector);
    // The selector's own work is skipped altogether, so even an answer of 0 reports success with
    // nothing done.
    if (const char* answer = std::getenv(name)) {
        Log("selector " + std::to_string(selector) + " answers " + answer);
        *result = short(std::atoi(answer));
        return;
    }
    Log("selector " + std::to_string(selector));
    switch (selector) {
    case kSelectorAbout: {
        // For this selector the record is an AboutRecord, so none of the FilterRecord fields may
        // be used here.
        auto* about = reinterpret_cast<AboutRecord*>(record);
        const void* suite = nullptr;
        bool ports = about->basicSuite && about->basicSuite->acquireSuite(kChannelPortsSuiteName, 3, &suite) == 0;
        if (ports)
            about->basicSuite->releaseSuite(kChannelPortsSuiteName, 3);
        Log(std::string("about basic=") + (about->basicSuite ? "1" : "0") + " ports=" + (ports ? "1" : "0"));
        break;
    }
    case kSelectorParameters:
        // Made only when the host passes no data, so a handle from an earlier call keeps its
        // contents.
        if (!*data) {
            HostHandle h = record->handleProcs->newHandle(40);
            std::memcpy(*h, "0\n0", 4);
            *data = h;
        }
        // Cut after escaping: the four bytes written above take six of the eight characters.
        Log("parameters data=" + Text(*record->handleProcs, static_cast<HostHandle>(*data)).substr(0, 8));
        break;
    case kSelectorPrepare:
        Log("prepare maxSpace=" + std::to_string(record->maxSpace));
        break;
    case kSelectorStart:
        *result = Start(record, data);
        break;
    case kSelectorFinish:
        // Unlocked but not disposed, so the count is still there for a later start if the host
        // passes the handle again.
        if (*data)
            record->handleProcs->unlockHandle(static_cast<HostHandle>(*data));
        break;
    default:
        break;
    }
}
