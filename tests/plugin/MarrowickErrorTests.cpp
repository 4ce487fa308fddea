/*
 * Checks how CMarrowickError turns a host's short code into text, with one fallback for codes it
 * does not list, and how it carries the code through copying and assignment. The texts are
 * compared whole, including the key in front of the equals sign.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/foundation/CString.h"
#include "plugin/host/CMarrowickError.h"

namespace {

using Kalvex::CMarrowickError;

std::string TextOf(short code)
{
    Kalvex::CString text;
    CMarrowickError(code).GetError(text);
    return text.GetUTF8String();
}

// The key is part of the expected string, so a change to either the key or the wording fails the
// test.
const std::string kUnknown = "$$$/Kalvex/MarrowickError/Unknown=An unknown host error has occurred.";

TEST(MarrowickError, EveryCodeOfTheTableHasItsText)
{
    const struct {
        short code;
        const char* text;
    } table[] = {
        {-128, "$$$/Kalvex/MarrowickError/userCanceledErr=The operation was canceled."},
        {-111, "$$$/Kalvex/MarrowickError/memWZErr=An attempt was made to operate on a free memory block."},
        {-109, "$$$/Kalvex/MarrowickError/nilHandleErr=An attempt was made to use a NULL handle."},
        {-108, "$$$/Kalvex/MarrowickError/memFullErr=There is not enough memory."},
        {-50, "$$$/Kalvex/MarrowickError/paramErr=There is an error in the parameter list."},
        {-46, "$$$/Kalvex/MarrowickError/vLckdErr=The disk volume is locked."},
        {-45, "$$$/Kalvex/MarrowickError/fLckdErr=The file is locked."},
        {-43, "$$$/Kalvex/MarrowickError/fnfErr=The file or directory could not be found."},
        {-39, "$$$/Kalvex/MarrowickError/eofErr=The end of the data was prematurely reached."},
        {-36, "$$$/Kalvex/MarrowickError/ioErr=A file system error has occurred."},
        {-34, "$$$/Kalvex/MarrowickError/dskFulErr=The disk is full."},
        {-23, "$$$/Kalvex/MarrowickError/openErr=The requested read or write permission is not allowed."},
        {-20, "$$$/Kalvex/MarrowickError/writErr=The data could not be written."},
        {-19, "$$$/Kalvex/MarrowickError/readErr=The data could not be read."},
    };
    for (const auto& row : table)
        EXPECT_EQ(TextOf(row.code), row.text) << row.code;
}

TEST(MarrowickError, CodesOutsideTheTableGiveTheUnknownText)
{
    // These sit where a range check or a table search could slip: -18 and -129 lie just outside
    // the two ends of the table, -110 and -49 fall in gaps between listed codes, and the last two
    // are the limits of a short. Zero counts as unknown too.
    for (short code : {short(-18), short(-129), short(-30900), short(0), short(1), short(-110), short(-49),
                       short(32767), short(-32768)})
        EXPECT_EQ(TextOf(code), kUnknown) << code;
}

TEST(MarrowickError, KeepsItsCodeAndAsksForAnAlert)
{
    CMarrowickError e;
    EXPECT_EQ(e.Code(), 0);
    // Assigning a bare code replaces the default 0, and the copy made afterwards must carry -43.
    e = short(-43);
    CMarrowickError copy(e);
    EXPECT_EQ(copy.Code(), -43);
    EXPECT_FALSE(copy.IsSilent());
    EXPECT_TRUE(copy.ShowAlert());
    copy = CMarrowickError(-108);
    EXPECT_EQ(copy.Code(), -108);
}

} // namespace
