/*
 * Answers the override when one is set, and otherwise reads a locale object built for that one
 * call, so the process's global locale is neither used nor changed.
 */
#include "platform/system/Locale.h"

#include <glib.h>
#include <langinfo.h>
#include <locale.h>

#include <mutex>

namespace Native {
namespace {
std::mutex gOverrideLock;
std::optional<NumberSeparators> gOverride;

std::optional<char16_t> FirstUnit(const char* text)
{
    // A locale without a separator gives an empty string, which becomes an absent value.
    if (!text || !*text || !g_utf8_validate(text, -1, nullptr))
        return std::nullopt;
    gunichar c = g_utf8_get_char(text);
    // U+1F600, for example, gives 0xD83D.
    if (c > 0xFFFF) { // the first unit of a surrogate pair
        return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    }
    return static_cast<char16_t>(c);
}
} // namespace

NumberSeparators CurrentNumberSeparators()
{
    {
        std::lock_guard lock(gOverrideLock);
        if (gOverride)
            return *gOverride;
    }
    NumberSeparators result;
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    // The environment may name a locale that is not installed; "C" then gives a point and no
    // grouping.
    if (!numeric)
        numeric = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    if (!numeric)
        return result;
    result.decimal = FirstUnit(nl_langinfo_l(RADIXCHAR, numeric));
    result.grouping = FirstUnit(nl_langinfo_l(THOUSEP, numeric));
    // The strings belong to the locale object, so they are read before it is freed.
    freelocale(numeric);
    return result;
}

void OverrideNumberSeparators(std::optional<NumberSeparators> separators)
{
    std::lock_guard lock(gOverrideLock);
    gOverride = separators;
}

} // namespace Native
