/*
 * Checks how the filter translates a text key through string suites offered by the host.
 * FakeStrings supplies those suites, answers from its own fields and notes what it was called
 * with. The string suites and their dictionary are tried first; a routine taking a Pascal string,
 * from the utilities or the express view suite, serves when they are not both there. A test must
 * call Offer before its first Translate, because the filter looks the suites up once. Failed
 * translations must leave the text as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "framework/foundation/CString.h"

using namespace PluginTest;

namespace {

// The host's string suites as the test sets them up.
struct FakeStrings {
    std::u16string answer; // the translation, without its terminator
    // Lets a test report a length that has nothing to do with the answer; 0 means the true one,
    // which for "Nie" is 4.
    std::uint32_t reportedLength = 0; // 0: the answer's length and a terminator
    std::int16_t lookUpResult = 0;
    std::int16_t copyResult = 0;
    std::string lastKey;
    std::uint32_t lastByteLength = 0;
    void* lastRef = nullptr;
    int lookUps = 0, releases = 0, copies = 0;
    std::vector<unsigned char> lastPascal;
    // Set apart from the answer's size, so that a test can report too few, too many or a negative
    // number. A truthful count includes the terminator: 6 for "Hallo".
    std::int32_t pascalAnswer = 0; // units the Pascal routine reports
    std::int32_t lastCapacity = 0;
    int pascalCalls = 0;

    // The suites' routines are plain function pointers and carry no object, so they find the
    // living FakeStrings here. Only one may exist at a time, since the constructor overwrites the
    // pointer and the destructor clears it.
    static FakeStrings*& Current()
    {
        static FakeStrings* current = nullptr;
        return current;
    }

    TokstringSuite1 strings{};
    TokstringDictionarySuite1 dictionary{};
    UtilitiesSuite1 utilities{};
    ExpressViewSuite3 express{};

    FakeStrings()
    {
        Current() = this;
        strings.version = 1;
        strings.routineCount = 19;
        strings.release = [](HostString) -> std::int16_t {
            ++Current()->releases;
            return 0;
        };
        strings.lengthUTF16 = [](HostString, std::uint32_t* length) -> std::int16_t {
            FakeStrings* f = Current();
            *length = f->reportedLength ? f->reportedLength : std::uint32_t(f->answer.size() + 1);
            return 0;
        };
        strings.getUTF16 = [](HostString, std::uint16_t* units, std::uint32_t capacity, std::uint8_t) -> std::int16_t {
            FakeStrings* f = Current();
            ++f->copies;
            if (f->copyResult)
                return f->copyResult;
            // Fills the whole capacity and puts zeros after the answer, so the terminator is
            // present whenever there is room for it.
            for (std::uint32_t i = 0; i < capacity; ++i)
                units[i] = i < f->answer.size() ? f->answer[i] : 0;
            return 0;
        };
        dictionary.version = 1;
        dictionary.routineCount = 3;
        dictionary.lookUp = [](void* ref, const char* utf8, HostString* out, std::uint32_t bytes) -> std::int16_t {
            FakeStrings* f = Current();
            ++f->lookUps;
            f->lastRef = ref;
            // Read up to the NUL, while the length is kept apart from it; a test can compare both
            // with the key it sent.
            f->lastKey = utf8;
            f->lastByteLength = bytes;
            // On failure the out handle is not written, so the caller has no string to release.
            if (f->lookUpResult)
                return f->lookUpResult;
            *out = reinterpret_cast<HostString>(f);
            return 0;
        };
        // One routine serves both the utilities and the express view suite, whose entries have the
        // same signature.
        const auto pascal = [](const unsigned char* text, std::int32_t capacity, std::uint16_t* units,
                               std::int32_t) -> std::int32_t {
            FakeStrings* f = Current();
            ++f->pascalCalls;
            f->lastCapacity = capacity;
            // The length byte, then the bytes up to the terminating NUL.
            std::size_t n = 1;
            // The length byte cannot hold more than 255, so the real end is found by the NUL; this
            // way the test sees bytes beyond the 255th as well.
            while (text[n] != 0)
                ++n;
            f->lastPascal.assign(text, text + n);
            // Writes no terminator and stops at the caller's capacity. The caller has to rely on
            // the returned count, which comes from pascalAnswer whatever was written.
            for (std::size_t i = 0; i < f->answer.size() && i < std::size_t(capacity); ++i)
                units[i] = f->answer[i];
            return f->pascalAnswer;
        };
        utilities.version = 1;
        utilities.routineCount = 5;
        utilities.translatePascal = pascal;
        express.version = 3;
        express.routineCount = 17;
        express.translatePascal = pascal;
    }
    ~FakeStrings() { Current() = nullptr; }
    // A copy would have the same suites while Current() still points at the first object.
    FakeStrings(const FakeStrings&) = delete;
    FakeStrings& operator=(const FakeStrings&) = delete;
};

class Translation : public PluginFixture {
protected:
    void TearDown() override
    {
        // The filter goes first, since it works through the session's suites and the base class
        // destroys the host.
        filter.reset();
        PluginFixture::TearDown();
    }
    void Offer(bool strings, bool dictionary, bool utilities, bool express)
    {
        // A suite not offered is withdrawn, the host's own of that name too.
        Session().OfferSuite(kTokstringSuiteName, 1, strings ? &fake.strings : nullptr);
        Session().OfferSuite(kTokstringDictionarySuiteName, 1, dictionary ? &fake.dictionary : nullptr);
        Session().OfferSuite(kUtilitiesSuiteName, 1, utilities ? &fake.utilities : nullptr);
        Session().OfferSuite(kExpressViewSuiteName, 3, express ? &fake.express : nullptr);
    }
    // Makes the filter at the first use, so that a test can arrange its suites beforehand. The
    // reference is put into the record before the dispatch; the dictionary test expects it back in
    // the look-up.
    TestFilter& Filter()
    {
        if (!filter) {
            filter = std::make_unique<TestFilter>();
            Record().plugInRef = &fake;
            EXPECT_EQ(filter->DispatchParameters(&Record(), &Session().DataSlot()), 0);
        }
        return *filter;
    }
    // Translates the text, answering what came out and whether it succeeded.
    std::pair<bool, std::string> Translate(const std::string& text)
    {
        Kalvex::CString s;
        s.AssignUTF8(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()));
        const bool ok = Filter().TranslateTokstring(s);
        return {ok, s.GetUTF8String()};
    }

    FakeStrings fake;
    std::unique_ptr<TestFilter> filter;
};

const std::string kKey = "$$$/Project/Test/Key=Default";

TEST_F(Translation, TheDictionaryGivesTheTranslation)
{
    Offer(true, true, true, true);
    fake.answer = u"\u00DCbersetzung";
    // The literal is split because a hex escape takes in as many hex digits as follow, and the
    // "be" of the next word would count as digits.
    EXPECT_EQ(Translate(kKey),
              (std::pair<bool, std::string>{true,
                                            "\xC3\x9C"
                                            "bersetzung"}));
    EXPECT_EQ(fake.lastKey, kKey);
    EXPECT_EQ(fake.lastByteLength, kKey.size());
    EXPECT_EQ(fake.lastRef, &fake);
    // One look-up has to be matched by one release, as the string handle belongs to the caller
    // until then.
    EXPECT_EQ(fake.releases, 1);
    EXPECT_EQ(fake.pascalCalls, 0);
}

// The reported length is 1, the terminator alone. That counts as a translation to an empty text,
// and no copy is asked for.
TEST_F(Translation, AnAnswerOfOnlyTheTerminatorEmptiesTheText)
{
    Offer(true, true, false, false);
    fake.answer = u"";
    EXPECT_EQ(Translate(kKey), (std::pair<bool, std::string>{true, ""}));
    EXPECT_EQ(fake.releases, 1);
    EXPECT_EQ(fake.copies, 0);
}

// With both string suites there, a failure ends the translation: the Pascal routine is offered
// too, yet must not be called. The releases column tells the cases apart, as a string exists only
// once the look-up has succeeded and must then be released even if the copy fails.
TEST_F(Translation, DictionaryFailuresKeepTheText)
{
    const struct {
        const char* name;
        std::int16_t lookUp, copy;
        std::uint32_t length;
        int releases;
    } table[] = {
        {"LookUpFails", -50, 0, 0, 0},
        {"CopyFails", 0, -108, 0, 1},
        // A length the host cannot mean is refused before anything is sized from it.
        {"LengthOutOfBounds", 0, 0, 0xFFFFFFF0u, 1},
    };
    Offer(true, true, true, false);
    for (const auto& row : table) {
        // The same filter serves all rows, so the counters are set back each time.
        fake.releases = 0;
        fake.copies = 0;
        fake.lookUpResult = row.lookUp;
        fake.copyResult = row.copy;
        fake.reportedLength = row.length;
        fake.answer = u"Nie";
        EXPECT_EQ(Translate(kKey), (std::pair<bool, std::string>{false, kKey})) << row.name;
        EXPECT_EQ(fake.releases, row.releases) << row.name;
        EXPECT_EQ(fake.pascalCalls, 0) << row.name;
    }
}

TEST_F(Translation, AMissingRoutineOfTheStringSuitesRefuses)
{
    // One below the 19 routines the fake normally reports. The dictionary must then stay unused,
    // even though its own count is right.
    fake.strings.routineCount = 18;
    Offer(true, true, true, false);
    fake.answer = u"Nie";
    EXPECT_EQ(Translate(kKey), (std::pair<bool, std::string>{false, kKey}));
    EXPECT_EQ(fake.lookUps, 0);
}

TEST_F(Translation, ThePascalPathCarriesEveryByteOfALongKey)
{
    Offer(false, true, true, false); // one string suite is not enough for the dictionary
    // 12 and 8 are the lengths of the parts before and after the filling, so the key has exactly
    // 300 bytes, more than a Pascal length byte can state.
    const std::string key = "$$$/Project/" + std::string(300 - 12 - 8, 'k') + "=Default";
    ASSERT_EQ(key.size(), 300u);
    fake.answer = u"Hallo";
    fake.pascalAnswer = 6;
    EXPECT_EQ(Translate(key), (std::pair<bool, std::string>{true, "Hallo"}));
    // One length byte and 300 key bytes. The length byte is held at 255, and the rest is still
    // passed on with a NUL behind it.
    ASSERT_EQ(fake.lastPascal.size(), 301u);
    EXPECT_EQ(fake.lastPascal[0], 255);
    EXPECT_EQ(std::string(fake.lastPascal.begin() + 1, fake.lastPascal.end()), key);
    EXPECT_EQ(fake.lastCapacity, 4096);
}

// The count decides the result: one unit is taken off for the terminator, so 2 leaves one
// character. A count of 5000 is cut to the 4096 units of the buffer and leaves 4095. Zero and
// negative counts fail, and the text keeps the key's length.
TEST_F(Translation, PascalAnswersByCount)
{
    const struct {
        std::int32_t answer;
        bool ok;
        std::size_t units; // of the text after it
    } table[] = {
        {1, true, 0}, // only the terminator: empty, still a success
        {2, true, 1},
        {0, false, kKey.size()}, // nothing at all: no translation
        {-3, false, kKey.size()},
        {5000, true, 4095}, // bounded by the buffer
    };
    Offer(false, false, true, false);
    // Fills the whole buffer with the same letter, so that the length of the text alone shows how
    // many units were taken.
    fake.answer = std::u16string(4096, u'x');
    for (const auto& row : table) {
        fake.pascalAnswer = row.answer;
        auto [ok, text] = Translate(kKey);
        EXPECT_EQ(ok, row.ok) << row.answer;
        EXPECT_EQ(text.size(), row.units) << row.answer;
    }
}

TEST_F(Translation, ExpressViewStandsInForTheUtilities)
{
    Offer(false, false, false, true);
    fake.answer = u"Ja";
    fake.pascalAnswer = 3;
    EXPECT_EQ(Translate("$$$/Short=Yes"), (std::pair<bool, std::string>{true, "Ja"}));
    // The key "$$$/Short=Yes" has 13 bytes, and the length byte states a short key exactly.
    EXPECT_EQ(fake.lastPascal[0], 13);
}

// The first attempt fails and settles which suites the filter has. Offering them afterwards
// changes nothing for this object, and neither path is called.
TEST_F(Translation, SuitesAreLookedUpAtTheFirstTranslationOnly)
{
    EXPECT_FALSE(Translate(kKey).first);
    Offer(true, true, true, true);
    fake.answer = u"Sp\u00E4t";
    fake.pascalAnswer = 5;
    EXPECT_EQ(Translate(kKey), (std::pair<bool, std::string>{false, kKey}));
    EXPECT_EQ(fake.lookUps + fake.pascalCalls, 0);
}

TEST_F(Translation, TheFrameworksTextsReachTheHost)
{
    Offer(true, true, false, false);
    fake.answer = u"Vom Wirt";
    // Making the filter is enough for the framework to reach it; the conversion below is not given
    // the object.
    Filter();
    Kalvex::CString text("$$$/Project/Test/ThroughTheFramework=Default");
    text.ConvertTokstring();
    EXPECT_EQ(text.GetUTF8String(), "Vom Wirt");
}

} // namespace
