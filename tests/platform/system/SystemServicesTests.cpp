/*
 * Runs the Native system services on the real host: number separators, Unicode mapping and
 * collation, encoding conversion, the recursive lock, clocks and owner-only files. Text results
 * are compared byte for byte with literals. The separator and application encoding overrides
 * outlive the call that sets them, so the tests that use them end by passing std::nullopt. The
 * file tests share a fixture with a scratch folder and compare what the calls did with plain POSIX
 * and stream reads.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/system/Clock.h"
#include "platform/system/CriticalRegion.h"
#include "platform/system/Locale.h"
#include "platform/system/PrivateFile.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/Unicode.h"
#include "support/ScratchFolder.h"

namespace {

using namespace Native;

TEST(NativeLocale, OverrideReplacesTheEnvironment)
{
    OverrideNumberSeparators(NumberSeparators{u',', u'\u00A0'});
    NumberSeparators s = CurrentNumberSeparators();
    EXPECT_EQ(s.decimal, u',');
    EXPECT_EQ(s.grouping, u'\u00A0');
    OverrideNumberSeparators(std::nullopt);
}

TEST(NativeUnicode, CaseMappingIsFullAndRepairsBadBytes)
{
    // The literal is split because a hex escape swallows every hex digit after it, and the final e
    // is one. The sharp s turns into two letters, so the mapping is not one character for one.
    EXPECT_EQ(UppercaseUTF8("stra\xC3\x9F"
                            "e"),
              "STRASSE");
    EXPECT_EQ(LowercaseUTF8("\xCE\xA3\xCE\x91"), "\xCF\x83\xCE\xB1"); // Greek capitals
    // A stray continuation byte becomes U+FFFD (EF BF BD) and the letter before it is still
    // mapped, so bad input does not fail the call.
    EXPECT_EQ(UppercaseUTF8(std::string("a\x80", 2)), "A\xEF\xBF\xBD");
}

TEST(NativeUnicode, CollationOptions)
{
    auto order = [](const char16_t* a, const char16_t* b, unsigned options) {
        // 99 is none of the orders -1, 0 and 1, so a call that left the result unset would fail
        // the equality checks.
        int o = 99;
        std::u16string x(a), y(b);
        EXPECT_TRUE(CollateUTF16(x.data(), x.size(), y.data(), y.size(), options, false, o));
        return o;
    };
    EXPECT_EQ(order(u"abc", u"abd", 0), -1);
    EXPECT_EQ(order(u"b", u"a", 0), 1);
    EXPECT_NE(order(u"a", u"A", 0), 0);
    EXPECT_EQ(order(u"a", u"A", kCollateCaseInsensitive), 0);
    EXPECT_NE(order(u"\u00E9", u"e", 0), 0);
    EXPECT_EQ(order(u"\u00E9", u"e", kCollateDiacriticInsensitive), 0);
    EXPECT_EQ(order(u"\u00C9", u"e", kCollateDiacriticInsensitive | kCollateCaseInsensitive), 0);
    // U+FF21 is the fullwidth form of A, so only its width differs.
    EXPECT_EQ(order(u"\uFF21", u"A", kCollateWidthInsensitive), 0);
    EXPECT_EQ(order(u"ab", u"abc", 0), -1);
    const char16_t lone[] = {0xD800};
    int o = 0;
    // An unpaired surrogate does not make the comparison fail; it ranks as U+FFFD, the replacement
    // character.
    EXPECT_TRUE(CollateUTF16(lone, 1, u"\uFFFD", 1, 0, true, o));
    EXPECT_EQ(o, 0);
}

TEST(NativeTextEncoding, ConvertsTheNamedEncodings)
{
    struct Case {
        TextEncoding encoding;
        std::string bytes, utf8;
    };
    const Case cases[] = {
        {kEncodingRoman, "\x8E\xA5", "\xC3\xA9\xE2\x80\xA2"}, // e acute, bullet
        {kEncodingLatin1, "\xE9", "\xC3\xA9"},
        {kEncodingWindowsLatin1, "\x80", "\xE2\x82\xAC"},
        {kEncodingJapanese, "\x82\xA0", "\xE3\x81\x82"}, // hiragana a
        {kEncodingUTF8, "\xC3\xA9", "\xC3\xA9"},
    };
    // Each row runs in both directions through the same string. The second call must therefore
    // replace the text left by the first, not append to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        std::string out;
        EXPECT_TRUE(ConvertToUTF8(c.encoding, c.bytes.data(), c.bytes.size(), out));
        EXPECT_EQ(out, c.utf8);
        EXPECT_TRUE(ConvertFromUTF8(c.encoding, c.utf8.data(), c.utf8.size(), out));
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(NativeTextEncoding, UTF8ThatUTF8DoesNotDefineIsUndefinedInput)
{
    // Five- and six-byte forms, a surrogate, an overlong NUL and a code point past U+10FFFF.
    const std::string bad[] = {"\xF8\x88\x80\x80\x80", "\xFC\x84\x80\x80\x80\x80", "\xED\xA0\x80", "\xC0\x80",
                               "\xF4\x90\x80\x80"};
    for (const std::string& b : bad) {
        SCOPED_TRACE(b.size());
        std::string out;
        // The explicit length 3 keeps the NUL and the b; without it the string would end after the
        // a. Decoding stops before the bad sequence, while encoding puts one ? for the whole of
        // it: the five bytes F8 88 80 80 80 give a single ? and cd still follows.
        const std::string in = std::string("a\0b", 3) + b + "cd";
        EXPECT_TRUE(ConvertToUTF8(kEncodingUTF8, in.data(), in.size(), out));
        EXPECT_EQ(out, std::string("a\0b", 3));
        EXPECT_TRUE(ConvertFromUTF8(kEncodingUTF8, in.data(), in.size(), out));
        EXPECT_EQ(out, std::string("a\0b?cd", 6));
        EXPECT_TRUE(ConvertFromUTF8(kEncodingLatin1, in.data(), in.size(), out));
        EXPECT_EQ(out, std::string("a\0b?cd", 6));
    }
    std::string out;
    // The seven bytes are a four-byte emoji, x, and two bytes of a three-byte character. A
    // sequence cut off by the end of the input is dropped without a ?, unlike a malformed one in
    // the middle.
    EXPECT_TRUE(ConvertFromUTF8(kEncodingUTF8, "\xF0\x9F\x98\x80x\xE2\x82", 7, out)); // the end cuts the last short
    EXPECT_EQ(out, "\xF0\x9F\x98\x80x");
}

TEST(NativeTextEncoding, StopsAtUndefinedInputAndFallsBackOnOutput)
{
    std::string out;
    // Split again, since c and d are hex digits and would join the escape. The call succeeds
    // although it converts just the two bytes before the undefined one.
    EXPECT_TRUE(ConvertToUTF8(kEncodingASCII,
                              "ab\xFF"
                              "cd",
                              5, out));
    EXPECT_EQ(out, "ab");
    // The three bytes of the Han character count as one character, so they give one ? and not
    // three.
    EXPECT_TRUE(ConvertFromUTF8(kEncodingLatin1, "x\xE4\xB8\xADy", 5, out)); // a Han character
    EXPECT_EQ(out, "x?y");
    // An unknown encoding fails and also empties the output, which still held x?y from the call
    // before.
    EXPECT_FALSE(ConvertToUTF8(0x4242, "a", 1, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(CanConvert(0x4242));
    EXPECT_EQ(EncodingOfScript(kScriptSystem, kAnyLanguageOrRegion, kAnyLanguageOrRegion), kEncodingRoman);
    EXPECT_EQ(EncodingOfScript(25, kAnyLanguageOrRegion, kAnyLanguageOrRegion), kEncodingChineseSimplified);
    EXPECT_EQ(EncodingOfScript(28, kAnyLanguageOrRegion, kAnyLanguageOrRegion), 0u);
    EXPECT_EQ(TextEncodingBase(kEncodingUTF8), 0x0100u);
    OverrideApplicationTextEncoding(kEncodingChineseSimplified);
    EXPECT_EQ(ApplicationTextEncoding(), kEncodingChineseSimplified);
    OverrideApplicationTextEncoding(std::nullopt);
    EXPECT_EQ(ApplicationTextEncoding(), kEncodingRoman);
}

TEST(NativeCriticalRegion, IsRecursiveAndExcludesOtherThreads)
{
    // Starting at -1 shows that a successful Create writes 0 itself.
    int error = -1;
    auto region = CriticalRegion::Create(error);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(region->Enter(), 0);
    EXPECT_EQ(region->Enter(), 0);
    std::atomic<int> other{1};
    // This thread holds the region twice, and joins the other before leaving, so the other
    // thread's limited wait has to run out.
    std::thread t([&] { other = region->Enter(20); });
    t.join();
    EXPECT_EQ(other.load(), kRegionTimedOut);
    // Every Enter needs its own Exit. After the second one the region is free, which the next
    // thread proves by getting in.
    EXPECT_EQ(region->Exit(), 0);
    EXPECT_EQ(region->Exit(), 0);
    std::thread u([&] {
        other = region->Enter(1000);
        if (other == 0)
            region->Exit();
    });
    u.join();
    EXPECT_EQ(other.load(), 0);
    // The second thread has left and this one no longer owns the region, so one more Exit is an
    // error.
    EXPECT_EQ(region->Exit(), kRegionNotOwner);
    EXPECT_NE(CurrentThreadId(), 0u);
}

TEST(NativeCriticalRegion, InjectedFailures)
{
    FailNextRegionCreations(1);
    int error = 0;
    EXPECT_EQ(CriticalRegion::Create(error), nullptr);
    EXPECT_EQ(error, kRegionUnavailable);
    auto region = CriticalRegion::Create(error);
    ASSERT_NE(region, nullptr);
    // The armed count is used up by the next Enter. That failed entry does not count as ownership,
    // so the single Exit below balances the one that succeeded.
    FailNextRegionEntries(1);
    EXPECT_EQ(region->Enter(), kRegionUnavailable);
    EXPECT_EQ(region->Enter(), 0);
    region->Exit();
}

TEST(NativeClock, MonotonicAndUptime)
{
    std::uint64_t a = MonotonicNanoseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // sleep_for waits at least the time asked, so 2 ms gives a firm lower bound of 2,000,000 ns.
    // There is no upper bound, because the scheduler may wake the thread later.
    EXPECT_GE(MonotonicNanoseconds() - a, 2000000u);
    EXPECT_GT(UptimeSeconds(), 0.0);
    EXPECT_EQ(CurrentProcessId(), static_cast<int>(getpid()));
}

class NativePrivateFile : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string Path(const char* name) { return folder.Path() + "/" + name; }
    static std::string Read(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(NativePrivateFile, CreatesOwnerOnlyAndAppends)
{
    std::string path = Path("log.txt");
    EXPECT_EQ(AppendToPrivateFile(path.c_str(), "one\n", 4), 0);
    EXPECT_EQ(AppendToPrivateFile(path.c_str(), "two\n", 4), 0);
    EXPECT_EQ(Read(path), "one\ntwo\n");
    // The struct keyword is needed because the function stat has the same name.
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others, still so after the second append.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(RemovePrivateFile(path.c_str()), 0);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    EXPECT_LT(RemovePrivateFile(path.c_str()), 0);
}

TEST_F(NativePrivateFile, RefusesALinkPlantedInItsPlace)
{
    std::string target = Path("target.txt");
    std::string link = Path("log.txt");
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is linked and read.
        std::ofstream(target) << "keep";
    }
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(AppendToPrivateFile(link.c_str(), "x", 1), kPrivateFileRefused);
    EXPECT_EQ(Read(target), "keep");
    std::string hard = Path("hard.txt");
    // The leading :: reaches the POSIX function, which the local string link hides. A hard link
    // looks like a regular file, so refusing symbolic links alone would not stop this append from
    // changing the target.
    ASSERT_EQ(::link(target.c_str(), hard.c_str()), 0);
    EXPECT_EQ(AppendToPrivateFile(hard.c_str(), "x", 1), kPrivateFileRefused);
    EXPECT_EQ(Read(target), "keep");
    EXPECT_EQ(RemovePrivateFile(link.c_str()), 0); // the link goes, its target stays
    EXPECT_EQ(Read(target), "keep");
}

} // namespace
