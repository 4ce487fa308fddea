#include "tools/ResourceDescription.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Orthelion::Tools {

namespace {

std::string ReadWhole(const std::string& path, const std::string& what)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DescriptionError("cannot open " + what + " " + path);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw DescriptionError("cannot read " + what + " " + path);
  return bytes;
}

std::string FolderOf(const std::string& path)
{
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

class LineScanner {
public:
  LineScanner(const std::string& line, const std::string& where) : line_(line), where_(where) {}

  [[noreturn]] void Fail(const std::string& message) const { throw DescriptionError(where_ + ": " + message); }
  void SkipBlanks()
  {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
  }
  bool AtEnd()
  {
    SkipBlanks();
    return pos_ >= line_.size();
  }
  char Peek() { return AtEnd() ? '\0' : line_[pos_]; }
  std::string Word()
  {
    SkipBlanks();
    const std::size_t start = pos_;
    while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t') ++pos_;
    return line_.substr(start, pos_ - start);
  }
  std::string Quoted(char quote, bool escapes)
  {
    SkipBlanks();
    ++pos_;  // the opening quote
    std::string text;
    while (pos_ < line_.size() && line_[pos_] != quote) {
      if (escapes && line_[pos_] == '\\' && pos_ + 1 < line_.size()) ++pos_;
      text += line_[pos_++];
    }
    if (pos_ >= line_.size()) Fail(std::string("missing closing ") + quote);
    ++pos_;
    return text;
  }
  std::string Rest()
  {
    SkipBlanks();
    std::string rest = line_.substr(pos_);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    pos_ = line_.size();
    return rest;
  }

private:
  const std::string& line_;
  std::string where_;
  std::size_t pos_ = 0;
};

std::int16_t ParseId(LineScanner& scan, const std::string& word)
{
  std::size_t used = 0;
  long value = 0;
  try {
    value = std::stol(word, &used, 10);
  } catch (const std::exception&) {
    scan.Fail("id '" + word + "' is not a number");
  }
  if (used != word.size()) scan.Fail("id '" + word + "' is not a number");
  if (value < -32768 || value > 32767) scan.Fail("id " + word + " is outside -32768..32767");
  return std::int16_t(value);
}

void CheckRelative(LineScanner& scan, const std::string& file)
{
  if (file.empty()) scan.Fail("missing file");
  if (file.front() == '/') scan.Fail("file " + file + " must be relative to the description's folder");
  std::istringstream parts(file);
  for (std::string part; std::getline(parts, part, '/');)
    if (part == "..") scan.Fail("file " + file + " must stay inside the description's folder");
}

}  // namespace

std::vector<ResourceEntry> ParseDescription(const std::string& text, const std::string& source)
{
  std::vector<ResourceEntry> entries;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    LineScanner scan(line, source + ":" + std::to_string(number));
    if (scan.AtEnd() || scan.Peek() == '#') continue;

    ResourceEntry entry;
    entry.line = number;
    const std::string type = scan.Peek() == '\'' ? scan.Quoted('\'', false) : scan.Word();
    if (type.size() != 4) scan.Fail("type '" + type + "' is not four characters");
    for (char c : type) entry.type = (entry.type << 8) | std::uint8_t(c);

    if (scan.AtEnd()) scan.Fail("missing id");
    entry.id = ParseId(scan, scan.Word());
    if (scan.Peek() == '"') {
      entry.name = scan.Quoted('"', true);
      if (entry.name->size() > Native::ResourceFile::kMaxNameLength) scan.Fail("name longer than 255 bytes");
    }
    entry.file = scan.Rest();
    CheckRelative(scan, entry.file);
    for (const ResourceEntry& e : entries) {
      if (e.type == entry.type && e.id == entry.id) {
        scan.Fail("resource '" + type + "' " + std::to_string(entry.id) + " already given on line " +
                  std::to_string(e.line));
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

Native::ResourceFile CompileDescription(const std::string& descriptionPath)
{
  const std::string folder = FolderOf(descriptionPath);
  Native::ResourceFile file;
  for (const ResourceEntry& e : ParseDescription(ReadWhole(descriptionPath, "description"), descriptionPath)) {
    const std::string bytes = ReadWhole(folder + "/" + e.file, "resource file");
    try {
      file.Add(e.type, e.id, e.name,
               std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const Native::ResourceFormatError& error) {
      throw DescriptionError(descriptionPath + ":" + std::to_string(e.line) + ": " + error.what());
    }
  }
  // Packing checks the layout's limits; report them as the description's fault.
  try {
    (void)file.Serialize();
  } catch (const Native::ResourceFormatError& error) {
    throw DescriptionError(descriptionPath + ": " + error.what());
  }
  return file;
}

std::vector<std::string> DescriptionInputs(const std::string& descriptionPath)
{
  const std::string folder = FolderOf(descriptionPath);
  std::vector<std::string> inputs;
  for (const ResourceEntry& e : ParseDescription(ReadWhole(descriptionPath, "description"), descriptionPath))
    inputs.push_back(folder + "/" + e.file);
  return inputs;
}

}  // namespace Orthelion::Tools
