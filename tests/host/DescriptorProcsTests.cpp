/*
 * Host-side tests that pin the byte layout of descriptors and the routines through which a plug-in
 * record reads and writes them. Expected bytes are built by hand with small helpers, so the
 * formatter and parser are checked against a second source and not only against each other.
 * Fixture tests then go through the function tables of a session's record: a reader is opened on a
 * handle, stepped key by key and closed, while a writer is opened, filled and closed into a new
 * handle. Sessions keep the handle table and the counts of open readers and writers, which tests
 * check for leftovers. The last tests reach the same byte format through the string and descriptor
 * suites.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "HostFixtures.h"
#include "host/Descriptor.h"

namespace {

using HostTest::SessionOver;

// The array reference takes exactly four characters plus the terminator, so a literal of another
// length does not compile. Shorter keys are therefore padded with spaces, as in "on  ".
constexpr std::uint32_t K(const char (&c)[5])
{
    return HOST_FOURCC(c[0], c[1], c[2], c[3]);
}

// Little-endian bytes written here, independent of the formatter.
std::string LE(std::uint32_t v)
{
    // Each cast keeps the low eight bits, so LE(5) gives 05 00 00 00. The braces build the string
    // from a list of characters, which keeps zero bytes that a C-string constructor would stop at.
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// An item is a 12-byte header of key, type and payload length, then the payload without padding.
// An integer item is thus 12 + 4 = 16 bytes.
std::string Item(std::uint32_t key, std::uint32_t type, const std::string& payload)
{
    return LE(key) + LE(type) + LE(std::uint32_t(payload.size())) + payload;
}

// The count is passed apart from the items so that a test can make the two disagree. The header is
// 12 bytes: magic, version 1 and count.
std::string Bytes(std::uint32_t count, const std::string& items)
{
    return "MKDS" + LE(1) + LE(count) + items;
}

// Holds one item of each type the tests read back. The order of the puts matters: the walking test
// compares the keys in this sequence, and another test relies on the text coming first.
Host::Descriptor Sample()
{
    Host::Descriptor d;
    // Five bytes of UTF-8, the last character taking two of them. A reader with room for four
    // bytes gets "caf" and the terminator.
    d.PutText(K("OTTs"), "caf\xC3\xA9");
    d.PutInteger(K("wdth"), -7);
    d.PutFloat(K("opct"), 0.25);
    d.PutBoolean(K("on  "), true);
    d.PutEnumerated(K("mode"), K("Md  "), K("nrml"));
    d.PutUnitFloat(K("angl"), K("#Ang"), 30.5);
    d.PutClass(K("clss"), K("Lyr "));
    Host::Descriptor inner;
    inner.PutInteger(K("in  "), 3);
    // A nested descriptor goes in as its complete formatted bytes, with its own magic, version and
    // count.
    d.PutObject(K("objc"), K("Pnt "), Host::FormatDescriptor(inner));
    d.PutCount(K("cnt "), 9);
    return d;
}

TEST(DescriptorBytes, LayOutEachItemAsKeyTypeLengthPayload)
{
    Host::Descriptor d;
    d.PutText(K("File"), "/t/a.3ds");
    d.PutInteger(K("wdth"), -2);
    d.PutText(K("File"), "/t/b.3ds"); // replaces in place
    d.PutFloat(K("opct"), 0.5);
    // 0.5 is 0x3FE0000000000000.
    const std::string expected =
        Bytes(3,
              Item(K("File"), K("txt "), "/t/b.3ds") + Item(K("wdth"), K("int "), LE(std::uint32_t(-2)))
                  + Item(K("opct"), K("flt "), LE(0) + LE(0x3FE00000)));
    // Both directions are held against the hand-built bytes before the round trip, since a round
    // trip alone would still pass if formatter and parser shared the same layout mistake.
    EXPECT_EQ(Host::FormatDescriptor(d), expected);
    EXPECT_EQ(Host::ParseDescriptor(expected), d);
    EXPECT_EQ(Host::ParseDescriptor(Host::FormatDescriptor(Sample())), Sample());
}

TEST(DescriptorBytes, MalformedBytesAreNoDescriptor)
{
    // A well-formed 16-byte item. Cases that use it are wrong only in what surrounds it: the count
    // of 2 promises an item that is not there, and the "x" is one byte left over.
    const std::string good = Item(K("abcd"), K("int "), LE(5));
    // The payload cases carry a correct length field but a size the type does not allow, such as
    // three bytes for an integer. The "length past the end" case announces 100 bytes and supplies
    // five.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"other magic", "MKDX" + LE(1) + LE(0)},
        {"other version", "MKDS" + LE(2) + LE(0)},
        {"count beyond the items", Bytes(2, good)},
        {"bytes after the items", Bytes(1, good + "x")},
        {"length past the end", Bytes(1, LE(K("abcd")) + LE(K("txt ")) + LE(100) + "short")},
        {"integer of three bytes", Bytes(1, Item(K("abcd"), K("int "), "abc"))},
        {"boolean of two bytes", Bytes(1, Item(K("abcd"), K("bool"), "ab"))},
        {"object without its class", Bytes(1, Item(K("abcd"), K("objc"), "ab"))},
        {"unknown type", Bytes(1, Item(K("abcd"), K("zzzz"), ""))},
        {"too many items", Bytes(5000, "")},
        {"the probe's plain text", "desc 1"},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE(Host::ParseDescriptor(bytes).has_value()) << what;
}

// Googletest builds a new fixture object for each test, so every test starts with its own session,
// handle table and scripting state.
class DescriptorProcs : public ::testing::Test {
protected:
    SessionOver s{HostTest::Pattern(2, 2, 3, 8)};
    // Goes through the record each time, the way a plug-in reaches the routines, instead of
    // calling the host's functions directly.
    ReadDescriptorProcs& p() { return *s.Record().descriptorParameters->readDescriptorProcs; }
    HostHandle Handle(const std::string& bytes) { return s.session->Handles().NewWithBytes(bytes); }
};

TEST_F(DescriptorProcs, RecordOffersAllEighteenRoutines)
{
    ASSERT_NE(s.Record().descriptorParameters->readDescriptorProcs, nullptr);
    EXPECT_EQ(p().version, 1);
    EXPECT_EQ(p().routineCount, 18);
    // Views the struct as a header one pointer wide followed by consecutive function pointers. If
    // the header grew beyond that size, the indexes below would no longer line up with the
    // routines.
    const auto* routines = reinterpret_cast<void* const*>(reinterpret_cast<const char*>(&p()) + sizeof(void*));
    for (int i = 0; i < 18; ++i)
        EXPECT_NE(routines[i], nullptr) << "routine " << i + 1;
}

TEST_F(DescriptorProcs, WalkKeysInOrderAndReadEachValue)
{
    // The null second argument means that no keys are expected, so closing has no missing key to
    // report.
    DescriptorReader r = p().open(Handle(Host::FormatDescriptor(Sample())), nullptr);
    ASSERT_NE(r, nullptr);
    std::uint32_t key = 0, type = 0;
    // Starts at a value nextKey should not give, so the first comparison with 0 shows that the
    // flags were really written.
    std::int32_t flags = -1;
    std::vector<std::uint32_t> keys;
    while (p().nextKey(r, &key, &type, &flags)) {
        keys.push_back(key);
        EXPECT_EQ(flags, 0);
        // There is no default branch. A key that is missing, extra or out of order is caught by
        // the comparison of the collected keys after the loop.
        switch (key) {
        case K("OTTs"): {
            EXPECT_EQ(type, K("txt "));
            HostHandle text = nullptr;
            ASSERT_EQ(p().getText(r, &text), 0);
            EXPECT_EQ(s.session->Handles().Bytes(text), "caf\xC3\xA9");
            // getText hands out a new handle that the caller disposes of. The getString below
            // reads the same item again, so a read does not use the item up.
            EXPECT_EQ(s.Record().handleProcs->disposeHandle(text), 0);
            char small[4];
            EXPECT_EQ(p().getString(r, small, 4), 0);
            EXPECT_STREQ(small, "caf") << "cut to the capacity, terminated";
            break;
        }
        case K("wdth"): {
            std::int32_t v = 0;
            EXPECT_EQ(p().getInteger(r, &v), 0);
            EXPECT_EQ(v, -7);
            // A value outside the range is moved to the nearest bound and the call still answers
            // 0: -7 pinned to 0..10 gives 0.
            EXPECT_EQ(p().getPinnedInteger(r, 0, 10, &v), 0);
            EXPECT_EQ(v, 0);
            break;
        }
        case K("opct"): {
            double v = 0, lo = 0.5;
            EXPECT_EQ(p().getFloat(r, &v), 0);
            EXPECT_EQ(v, 0.25);
            // A null bound leaves that side open. Only the lower bound applies here, and it lifts
            // 0.25 to 0.5.
            EXPECT_EQ(p().getPinnedFloat(r, &lo, nullptr, &v), 0);
            EXPECT_EQ(v, 0.5);
            break;
        }
        case K("on  "): {
            std::uint8_t v = 0;
            EXPECT_EQ(p().getBoolean(r, &v), 0);
            EXPECT_EQ(v, 1);
            break;
        }
        case K("mode"): {
            std::uint32_t v = 0;
            // Only the enumeration's value comes back; its type "Md  " has no out parameter in
            // this call.
            EXPECT_EQ(p().getEnumerated(r, &v), 0);
            EXPECT_EQ(v, K("nrml"));
            break;
        }
        case K("angl"): {
            std::uint32_t unit = 0;
            double v = 0, hi = 20;
            EXPECT_EQ(p().getUnitFloat(r, &unit, &v), 0);
            EXPECT_EQ(unit, K("#Ang"));
            EXPECT_EQ(v, 30.5);
            // Pinning changes the number and not the unit: with an upper bound of 20 and no lower
            // one, 30.5 becomes 20.
            EXPECT_EQ(p().getPinnedUnitFloat(r, nullptr, &hi, &unit, &v), 0);
            EXPECT_EQ(v, 20);
            break;
        }
        case K("clss"): {
            std::uint32_t v = 0;
            EXPECT_EQ(p().getClass(r, &v), 0);
            EXPECT_EQ(v, K("Lyr "));
            break;
        }
        case K("objc"): {
            std::uint32_t cls = 0;
            HostHandle inner = nullptr;
            ASSERT_EQ(p().getObject(r, &cls, &inner), 0);
            EXPECT_EQ(cls, K("Pnt "));
            // The handle holds a whole descriptor, header included, so it can be opened with a
            // reader of its own. The class is returned separately and is not part of these bytes.
            EXPECT_EQ(s.session->Handles().Bytes(inner), Bytes(1, Item(K("in  "), K("int "), LE(3))));
            break;
        }
        case K("cnt "): {
            std::uint32_t v = 0;
            EXPECT_EQ(p().getCount(r, &v), 0);
            EXPECT_EQ(v, 9u);
            break;
        }
        }
    }
    EXPECT_EQ(keys,
              (std::vector<std::uint32_t>{K("OTTs"), K("wdth"), K("opct"), K("on  "), K("mode"), K("angl"), K("clss"),
                                          K("objc"), K("cnt ")}));
    EXPECT_FALSE(p().nextKey(r, &key, &type, &flags)) << "stays at the end";
    EXPECT_EQ(p().close(r), 0);
    EXPECT_EQ(s.session->Scripts().OpenReaders(), 0u);
}

// A failed read does not stop the reader: getText still succeeds on the same item. The error is
// remembered, though, and close answers it, so a caller that ignores single results still learns
// of the failure.
TEST_F(DescriptorProcs, ReadingAnotherTypeFailsAndCloseReportsIt)
{
    DescriptorReader r = p().open(Handle(Host::FormatDescriptor(Sample())), nullptr);
    std::uint32_t key, type;
    // The flags pointer may be null when the caller has no use for them.
    ASSERT_TRUE(p().nextKey(r, &key, &type, nullptr));
    std::int32_t v = 0;
    EXPECT_EQ(p().getInteger(r, &v), kHostParamError) << "the first item is a text";
    HostHandle text = nullptr;
    EXPECT_EQ(p().getText(r, &text), 0);
    EXPECT_EQ(p().close(r), kHostParamError);
}

TEST_F(DescriptorProcs, CloseReportsAnExpectedKeyThatNeverCame)
{
    // The list of expected keys ends with a zero. Neither reader below is stepped before it is
    // closed, yet "OTTs" alone gives 0, so the answer depends on what the descriptor contains and
    // not on which keys were visited.
    const std::uint32_t keys[] = {K("OTTs"), K("none"), 0};
    DescriptorReader r = p().open(Handle(Host::FormatDescriptor(Sample())), keys);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(p().close(r), -1715);
    const std::uint32_t present[] = {K("OTTs"), 0};
    EXPECT_EQ(p().close(p().open(Handle(Host::FormatDescriptor(Sample())), present)), 0);
}

TEST_F(DescriptorProcs, UnknownHandlesReadersAndBadBytesAreRefused)
{
    std::string bytes = Host::FormatDescriptor(Sample());
    // The address of a local string is valid memory but was never handed out by the host. It has
    // to be refused because it is unknown, without being read as a handle.
    EXPECT_EQ(p().open(reinterpret_cast<HostHandle>(&bytes), nullptr), nullptr);
    EXPECT_EQ(p().open(Handle("desc 1"), nullptr), nullptr);
    EXPECT_EQ(p().open(nullptr, nullptr), nullptr);
    // The same applies to readers: a foreign pointer makes nextKey answer false and the other
    // calls answer the parameter error.
    auto stranger = reinterpret_cast<DescriptorReader>(&bytes);
    std::uint32_t key, type;
    EXPECT_FALSE(p().nextKey(stranger, &key, &type, nullptr));
    std::int32_t v;
    EXPECT_EQ(p().getInteger(stranger, &v), kHostParamError);
    EXPECT_EQ(p().close(stranger), kHostParamError);
    DescriptorReader r = p().open(Handle(bytes), nullptr);
    // Before the first nextKey there is no current item. The failed read is remembered like any
    // other, so the first close below answers it, while the second fails because the reader is
    // gone.
    EXPECT_EQ(p().getInteger(r, &v), kHostParamError) << "no key read yet";
    EXPECT_EQ(p().close(r), kHostParamError);
    EXPECT_EQ(p().close(r), kHostParamError) << "closed already";
}

// Offers both tables of one session, so that what the write routines produce can be read by the
// read routines from the same handle table.
class DescriptorWriting : public ::testing::Test {
protected:
    SessionOver s{HostTest::Pattern(2, 2, 3, 8)};
    WriteDescriptorProcs& w() { return *s.Record().descriptorParameters->writeDescriptorProcs; }
    ReadDescriptorProcs& r() { return *s.Record().descriptorParameters->readDescriptorProcs; }
    Host::HandleTable& handles() { return s.session->Handles(); }
    // The bytes of a closed writer's handle, the handle disposed of.
    std::string Close(DescriptorWriter writer)
    {
        HostHandle h = nullptr;
        EXPECT_EQ(w().close(writer, &h), 0);
        // The bytes are copied out before the handle is disposed of, because its contents cannot
        // be relied on afterwards.
        std::string bytes = handles().Bytes(h);
        handles().Dispose(h);
        return bytes;
    }
};

TEST_F(DescriptorWriting, RecordOffersAllFourteenRoutines)
{
    ASSERT_NE(s.Record().descriptorParameters->writeDescriptorProcs, nullptr);
    EXPECT_EQ(w().version, 1);
    EXPECT_EQ(w().routineCount, 14);
    // Same layout as in the read table: the pointers begin one pointer width into the struct.
    const auto* routines = reinterpret_cast<void* const*>(reinterpret_cast<const char*>(&w()) + sizeof(void*));
    for (int i = 0; i < 14; ++i)
        EXPECT_NE(routines[i], nullptr) << "routine " << i + 1;
}

TEST_F(DescriptorWriting, EveryPutterLaysOutItsItemAndTheReadProcsGiveItBack)
{
    HostHandle text = handles().NewWithBytes("caf\xC3\xA9");
    const std::string innerBytes = Bytes(1, Item(K("in  "), K("int "), LE(3)));
    HostHandle inner = handles().NewWithBytes(innerBytes);
    DescriptorWriter writer = w().open();
    ASSERT_NE(writer, nullptr);
    // The float putters take their value by address, so the numbers need named variables.
    const double quarter = 0.25, angle = 30.5;
    EXPECT_EQ(w().putText(writer, K("OTTs"), text), 0);
    // A first value that is replaced further down. The eleven puts leave ten items, with "wdth"
    // still second.
    EXPECT_EQ(w().putInteger(writer, K("wdth"), 99), 0);
    EXPECT_EQ(w().putFloat(writer, K("opct"), &quarter), 0);
    // Any nonzero value counts as true and is stored as the single byte 1, as the expected bytes
    // show for this 7.
    EXPECT_EQ(w().putBoolean(writer, K("on  "), 7), 0);
    EXPECT_EQ(w().putEnumerated(writer, K("mode"), K("Md  "), K("nrml")), 0);
    EXPECT_EQ(w().putUnitFloat(writer, K("angl"), K("#Ang"), &angle), 0);
    // putString takes a C string and putText a handle, but both store an item of type "txt ".
    EXPECT_EQ(w().putString(writer, K("name"), "room"), 0);
    EXPECT_EQ(w().putClass(writer, K("clss"), K("Lyr ")), 0);
    EXPECT_EQ(w().putObject(writer, K("objc"), K("Pnt "), inner), 0);
    EXPECT_EQ(w().putCount(writer, K("cnt "), 9), 0);
    EXPECT_EQ(w().putInteger(writer, K("wdth"), -7), 0) << "a key put again keeps its place";
    EXPECT_EQ(s.session->Scripts().OpenWriters(), 1u);

    HostHandle written = nullptr;
    ASSERT_EQ(w().close(writer, &written), 0);
    EXPECT_EQ(s.session->Scripts().OpenWriters(), 0u);
    // 0.25 is 0x3FD0000000000000 and 30.5 is 0x403E800000000000.
    const std::string expected =
        Bytes(10,
              Item(K("OTTs"), K("txt "), "caf\xC3\xA9") + Item(K("wdth"), K("int "), LE(std::uint32_t(-7)))
                  + Item(K("opct"), K("flt "), LE(0) + LE(0x3FD00000)) + Item(K("on  "), K("bool"), "\x01")
                  + Item(K("mode"), K("enum"), LE(K("Md  ")) + LE(K("nrml")))
                  + Item(K("angl"), K("unit"), LE(K("#Ang")) + LE(0) + LE(0x403E8000))
                  + Item(K("name"), K("txt "), "room") + Item(K("clss"), K("clss"), LE(K("Lyr ")))
                  + Item(K("objc"), K("objc"), LE(K("Pnt ")) + innerBytes) + Item(K("cnt "), K("cnt "), LE(9)));
    EXPECT_EQ(handles().Bytes(written), expected);
    EXPECT_EQ(handles().Bytes(text), "caf\xC3\xA9") << "the plug-in's handles stay its own";
    EXPECT_EQ(handles().Bytes(inner), innerBytes);

    // Read back through the record's own read procs.
    const std::uint32_t keys[] = {K("OTTs"), K("objc"), 0};
    DescriptorReader reader = r().open(written, keys);
    ASSERT_NE(reader, nullptr);
    std::uint32_t key = 0, type = 0;
    std::vector<std::uint32_t> order;
    while (r().nextKey(reader, &key, &type, nullptr)) {
        order.push_back(key);
        if (key == K("wdth")) {
            std::int32_t v = 0;
            EXPECT_EQ(r().getInteger(reader, &v), 0);
            EXPECT_EQ(v, -7);
        } else if (key == K("angl")) {
            std::uint32_t unit = 0;
            double v = 0;
            EXPECT_EQ(r().getUnitFloat(reader, &unit, &v), 0);
            EXPECT_EQ(unit, K("#Ang"));
            EXPECT_EQ(v, 30.5);
        } else if (key == K("name")) {
            char name[8];
            EXPECT_EQ(r().getString(reader, name, 8), 0);
            EXPECT_STREQ(name, "room");
        } else if (key == K("objc")) {
            std::uint32_t cls = 0;
            HostHandle back = nullptr;
            ASSERT_EQ(r().getObject(reader, &cls, &back), 0);
            EXPECT_EQ(cls, K("Pnt "));
            // Opened while the outer reader is still in the middle of its walk; the two keep
            // separate positions, and the outer loop goes on to "cnt " afterwards.
            DescriptorReader nested = r().open(back, nullptr);
            ASSERT_NE(nested, nullptr) << "the nested descriptor opens again";
            EXPECT_EQ(r().close(nested), 0);
            // The handle from getObject belongs to the caller. The nested reader is closed before
            // its handle is disposed of.
            handles().Dispose(back);
        }
    }
    EXPECT_EQ(order,
              (std::vector<std::uint32_t>{K("OTTs"), K("wdth"), K("opct"), K("on  "), K("mode"), K("angl"), K("name"),
                                          K("clss"), K("objc"), K("cnt ")}));
    EXPECT_EQ(r().close(reader), 0);
}

// The refused puts all use the key "a   ", which never succeeds. One accepted item is put first,
// so the final bytes show both that it survived and that nothing was added.
TEST_F(DescriptorWriting, RefusedPutsAnswerTheirErrorAndLeaveTheWriterAsItWas)
{
    DescriptorWriter writer = w().open();
    ASSERT_EQ(w().putInteger(writer, K("keep"), 1), 0);
    std::string notOurs = "caf";
    auto stranger = reinterpret_cast<HostHandle>(&notOurs);
    const double one = 1;
    struct Case {
        const char* what;
        std::int16_t got, expected;
    };
    // The calls run while the array is being built, in the order written, and the loop afterwards
    // only compares the stored answers.
    const Case cases[] = {
        {"no float", w().putFloat(writer, K("a   "), nullptr), kHostParamError},
        {"no unit float", w().putUnitFloat(writer, K("a   "), K("#Pxl"), nullptr), kHostParamError},
        {"no string", w().putString(writer, K("a   "), nullptr), kHostParamError},
        {"text handle the host did not make", w().putText(writer, K("a   "), stranger), kHostParamError},
        {"null text handle", w().putText(writer, K("a   "), nullptr), kHostParamError},
        {"object handle that holds no descriptor",
         w().putObject(writer, K("a   "), K("Pnt "), handles().NewWithBytes("desc 1")), kHostParamError},
        {"object handle the host did not make", w().putObject(writer, K("a   "), K("Pnt "), stranger), kHostParamError},
        {"text past the byte cap",
         w().putText(writer, K("a   "), handles().New(std::int32_t(Host::Scripting::kMaxWrittenBytes))),
         kHostMemoryFull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    // Putting a key again may change its type as well as its value: the integer "keep" becomes a
    // float. 1.0 is 0x3FF0000000000000.
    EXPECT_EQ(w().putFloat(writer, K("keep"), &one), 0) << "the writer still takes puts";
    EXPECT_EQ(Close(writer), Bytes(1, Item(K("keep"), K("flt "), LE(0) + LE(0x3FF00000))));
}

TEST_F(DescriptorWriting, AWriterHoldsAtMostTheItemCountAndTheByteCap)
{
    DescriptorWriter writer = w().open();
    // Fills the writer to the exact limit with distinct keys, each of which has to be accepted.
    for (std::uint32_t k = 1; k <= Host::kMaxDescriptorItems; ++k)
        ASSERT_EQ(w().putCount(writer, k, k), 0) << k;
    EXPECT_EQ(w().putCount(writer, 0x7FFFFFFF, 1), kHostMemoryFull) << "one item too many";
    EXPECT_EQ(w().putCount(writer, 1, 5), 0) << "a key put again adds no item";
    std::optional<Host::Descriptor> d = Host::ParseDescriptor(Close(writer));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->items.size(), Host::kMaxDescriptorItems);
    // The replaced value sits in the first item, so the put with key 1 changed its payload from 1
    // to 5 without moving it.
    EXPECT_EQ(Host::PayloadU32(d->items[0].payload, 0), 5u);

    // Texts that together reach the cap exactly, header and item headers counted.
    const std::size_t cap = Host::Scripting::kMaxWrittenBytes;
    const std::size_t first = cap / 2;
    // What remains after the 12-byte header, two 12-byte item headers and the first text. With a
    // cap of 100, first is 50 and second is 100 - 12 - 24 - 50 = 14, which adds up to 100 again.
    const std::size_t second = cap - 12 - 2 * 12 - first;
    writer = w().open();
    ASSERT_EQ(w().putString(writer, K("one "), std::string(first, 'a').c_str()), 0);
    // One byte over the cap is refused, and the next put shows that reaching the cap exactly is
    // allowed.
    EXPECT_EQ(w().putString(writer, K("two "), std::string(second + 1, 'b').c_str()), kHostMemoryFull);
    ASSERT_EQ(w().putString(writer, K("two "), std::string(second, 'b').c_str()), 0);
    // A boolean needs 13 bytes, a header and one payload byte, and none are left.
    EXPECT_EQ(w().putBoolean(writer, K("more"), 1), kHostMemoryFull);
    EXPECT_EQ(w().putString(writer, K("one "), std::string(first + 1, 'a').c_str()), kHostMemoryFull)
        << "a longer value in place of an item counts its growth";
    // A shorter replacement gives its bytes back, which makes room for the boolean that was
    // refused above.
    EXPECT_EQ(w().putString(writer, K("one "), "short"), 0);
    EXPECT_EQ(w().putBoolean(writer, K("more"), 1), 0);
    EXPECT_EQ(Host::ParseDescriptor(Close(writer))->items.size(), 3u);
}

TEST_F(DescriptorWriting, UnknownWritersAndAMissingHandleOutAreRefused)
{
    std::string bytes;
    auto stranger = reinterpret_cast<DescriptorWriter>(&bytes);
    const double one = 1;
    HostHandle text = handles().NewWithBytes("t");
    HostHandle inner = handles().NewWithBytes(Bytes(0, ""));
    // Starts out non-null, so the check for null below proves that even a refused close clears the
    // caller's handle.
    HostHandle out = text;
    // One call per write routine that takes a writer; the index in the failure message is the
    // position in this list, from 0.
    const std::int16_t answers[] = {
        w().putText(stranger, K("a   "), text),
        w().putInteger(stranger, K("a   "), 1),
        w().putFloat(stranger, K("a   "), &one),
        w().putBoolean(stranger, K("a   "), 1),
        w().putEnumerated(stranger, K("a   "), K("b   "), K("c   ")),
        w().putUnitFloat(stranger, K("a   "), K("#Pxl"), &one),
        w().putString(stranger, K("a   "), "s"),
        w().putClass(stranger, K("a   "), K("b   ")),
        w().putObject(stranger, K("a   "), K("b   "), inner),
        w().putCount(stranger, K("a   "), 1),
        w().close(stranger, &out),
    };
    for (std::size_t i = 0; i < std::size(answers); ++i)
        EXPECT_EQ(answers[i], kHostParamError) << "routine " << i;
    EXPECT_EQ(out, nullptr);

    // A reader's token is no writer.
    DescriptorReader reader = r().open(inner, nullptr);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(w().putInteger(reinterpret_cast<DescriptorWriter>(reader), K("a   "), 1), kHostParamError);
    EXPECT_EQ(r().close(reader), 0);

    DescriptorWriter writer = w().open();
    // The count is compared after the failed close, since with nowhere to return a handle the call
    // must not leave one behind in the table.
    const std::size_t before = handles().Count();
    EXPECT_EQ(w().close(writer, nullptr), kHostParamError);
    EXPECT_EQ(s.session->Scripts().OpenWriters(), 0u) << "the writer ends all the same";
    EXPECT_EQ(handles().Count(), before);
    EXPECT_EQ(w().close(writer, &out), kHostParamError) << "closed already";
}

TEST(StringAndDescriptorSuites, ADescriptorMadeThroughTheSuitesReadsBackThroughTheProcs)
{
    SessionOver s{HostTest::Pattern(2, 2, 3, 8)};
    FilterRecord& r = s.Record();
    const auto* d = HostTest::Acquire<ActionDescriptorSuite5>(r, kActionDescriptorSuiteName, 5);
    const auto* t = HostTest::Acquire<TokstringSuite1>(r, kTokstringSuiteName, 1);
    ASSERT_TRUE(d && t);
    EXPECT_GE(d->routineCount, 42);
    EXPECT_GE(t->routineCount, 19);

    // "/tmp/é😀.3ds" in UTF-16, and the length in units.
    const std::vector<std::uint16_t> path = {'/', 't', 'm', 'p', '/', 0xE9, 0xD83D, 0xDE00, '.', '3', 'd', 's'};
    HostString text = nullptr;
    ASSERT_EQ(t->makeFromUTF16(path.data(), std::uint32_t(path.size()), &text), 0);
    std::uint32_t length = 0;
    ASSERT_EQ(t->lengthUTF16(text, &length), 0);
    EXPECT_EQ(length, path.size() + 1) << "with the terminator";
    // Filled with 0xFFFF so that the final zero can only come from the call writing the
    // terminator.
    std::vector<std::uint16_t> back(length, 0xFFFF);
    ASSERT_EQ(t->getUTF16(text, back.data(), length, 0), 0);
    EXPECT_EQ(std::vector<std::uint16_t>(back.begin(), back.end() - 1), path);
    EXPECT_EQ(back.back(), 0);
    // Room for two units is too little for thirteen. The call still fills in what it was given,
    // and the last argument asks for swapped bytes, so '/' (0x002F) arrives as 0x2F00.
    ASSERT_EQ(t->getUTF16(text, back.data(), 2, 1), kHostParamError) << "too small";
    EXPECT_EQ(back[0], 0x2F00) << "swapped";

    ActionDescriptor desc = nullptr;
    ASSERT_EQ(d->make(&desc), 0);
    ASSERT_EQ(d->putString(desc, K("File"), text), 0);
    HostHandle h = nullptr;
    // The handle is independent of the descriptor and the string: both are released before its
    // bytes are compared.
    ASSERT_EQ(d->asHandle(desc, &h), 0);
    EXPECT_EQ(d->free(desc), 0);
    EXPECT_EQ(d->free(desc), kHostParamError);
    EXPECT_EQ(t->release(text), 0);
    EXPECT_EQ(t->release(text), kHostParamError);
    // Both tokens are stale by now, and using them again is answered with an error just like the
    // second free and release.
    EXPECT_EQ(d->putString(desc, K("File"), text), kHostParamError);

    EXPECT_EQ(s.session->Handles().Bytes(h), Bytes(1, Item(K("File"), K("txt "), "/tmp/\xC3\xA9\xF0\x9F\x98\x80.3ds")));
    EXPECT_EQ(s.session->Scripts().LiveDescriptors(), 0u);
    EXPECT_EQ(s.session->Scripts().LiveStrings(), 0u);
}

TEST(StringAndDescriptorSuites, ATerminatorInsideTheLengthEndsTheString)
{
    SessionOver s{HostTest::Pattern(2, 2, 3, 8)};
    const auto* t = HostTest::Acquire<TokstringSuite1>(s.Record(), kTokstringSuiteName, 1);
    // The given length covers all four units, but the zero cuts the string to "ab". The reported
    // length is 3 because it includes the terminator.
    const std::uint16_t units[] = {'a', 'b', 0, 'c'};
    HostString text = nullptr;
    ASSERT_EQ(t->makeFromUTF16(units, 4, &text), 0);
    std::uint32_t length = 0;
    EXPECT_EQ(t->lengthUTF16(text, &length), 0);
    EXPECT_EQ(length, 3u);
    // The array has only four units, so the call must refuse on the length alone, before reading
    // any of them. It also sets the out parameter to null.
    EXPECT_EQ(t->makeFromUTF16(units, Host::Scripting::kMaxStringUnits + 1, &text), kHostParamError);
    EXPECT_EQ(text, nullptr);
}

TEST(StringAndDescriptorSuites, ASuiteOfTheTestsOwnOrAWithdrawnOneTakesThePlaceOfTheHosts)
{
    SessionOver s{HostTest::Pattern(2, 2, 3, 8)};
    // Its members are never called; only its address is compared. The session hands out this very
    // object, so it has to live for as long as it is on offer.
    TokstringSuite1 own{};
    s.session->OfferSuite(kTokstringSuiteName, 1, &own);
    EXPECT_EQ(HostTest::Acquire<TokstringSuite1>(s.Record(), kTokstringSuiteName, 1), &own);
    // Offering null withdraws the suite: acquiring it then gives null and does not fall back to
    // the host's own.
    s.session->OfferSuite(kTokstringSuiteName, 1, nullptr);
    EXPECT_EQ(HostTest::Acquire<TokstringSuite1>(s.Record(), kTokstringSuiteName, 1), nullptr);
    s.session->OfferSuite(kActionDescriptorSuiteName, 5, nullptr);
    EXPECT_EQ(HostTest::Acquire<ActionDescriptorSuite5>(s.Record(), kActionDescriptorSuiteName, 5), nullptr);
    // With version 5 withdrawn, asking for version 4 under the same name gives null as well.
    EXPECT_EQ(HostTest::Acquire<ActionDescriptorSuite5>(s.Record(), kActionDescriptorSuiteName, 4), nullptr);
}

} // namespace
