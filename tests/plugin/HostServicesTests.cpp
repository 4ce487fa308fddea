#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>
#include <string>

#include "HostFakes.h"
#include "PluginFixture.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CVirtualBlock.h"
#include "plugin/host/CMarrowickError.h"

using namespace PluginTest;
using Kalvex::CMarrowickError;

namespace {

// A filter made directly, attached to the session's record by a parameters dispatch.
class HostServices : public PluginFixture {
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        filter = std::make_unique<TestFilter>();
    }
    void TearDown() override
    {
        filter.reset();
        Kalvex::KalvexDispose();
        Kalvex::CVirtualBlock::SetAllocator(nullptr);
        PluginFixture::TearDown();
    }
    TestFilter& Attached()
    {
        EXPECT_EQ(filter->DispatchParameters(&Record(), &Session().DataSlot()), 0);
        return *filter;
    }
    short CodeOf(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const CMarrowickError& e) {
            return e.Code();
        }
        return 0;
    }

    std::unique_ptr<TestFilter> filter;
};

// Host identity.

TEST_F(HostServices, VersionOfTheHostIsItsVersPropertyRepacked)
{
    TestFilter& f = Attached();
    // The stand-in host says 13.0.1.
    EXPECT_EQ(f.HostSignature(), Code("ZKVR"));
    EXPECT_EQ(f.HostVersion(), 0xD01u);
    EXPECT_TRUE(f.IsMarrowickHost());
}

struct VersionCase {
    const char* name;
    std::uint32_t signature;
    bool help; // help suite 2 offered
    bool consumer; // its tenth routine's answer
    bool bigDocuments; // the record carries big-document data
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::intptr_t> properties;
    std::uint32_t kind;
    std::uint32_t version;
};

std::ostream& operator<<(std::ostream& os, const VersionCase& c)
{
    return os << c.name;
}

const std::uint32_t ZKVR = Code("ZKVR");
const std::uint32_t vers = Code("vers");

const VersionCase kVersionCases[] = {
    {"Version801", ZKVR, false, false, true, {{{ZKVR, vers}, (8 << 16) | (0 << 8) | 1}}, ZKVR, 0x801},
    {"Version1301", ZKVR, false, false, true, {{{ZKVR, vers}, (13 << 16) | (0 << 8) | 1}}, ZKVR, 0xD01},
    {"MinorAndFixKeepFourBits", ZKVR, false, false, true, {{{ZKVR, vers}, (9 << 16) | (2 << 8) | 3}}, ZKVR, 0x923},
    {"NoVersBigDocuments", ZKVR, false, false, true, {}, ZKVR, 2048},
    {"NoVersNoBigDocuments", ZKVR, false, false, false, {}, ZKVR, 1792},
    {"ConsumerEdition", ZKVR, true, true, true, {}, Code("ZKNB"), 768},
    {"ConsumerEditionNoBigDocuments", ZKVR, true, true, false, {}, Code("ZKNB"), 512},
    {"ConsumerEditionVers", ZKVR, true, true, true, {{{ZKVR, vers}, (12 << 16) | 1}}, Code("ZKNB"), 0xC01},
    {"HelpSaysNotConsumer", ZKVR, true, false, true, {}, ZKVR, 2048},
    {"UnknownSignatureConsumer", Code("????"), true, true, true, {}, Code("ZKNB"), 768},
    {"UnknownSignatureAlone", Code("????"), false, false, true, {}, Code("????"), 256},
    {"ZeroSignatureNotConsumer", 0, true, false, true, {}, 0, 256},
    {"RwkdWithKind",
     Code("RWKd"),
     false,
     false,
     true,
     {{{Code("RWKd"), Code("RWKh")}, Code("ZQTm")}, {{Code("RWKd"), Code("RWKv")}, 0x305}},
     Code("ZQTm"),
     0x305},
    {"RwkdAlone", Code("RWKd"), false, false, true, {}, Code("RWKd"), 256},
    {"SpnwWithVers", Code("Spnw"), false, false, true, {{{Code("Spnw"), vers}, 0x20000}}, Code("Spnw"), 0x20000},
    {"SpnwAlone", Code("Spnw"), false, false, true, {}, Code("Spnw"), 0x10000},
    {"OtherProduct", Code("ZQPd"), false, false, true, {{{ZKVR, vers}, 0x80001}}, Code("ZQPd"), 256},
};

class HostIdentity : public HostServices, public ::testing::WithParamInterface<VersionCase> {};

bool gConsumer = false;
std::uint8_t IsConsumer()
{
    return gConsumer ? 1 : 0;
}

TEST_P(HostIdentity, KindAndVersionFollowSignaturePropertiesAndHelpSuite)
{
    const VersionCase& c = GetParam();
    FakeProperties props;
    props.simple = c.properties;
    Record().propertyProcs = &props.procs;
    Record().hostSignature = c.signature;
    if (!c.bigDocuments)
        Record().bigDocumentData = nullptr;
    gConsumer = c.consumer;
    HelpSuite2 help{};
    help.version = 2;
    help.routineCount = 10;
    help.isConsumerEdition = &IsConsumer;
    if (c.help)
        Session().OfferSuite(kHelpSuiteName, 2, &help);
    TestFilter& f = Attached();
    EXPECT_EQ(f.HostSignature(), c.kind);
    EXPECT_EQ(f.HostVersion(), c.version);
    // Both are kept: a changed record does not change them; a kind of 0 is asked again.
    Record().hostSignature = Code("ZQBx");
    EXPECT_EQ(f.HostSignature(), c.kind != 0 ? c.kind : Code("ZQBx"));
    EXPECT_EQ(f.HostVersion(), c.version);
}

INSTANTIATE_TEST_SUITE_P(Host, HostIdentity, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostServices, KindsNameTheirProducts)
{
    const struct {
        const char* kind;
        bool marrowick, pellmark, quenby, corvane, kinemar;
    } table[] = {
        {"ZKVR", true, false, false, false, false}, {"ZQPd", false, true, false, false, false},
        {"ZKNB", false, false, true, false, false}, {"ZQW ", false, false, true, false, false},
        {"ZQTm", false, false, true, false, false}, {"ZQRn", false, false, true, false, false},
        {"ZQJn", false, false, true, false, false}, {"ZQKv", false, false, false, true, false},
        {"ZQBx", false, false, false, false, true}, {"ABCD", false, false, false, false, false},
    };
    filter.reset();
    for (const auto& row : table) {
        TestFilter f;
        Record().hostSignature = HOST_FOURCC(row.kind[0], row.kind[1], row.kind[2], row.kind[3]);
        ASSERT_EQ(f.DispatchParameters(&Record(), &Session().DataSlot()), 0);
        EXPECT_EQ(f.IsMarrowickHost(), row.marrowick) << row.kind;
        EXPECT_EQ(f.IsPellmarkHost(), row.pellmark) << row.kind;
        EXPECT_EQ(f.IsQuenbyHost(), row.quenby) << row.kind;
        EXPECT_EQ(f.IsCorvaneHost(), row.corvane) << row.kind;
        EXPECT_EQ(f.IsKinemarHost(), row.kinemar) << row.kind;
    }
}

TEST_F(HostServices, TileSizeIsTheHostsOrSixteenThousand)
{
    EXPECT_EQ(Attached().GetMarrowickHostTileSize(), 16384);
    filter.reset();
    Host::HostSettings settings;
    settings.properties[Code("TSiz")] = 1024;
    MakeSession(settings);
    filter = std::make_unique<TestFilter>();
    EXPECT_EQ(Attached().GetMarrowickHostTileSize(), 1024);
}

TEST_F(HostServices, WithoutARecordTheBaseAnswersUnknownAndNull)
{
    TestFilter& f = *filter;
    EXPECT_EQ(f.GetHostSignature(), 0u);
    EXPECT_EQ(f.GetHandleProcs(), nullptr);
    EXPECT_EQ(f.GetHostBasic(), nullptr);
    EXPECT_FALSE(f.HasHandleProcs());
    EXPECT_FALSE(f.UsingBigDocuments());
    EXPECT_EQ(f.GetBufferBytes(), 0u);
}

// Suites.

TEST_F(HostServices, ASuiteIsAskedOnceAndReleasedOnceWhenTheObjectDies)
{
    TestFilter& f = Attached();
    const ChannelPortsSuite3* ports = f.GetChannelPortsSuite();
    ASSERT_NE(ports, nullptr);
    EXPECT_EQ(f.GetChannelPortsSuite(), ports);
    EXPECT_NE(f.GetBufferSuite1(), nullptr);
    EXPECT_EQ(Session().Acquisitions(kChannelPortsSuiteName, 3), 1);
    EXPECT_EQ(Session().Acquisitions(kBufferSuiteName, 1), 1);
    EXPECT_EQ(Session().Releases(kChannelPortsSuiteName, 3), 0);
    filter.reset();
    EXPECT_EQ(Session().Releases(kChannelPortsSuiteName, 3), 1);
    EXPECT_EQ(Session().Releases(kBufferSuiteName, 1), 1);
}

TEST_F(HostServices, AFailedAcquisitionIsTriedAgain)
{
    TestFilter& f = Attached();
    EXPECT_EQ(f.GetPaletteSuite(), nullptr);
    EXPECT_EQ(f.GetPaletteSuite(), nullptr);
    PaletteSuite1 palette{1, 1, nullptr};
    Session().OfferSuite(kPaletteSuiteName, 1, &palette);
    EXPECT_EQ(f.GetPaletteSuite(), &palette);
    EXPECT_EQ(f.GetPaletteSuite(), &palette);
    EXPECT_EQ(Session().Acquisitions(kPaletteSuiteName, 1), 1);
    filter.reset();
    EXPECT_EQ(Session().Releases(kPaletteSuiteName, 1), 1);
}

TEST_F(HostServices, ActionSuitesAreReleasedAlsoWhenNoBasicSuiteWasKept)
{
    ActionSuite control{3, 0, {}};
    ActionSuite reference{3, 0, {}};
    ActionDescriptorSuite5 descriptor{};
    ActionSuite list{3, 0, {}};
    Session().OfferSuite(kActionControlSuiteName, 3, &control);
    Session().OfferSuite(kActionReferenceSuiteName, 3, &reference);
    Session().OfferSuite(kActionDescriptorSuiteName, 5, &descriptor);
    Session().OfferSuite(kActionListSuiteName, 3, &list);
    TestFilter& f = Attached();
    EXPECT_EQ(f.GetQXBasicActionControlProcs(), &control);
    EXPECT_EQ(f.GetQXActionReferenceProcs(), &reference);
    EXPECT_EQ(f.GetQXActionDescriptorProcs(), &descriptor);
    EXPECT_EQ(f.GetQXActionListProcs(), &list);
    EXPECT_EQ(f.GetQXActionListProcs(), &list);
    filter.reset();
    for (auto [name, version] : {std::pair{kActionControlSuiteName, 3}, std::pair{kActionReferenceSuiteName, 3},
                                 std::pair{kActionDescriptorSuiteName, 5}, std::pair{kActionListSuiteName, 3}}) {
        EXPECT_EQ(Session().Acquisitions(name, version), 1) << name;
        EXPECT_EQ(Session().Releases(name, version), 1) << name;
    }
}

TEST_F(HostServices, EverySuiteAcquiredThroughTheEntryIsReleasedByFinish)
{
    filter.reset();
    PaletteSuite1 palette{1, 1, nullptr};
    Session().OfferSuite(kPaletteSuiteName, 1, &palette);
    ASSERT_EQ(Call(1), 0);
    Kalvex::CMarrowickFilter* f = Kalvex::CMarrowickFilter::Get();
    f->GetChannelPortsSuite();
    f->GetPaletteSuite();
    ASSERT_EQ(Call(2), 0);
    ASSERT_EQ(Call(3), 0);
    ASSERT_EQ(Call(5), 0);
    for (auto [name, version] :
         {std::pair{kChannelPortsSuiteName, 3}, std::pair{kPaletteSuiteName, 1}, std::pair{kBufferSuiteName, 1}})
        EXPECT_EQ(Session().Releases(name, version), Session().Acquisitions(name, version)) << name;
    EXPECT_GE(Session().Acquisitions(kBufferSuiteName, 1), 1);
}

// Handles, buffers, resources and properties.

TEST_F(HostServices, MissingOrShortTablesCountAsMissing)
{
    TestFilter& f = Attached();
    EXPECT_TRUE(f.HasHandleProcs());
    EXPECT_TRUE(f.HasBufferProcs());
    EXPECT_TRUE(f.HasResourceProcs());
    EXPECT_TRUE(f.HasPropertyProcs());
    EXPECT_TRUE(f.HasChannelPortProcs());

    HandleProcs shortHandles = *Record().handleProcs;
    shortHandles.routineCount = 6;
    BufferProcs shortBuffers = *Record().bufferProcs;
    shortBuffers.routineCount = 4;
    ResourceProcs shortResources = *Record().resourceProcs;
    shortResources.routineCount = 3;
    PropertyProcs shortProperties = *Record().propertyProcs;
    shortProperties.routineCount = 1;
    Record().handleProcs = &shortHandles;
    Record().bufferProcs = &shortBuffers;
    EXPECT_FALSE(f.HasHandleProcs());
    EXPECT_FALSE(f.HasBufferProcs());
    EXPECT_FALSE(f.HasResourceProcs()); // it needs the handle procs
    EXPECT_FALSE(f.HasPropertyProcs());
    shortHandles.routineCount = 8;
    Record().resourceProcs = &shortResources;
    Record().propertyProcs = &shortProperties;
    EXPECT_FALSE(f.HasResourceProcs());
    EXPECT_FALSE(f.HasPropertyProcs());
}

TEST_F(HostServices, ServicesThatMustDeliverThrowTheHostsCodes)
{
    TestFilter& f = Attached();
    HandleProcs handles = *Record().handleProcs;
    BufferProcs buffers = *Record().bufferProcs;
    ResourceProcs resources = *Record().resourceProcs;

    // Present: the host's own answers.
    char** h = f.NewHandle(12);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(f.GetHandleSize(h), 12u);
    ASSERT_NE(f.LockHandle(h, false), nullptr);
    f.UnlockHandle(h);
    f.SetHandleSize(h, 20);
    EXPECT_EQ(f.GetHandleSize(h), 20u);
    char* ghost = nullptr;
    EXPECT_EQ(CodeOf([&] { f.SetHandleSize(&ghost, 4); }), -109); // a handle the host did not make
    f.DisposeHandle(h);
    f.DisposeHandle(nullptr);
    EXPECT_FALSE(Session().Handles().Knows(h));
    QXBuffer* b = f.AllocateBuffer(100);
    EXPECT_NE(f.LockBuffer(b, true), nullptr);
    EXPECT_EQ(f.BufferSpace(), long(Record().maxSpace) - 100);
    f.FreeBuffer(b);
    EXPECT_EQ(f.BufferSpace(), long(Record().maxSpace));
    EXPECT_EQ(CodeOf([&] { f.AllocateBuffer(0x7FFFFFFF); }), -108);

    // Missing, or not covered by the count: -108 for what must deliver, nothing for queries.
    for (int count : {0, -1}) {
        handles.routineCount = std::int16_t(count);
        buffers.routineCount = std::int16_t(count);
        resources.routineCount = std::int16_t(count);
        Record().handleProcs = &handles;
        Record().bufferProcs = &buffers;
        Record().resourceProcs = &resources;
        EXPECT_EQ(CodeOf([&] { f.NewHandle(4); }), -108);
        EXPECT_EQ(CodeOf([&] { f.AllocateBuffer(4); }), -108);
        EXPECT_EQ(CodeOf([&] { f.AddResource(Code("Tvln"), nullptr); }), -108);
        EXPECT_EQ(f.GetHandleSize(nullptr), 0u);
        EXPECT_EQ(f.LockHandle(nullptr, false), nullptr);
        EXPECT_EQ(f.BufferSpace(), 0);
        EXPECT_EQ(f.CountResources(Code("Tvln")), 0);
        EXPECT_EQ(f.GetResource(Code("Tvln"), 1), nullptr);
    }
    Record().handleProcs = nullptr;
    Record().bufferProcs = nullptr;
    EXPECT_EQ(CodeOf([&] { f.NewHandle(4); }), -108);
    EXPECT_EQ(CodeOf([&] { f.AllocateBuffer(4); }), -108);
}

TEST_F(HostServices, ANullAnswerOfTheHostIsNotEnoughMemory)
{
    TestFilter& f = Attached();
    HandleProcs handles = *Record().handleProcs;
    handles.newHandle = [](std::int32_t) -> HostHandle { return nullptr; };
    BufferProcs buffers = *Record().bufferProcs;
    buffers.allocate = [](std::int32_t, QXBuffer** out) -> std::int16_t {
        *out = nullptr;
        return 0;
    };
    Record().handleProcs = &handles;
    Record().bufferProcs = &buffers;
    EXPECT_EQ(CodeOf([&] { f.NewHandle(4); }), -108);
    EXPECT_EQ(CodeOf([&] { f.AllocateBuffer(4); }), -108);
}

TEST_F(HostServices, ResourcesGoThroughTheRecord)
{
    TestFilter& f = Attached();
    const std::uint32_t type = Code("Tvln");
    char** h = Session().Handles().NewWithBytes("planes");
    f.AddResource(type, h);
    EXPECT_EQ(f.CountResources(type), 1);
    char** got = f.GetResource(type, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::string(*got, 6), "planes");
    f.DeleteResource(type, 1);
    EXPECT_EQ(f.CountResources(type), 0);
}

TEST_F(HostServices, PropertiesTheHostDoesNotKnowAnswerFalseAndZero)
{
    TestFilter& f = Attached();
    long value = 99;
    EXPECT_FALSE(f.GetSimpleProperty(Code("ZKVR"), Code("none"), 0, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(f.GetSimpleProperty(Code("ZKVR"), Code("vers"), 0, value));
    EXPECT_EQ(value, (13 << 16) | 1);
    EXPECT_FALSE(f.IsPlaying());
    f.SetSimpleProperty(Code("ZKVR"), Code("abcd"), 0, 5);
    EXPECT_EQ(Session().PropertySets(Code("abcd")), 1);
    Record().propertyProcs = nullptr;
    value = 7;
    EXPECT_FALSE(f.GetSimpleProperty(Code("ZKVR"), Code("vers"), 0, value));
    EXPECT_EQ(value, 0);
    char** handle = reinterpret_cast<char**>(&value);
    EXPECT_FALSE(f.GetComplexProperty(Code("ZKVR"), Code("unnm"), 0, handle));
    EXPECT_EQ(handle, nullptr);
}

// Scratch volumes.

class ScratchVolumes : public HostServices {
protected:
    bool Volumes(const std::string& bytes, std::list<int>& volumes)
    {
        FakeProperties props;
        if (!bytes.empty() || withEmpty)
            props.complex[{Code("ZKVR"), Code("slvs")}] = Session().Handles().NewWithBytes(bytes);
        Record().propertyProcs = &props.procs;
        const bool answer = Attached().GetScratchVolumeList(volumes);
        Record().propertyProcs = &saved;
        return answer;
    }
    void SetUp() override
    {
        HostServices::SetUp();
        saved = *Record().propertyProcs;
    }
    PropertyProcs saved{};
    bool withEmpty = false;
};

TEST_F(ScratchVolumes, WholeBigEndianEntriesInOrder)
{
    std::list<int> volumes;
    // Ten bytes: two whole entries, two bytes left over.
    const std::string bytes("\x00\x00\x00\x05\xFF\xFF\xFF\xFE\x01\x02", 10);
    ASSERT_TRUE(Volumes(bytes, volumes));
    EXPECT_EQ(volumes, (std::list<int>{5, -2}));
    // The host's handle went back.
    EXPECT_EQ(Session().Handles().Count(), 0u);
}

TEST_F(ScratchVolumes, ThreeBytesGiveNoVolumesButTrue)
{
    std::list<int> volumes;
    ASSERT_TRUE(Volumes(std::string("\x00\x00\x01", 3), volumes));
    EXPECT_TRUE(volumes.empty());
}

TEST_F(ScratchVolumes, NoPropertyGivesFalse)
{
    std::list<int> volumes;
    EXPECT_FALSE(Volumes("", volumes));
    EXPECT_FALSE(Attached().GetScratchVolumeList(volumes)); // the stand-in host names none by default
    EXPECT_TRUE(volumes.empty());
}

TEST_F(ScratchVolumes, AHandleThatCannotBeLockedIsStillDisposed)
{
    HandleProcs handles = *Record().handleProcs;
    handles.lockHandle = [](HostHandle, std::uint8_t) -> char* { return nullptr; };
    Record().handleProcs = &handles;
    std::list<int> volumes;
    EXPECT_FALSE(Volumes(std::string("\x00\x00\x00\x01", 4), volumes));
    EXPECT_TRUE(volumes.empty());
    EXPECT_EQ(Session().Handles().Count(), 0u);
}

TEST_F(ScratchVolumes, TheHostsSettingsNameThem)
{
    filter.reset();
    Host::HostSettings settings = Host::ParseSettings("slvs = 3, -1, 70000\n");
    MakeSession(settings);
    filter = std::make_unique<TestFilter>();
    std::list<int> volumes;
    ASSERT_TRUE(Attached().GetScratchVolumeList(volumes));
    EXPECT_EQ(volumes, (std::list<int>{3, -1, 70000}));
    EXPECT_EQ(Session().Handles().Count(), 0u);
}

// Scripting state.

TEST_F(HostServices, PlayStateAndDialogFollowTheDescriptorAndTheParametersBit)
{
    TestFilter& f = *filter;
    EXPECT_EQ(f.DispatchPrepare(&Record(), &Session().DataSlot()), 0);
    EXPECT_FALSE(f.ShowDialog()); // the parameters selector was not served
    EXPECT_EQ(f.DispatchParameters(&Record(), &Session().DataSlot()), 0);
    EXPECT_TRUE(f.ShowDialog());
    EXPECT_FALSE(f.IsSilent());
    Record().descriptorParameters->playInfo = kPlayDialogSilent;
    EXPECT_FALSE(f.ShowDialog());
    EXPECT_TRUE(f.IsSilent());
    EXPECT_FALSE(f.CanReadDescriptor()); // no descriptor, no reading procs
}

TEST_F(HostServices, DescriptorsCanBeWrittenWhereTheHostOffersAllFourteenWritingRoutines)
{
    TestFilter& f = Attached();
    DescriptorParameters& d = *Record().descriptorParameters;
    EXPECT_TRUE(f.CanWriteDescriptor());
    EXPECT_FALSE(f.CanReadDescriptor()) << "nothing to read yet";

    // What the host's routines write is a descriptor the filter can then read.
    WriteDescriptorProcs& w = *d.writeDescriptorProcs;
    DescriptorWriter writer = w.open();
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(w.putString(writer, Code("OTTs"), "settings"), 0);
    ASSERT_EQ(w.close(writer, &d.descriptor), 0);
    EXPECT_TRUE(f.CanReadDescriptor());
    Record().handleProcs->disposeHandle(d.descriptor);
    d.descriptor = nullptr;

    WriteDescriptorProcs fewer = w;
    fewer.routineCount = 13;
    d.writeDescriptorProcs = &fewer;
    EXPECT_FALSE(f.CanWriteDescriptor());
    d.writeDescriptorProcs = nullptr;
    EXPECT_FALSE(f.CanWriteDescriptor());
    d.writeDescriptorProcs = &w;
    HandleProcs* handles = Record().handleProcs;
    Record().handleProcs = nullptr;
    EXPECT_FALSE(f.CanWriteDescriptor());
    Record().handleProcs = handles;
}

} // namespace
