#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "framework/foundation/LocaleText.h"
#include "platform/system/TextEncoding.h"
#include "support/TestProcess.h"

namespace {

using namespace Kalvex;

// The language is found once per process, so each case runs in a fresh one.
void InFreshProcess(const std::function<bool()>& check)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(check() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(LanguageCodeDeathTest, ComesFromTheApplicationEncodingWithoutATranslation)
{
    InFreshProcess([] {
        Native::OverrideApplicationTextEncoding(Native::kEncodingChineseSimplified);
        bool first = GetDefaultLanguageCode().EqualsASCII("zh_CN");
        Native::OverrideApplicationTextEncoding(Native::kEncodingKorean);
        return first && GetDefaultLanguageCode().EqualsASCII("zh_CN") && GetProcessLanguageCode().EqualsASCII("zh_CN");
    });
}

TEST(LanguageCodeDeathTest, IsEnglishForTheRomanEncoding)
{
    InFreshProcess([] { return GetDefaultLanguageCode().EqualsASCII("en_US") && AdjustMinFontSize(9) == 9; });
}

TEST(LanguageCodeDeathTest, TakesTheHostsTranslation)
{
    InFreshProcess([] {
        TestSupport::TestProcess process;
        process.translation = "de_DE";
        return GetDefaultLanguageCode().EqualsASCII("de_DE");
    });
}

TEST(LanguageCodeDeathTest, AnEmptyTranslationMeansEnglish)
{
    InFreshProcess([] {
        TestSupport::TestProcess process;
        process.translation = "";
        return GetDefaultLanguageCode().EqualsASCII("en_US");
    });
}

TEST(LanguageCodeDeathTest, EastAsianInterfacesRaiseSmallFonts)
{
    struct Case {
        Native::TextEncoding encoding;
        int size9, size14;
    };
    const Case cases[] = {{Native::kEncodingChineseTraditional, 12, 14},
                          {Native::kEncodingJapanese, 11, 14},
                          {Native::kEncodingChineseSimplified, 11, 14},
                          {Native::kEncodingKorean, 9, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        InFreshProcess([c] {
            Native::OverrideApplicationTextEncoding(c.encoding);
            return AdjustMinFontSize(9) == c.size9 && AdjustMinFontSize(14) == c.size14;
        });
    }
}

} // namespace
