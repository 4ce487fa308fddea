/*
 * Tests how names become numeric ids: object, item and menu ids draw from separate ranges, while
 * all names live in one table. A new name takes the next value of its kind and may reserve a run
 * of values; a known name gets its old value back. The table outlasts each test, so the tests make
 * new names with Fresh and compare values relative to one another.
 */
#include "framework/foundation/CObjID.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/foundation/CString.h"

using namespace Kalvex;

namespace {
// Names no other test uses, so each test sees them new.
std::string Fresh(const char* tag)
{
    // One counter serves all tags, so a repeated tag still gives a new name: "a" might get
    // "Test/ObjID/a/1" and the next call with "a" a higher number.
    static int n = 0;
    return std::string("Test/ObjID/") + tag + "/" + std::to_string(++n);
}
} // namespace

TEST(CObjID, KindsStartInTheirOwnRanges)
{
    // Static ids of other units may have come first, so the first value of each kind
    // is found by the name that holds it.
    const CItemID item(Fresh("item").c_str());
    const CMenuID menu(Fresh("menu").c_str());
    unsigned int length = 0;
    EXPECT_NE(CObjID::FromValue(65536).GetName(length), nullptr);
    EXPECT_NE(CItemID::FromValue(32768).GetName(length), nullptr);
    EXPECT_NE(CMenuID::FromValue(16000).GetName(length), nullptr);
    // 65535 lies between the item and object ranges. The failed lookup also sets the length to 0.
    EXPECT_EQ(CObjID::FromValue(65535).GetName(length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(IsObjID(kMsg_DisposePane.GetValue()));
    EXPECT_TRUE(IsItemID(item.GetValue()));
    EXPECT_TRUE(IsMenuID(menu.GetValue()));

    // Tries both sides of each border. 32767 and 65535 belong to no kind, and object ids end at
    // 16777215, which is 0xFFFFFF.
    const struct {
        unsigned int value;
        bool obj, item, menu;
    } ranges[] = {
        {15999, false, false, false},    {16000, false, false, true}, {32766, false, false, true},
        {32767, false, false, false},    {32768, false, true, false}, {65534, false, true, false},
        {65535, false, false, false},    {65536, true, false, false}, {16777215, true, false, false},
        {16777216, false, false, false},
    };
    for (const auto& r : ranges) {
        EXPECT_EQ(IsObjID(r.value), r.obj) << r.value;
        EXPECT_EQ(IsItemID(r.value), r.item) << r.value;
        EXPECT_EQ(IsMenuID(r.value), r.menu) << r.value;
    }
}

TEST(CObjID, NamesKeepTheirIdsAndCountsReserveRuns)
{
    const std::string a = Fresh("a"), b = Fresh("b"), c = Fresh("c"), d = Fresh("d");
    const CObjID first(a.c_str());
    const CObjID second(b.c_str());
    EXPECT_EQ(second.GetValue(), first.GetValue() + 1);
    EXPECT_EQ(CObjID(a.c_str()), first);
    EXPECT_EQ(CObjID(a.c_str(), 50, 0), first); // a known name does not move the counter

    // Reserves 100 values. The offset of 7 below picks a value inside that run and reserves
    // nothing more, so the next new name lands at run + 100.
    const CObjID run(c.c_str(), 100, 0);
    EXPECT_EQ(run.GetValue(), second.GetValue() + 1);
    const CObjID third(c.c_str(), 100, 7);
    EXPECT_EQ(third.GetValue(), run.GetValue() + 7);
    EXPECT_EQ(third.GetOffset(run), 7u);
    EXPECT_TRUE(third.InRange(run, CObjID(c.c_str(), 1, 99)));
    EXPECT_EQ(CObjID(d.c_str()).GetValue(), run.GetValue() + 100);

    EXPECT_TRUE(run.EqualsName(c.c_str()));
    EXPECT_FALSE(third.EqualsName(c.c_str())); // made with an offset
    EXPECT_FALSE(first.EqualsName(b.c_str()));
    EXPECT_FALSE(first.EqualsName("Test/ObjID/never"));
    EXPECT_EQ(run.GetNameString(), CString(c.c_str()));
    // The name belongs to the start of the run, so a value at an offset has none.
    EXPECT_EQ(third.GetNameString(), CString());
    // Starts at a wrong value to prove that GetName writes it.
    unsigned int length = 99;
    EXPECT_STREQ(first.GetName(length), a.c_str());
    EXPECT_EQ(length, a.size());
}

TEST(CObjID, EmptyNamesAreNoId)
{
    // The name is prepared here but registered after the empty ones, so its value shows whether
    // they used up a number.
    const std::string next = Fresh("after");
    const CObjID probe(Fresh("probe").c_str());
    const CObjID empty("");
    const CObjID null(nullptr);
    EXPECT_EQ(empty.GetValue(), 0u);
    EXPECT_EQ(null.GetValue(), 0u);
    EXPECT_TRUE(empty.EqualsName(""));
    EXPECT_TRUE(null.EqualsName(nullptr));
    EXPECT_FALSE(probe.EqualsName(""));
    EXPECT_EQ(CObjID(next.c_str()).GetValue(), probe.GetValue() + 1); // the counter stayed
    EXPECT_EQ(NameToIDValue(""), 0u);
    EXPECT_FALSE(NameExists(nullptr));
}

TEST(CObjID, KindsShareOneNameTable)
{
    const std::string name = Fresh("shared");
    const CObjID obj(name.c_str());
    const CItemID item(name.c_str());
    // The name keeps the object value it got first, even when asked for as an item. The value is
    // therefore outside the item range, and the item and menu checks below deny the name.
    EXPECT_EQ(item.GetValue(), obj.GetValue());
    EXPECT_TRUE(ObjIDExists(name.c_str()));
    EXPECT_FALSE(ItemIDExists(name.c_str()));
    EXPECT_FALSE(MenuIDExists(name.c_str()));
    EXPECT_TRUE(NameExists(name.c_str()));
    EXPECT_EQ(NameToIDValue(name.c_str()), obj.GetValue());
}
