#include "tools/ResourceDescription.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using Native::FourCharCode;
using Orthelion::Tools::CompileDescription;
using Orthelion::Tools::DescriptionError;
using Orthelion::Tools::ParseDescription;

namespace fs = std::filesystem;

TEST(ResourceDescription, ReadsTypeIdNameAndFile)
{
  const auto entries = ParseDescription(
      "# comment\n"
      "\n"
      "Klvx 0 \"Kalvex\" Kalvex.txt\r\n"
      "  Tkst   128   strings/en.tkst  \n"
      "'PN f' -32768 \"a \\\"quoted\\\" \\\\ name\" images/with blank.png\n"
      "LUMf 32767 \"\" PDialog.lumo\n",
      "desc");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].type, FourCharCode("Klvx"));
  EXPECT_EQ(entries[0].id, 0);
  EXPECT_EQ(entries[0].name, "Kalvex");
  EXPECT_EQ(entries[0].file, "Kalvex.txt");
  EXPECT_EQ(entries[0].line, 3);
  EXPECT_EQ(entries[1].type, FourCharCode("Tkst"));
  EXPECT_FALSE(entries[1].name.has_value());
  EXPECT_EQ(entries[1].file, "strings/en.tkst");
  EXPECT_EQ(entries[2].type, FourCharCode("PN f"));
  EXPECT_EQ(entries[2].id, -32768);
  EXPECT_EQ(entries[2].name, "a \"quoted\" \\ name");
  EXPECT_EQ(entries[2].file, "images/with blank.png");
  EXPECT_EQ(entries[3].name, "");
  EXPECT_EQ(entries[3].id, 32767);
}

TEST(ResourceDescription, BadLinesNameTheirLine)
{
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"Tks 1 f", "not four characters"},
      {"Tkstx 1 f", "not four characters"},
      {"Tkst", "missing id"},
      {"Tkst x1 f", "not a number"},
      {"Tkst 12x f", "not a number"},
      {"Tkst 32768 f", "outside"},
      {"Tkst -32769 f", "outside"},
      {"Tkst 1", "missing file"},
      {"Tkst 1 \"name\"", "missing file"},
      {"Tkst 1 \"open name f", "missing closing"},
      {"Tkst 1 /etc/passwd", "relative"},
      {"Tkst 1 a/../../b", "inside"},
  };
  for (const auto& c : cases) {
    try {
      ParseDescription(std::string("# first\n") + c.line + "\n", "d.txt");
      ADD_FAILURE() << c.line << " was accepted";
    } catch (const DescriptionError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("d.txt:2:"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << c.line << " -> " << what;
    }
  }
  EXPECT_THROW(ParseDescription("Tkst 1 a\nTkst 1 b\n", "d"), DescriptionError);
  EXPECT_THROW(ParseDescription("Tkst 1 \"" + std::string(256, 'n') + "\" f\n", "d"), DescriptionError);
}

TEST(ResourceDescription, CompilesTheListedFiles)
{
  const fs::path dir = fs::temp_directory_path() / ("rescomp-test-" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "desc.txt") << "Klvx 0 \"Kalvex\" a.txt\nTkst 5 sub/b.bin\n";
  std::ofstream(dir / "a.txt") << "alpha";
  std::ofstream(dir / "sub" / "b.bin", std::ios::binary).write("\xFE\xFF\0x", 4);

  const Native::ResourceFile file = Native::ResourceFile::Parse(CompileDescription((dir / "desc.txt").string()).Serialize());
  const auto* a = file.FindNamed(FourCharCode("Klvx"), "Kalvex");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->id, 0);
  EXPECT_EQ(std::string(file.Data(*a).begin(), file.Data(*a).end()), "alpha");
  const auto* b = file.Find(FourCharCode("Tkst"), 5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::string(file.Data(*b).begin(), file.Data(*b).end()), std::string("\xFE\xFF\0x", 4));

  std::ofstream(dir / "desc.txt") << "Klvx 0 missing.txt\n";
  EXPECT_THROW(CompileDescription((dir / "desc.txt").string()), DescriptionError);
  fs::remove_all(dir);
}

TEST(ResourceDescription, TheBuildPacksTheFrameworkResourceFile)
{
  const Native::ResourceFile file = Native::ResourceFile::Load(ORTH_BUILD_DIR "/resources/Orthelion.rsrc");
  EXPECT_NE(file.Find(FourCharCode("Klvx"), 0), nullptr);
}
