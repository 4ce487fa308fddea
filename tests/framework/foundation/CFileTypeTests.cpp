/*
 * Checks four-character file codes packed into integers: conversion to and from text, comparison
 * without regard to case, wildcard creators and types, and the record that copies of a file type
 * share. Code packs the literals used in these checks. The last test follows one record through
 * copying, cloning and assignment, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include "framework/foundation/CFileType.h"

using Kalvex::CFileType;

namespace {

// Puts the first character in the top byte. The uint8_t casts keep a character above 0x7F from
// sign-extending into the other bytes, and the array type admits only literals of four characters.
constexpr unsigned int Code(const char (&c)[5])
{
    return unsigned(std::uint8_t(c[0])) << 24 | unsigned(std::uint8_t(c[1])) << 16 | unsigned(std::uint8_t(c[2])) << 8
        | unsigned(std::uint8_t(c[3]));
}

TEST(FileType, ExtensionCodesAndTextsBothWays)
{
    EXPECT_EQ(Code("dxf "), 0x64786620u);
    EXPECT_EQ(CFileType::ExtToString(Code("dxf ")).GetUTF8String(), "dxf");
    // The text stops at the zero byte: 0x64, 0x78, 0x00 gives "dx" and the 0x66 behind it is lost.
    // A leading space stops it at once.
    EXPECT_EQ(CFileType::ExtToString(0x64780066u).GetUTF8String(), "dx");
    EXPECT_EQ(CFileType::ExtToString(Code(" abc")).GetUTF8String(), "");
    EXPECT_EQ(CFileType::StringToExt(Kalvex::CString("dxf"), false), Code("dxf "));
    EXPECT_EQ(CFileType::StringToExt(Kalvex::CString("dxf"), true), Code("DXF "));
    // Longer text is cut to four characters; shorter text is padded with spaces.
    EXPECT_EQ(CFileType::StringToExt(Kalvex::CString("jpeg2"), false), Code("jpeg"));
    EXPECT_EQ(CFileType::StringToExt(Kalvex::CString(""), false), Code("    "));
}

TEST(FileType, ExtensionsCompareFolded)
{
    EXPECT_TRUE(CFileType::EqualExtensions(Code("dxf "), 0x44584600u)); // D, X, F and a zero byte
    EXPECT_TRUE(CFileType::EqualExtensions(Code("3ds "), Code("3DS ")));
    EXPECT_FALSE(CFileType::EqualExtensions(Code("3ds "), Code("3dt ")));
    const CFileType dxf(0, CFileType::kAnyCreator, Code("dxf "));
    EXPECT_TRUE(dxf.MatchesExtension(Code("DXF ")));
    EXPECT_FALSE(dxf.MatchesExtension(0));
    EXPECT_FALSE(CFileType().MatchesExtension(Code("dxf ")));
}

TEST(FileType, CreatorsTypesAndPrimaries)
{
    const CFileType any(0, CFileType::kAnyCreator, 0);
    for (unsigned int x : {0u, 1u, Code("ABCD"), 0xFFFFFFFFu})
        EXPECT_TRUE(any.MatchesCreator(x)) << x;
    const CFileType abcd(Code("TEXT"), Code("ABCD"), 0);
    EXPECT_TRUE(abcd.MatchesCreator(Code("ABCD")));
    EXPECT_FALSE(abcd.MatchesCreator(Code("ABCE")));
    EXPECT_TRUE(abcd.Matches(Code("TEXT"), Code("ABCD"), 0));
    EXPECT_FALSE(abcd.Matches(Code("TEXT"), Code("WXYZ"), 0));
    EXPECT_TRUE(CFileType(Code("****"), 0, 0).MatchesType(Code("JPEG")));
    EXPECT_FALSE(CFileType().MatchesType(0));

    const CFileType empty;
    EXPECT_EQ(empty.GetPrimaryType(), Code("????"));
    EXPECT_EQ(empty.GetPrimaryCreator(), 0x002A2A2Au);
    EXPECT_EQ(empty.GetPrimaryExtension(), 0u);
    // Index 1 is past the single type and yields 0.
    EXPECT_EQ(abcd.GetType(1), 0u);
}

TEST(FileType, CopiesShareOneRecordUntilCloned)
{
    CFileType a(Kalvex::CString("3ds (.3ds)"), 0, CFileType::kAnyCreator, Code("3ds "));
    CFileType b = a;
    // Adding through b shows up in a, because copying shares the record.
    b.AddExtension(Code("orx "));
    EXPECT_EQ(a.CountExtensions(), 2u);
    a.SetDescription(Kalvex::CString("scene"));
    EXPECT_EQ(b.Description().GetUTF8String(), "scene");
    // From here b has its own record, so emptying it leaves a's two extensions alone.
    b.CloneData();
    b.RemoveExtensions();
    EXPECT_EQ(a.CountExtensions(), 2u);
    EXPECT_EQ(b.CountExtensions(), 0u);
    EXPECT_EQ(Kalvex::GetExtensionSet(a), (std::vector<unsigned int>{Code("3ds "), Code("orx ")}));
    a = b;
    EXPECT_EQ(a.Data(), b.Data());
    EXPECT_EQ(a.Data()->refCount, 2u);
}

} // namespace
