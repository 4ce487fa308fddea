/*
 * Turns a text description, one resource to a line, into a resource file and, if asked, a make
 * dependency list. ParseDescription works on the text alone; Compile then reads each entry's file
 * and adds its bytes. The whole description is parsed before the first entry file is opened, so a
 * bad line stops the work early. CompileToFiles builds all its output in memory before it starts
 * on the files it replaces. Faults are reported as DescriptionError, with the line where one entry
 * is to blame.
 */
#include "tools/ResourceDescription.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/system/RegularFile.h"
#include "platform/system/ReplacementFile.h"

namespace Orthelion::Tools {

namespace {

// No single input may be larger than the resource file that has to hold it.
constexpr std::size_t kMaxInput = Native::ResourceFile::kMaxFileSize;

// Reads a regular file of at most kMaxInput bytes whole; where names it in errors.
// Opening never blocks (a FIFO answers at once and is refused as not regular).
std::string ReadRegularFile(const std::string& path, const std::string& where)
{
    const Native::RegularFileContents file = Native::ReadRegularFile(path, kMaxInput);
    switch (file.status) {
    case Native::RegularFileContents::kRead:
        break;
    case Native::RegularFileContents::kCannotOpen:
        throw DescriptionError(where + ": cannot open " + path + ": " + std::strerror(file.error));
    case Native::RegularFileContents::kNotRegular:
        throw DescriptionError(where + ": " + path + " is not a regular file");
    case Native::RegularFileContents::kTooLarge:
        // Shifting by 20 bits turns bytes into MiB.
        throw DescriptionError(where + ": " + path + " is larger than the " + std::to_string(kMaxInput >> 20)
                               + " MiB a resource file may hold");
    case Native::RegularFileContents::kCannotRead:
        throw DescriptionError(where + ": cannot read " + path + ": " + std::strerror(file.error));
    }
    return std::string(file.bytes.begin(), file.bytes.end());
}

// The entry's file with every link resolved, refused when it leaves the folder.
std::string ResolveInside(const std::string& folder, const std::string& file, const std::string& where)
{
    namespace fs = std::filesystem;
    // The error_code forms are used so that a failure can be reported with the description's line
    // instead of as a filesystem exception.
    std::error_code error;
    // The folder is resolved as well; otherwise a folder reached through a link would not match
    // the resolved file's path.
    const fs::path base = fs::canonical(folder, error);
    if (error)
        throw DescriptionError(where + ": cannot resolve the folder " + folder + ": " + error.message());
    // canonical needs the file to exist, so a missing one is reported here. CheckRelative has
    // already refused absolute names, which would replace base in this join.
    const fs::path resolved = fs::canonical(base / file, error);
    if (error)
        throw DescriptionError(where + ": cannot open " + folder + "/" + file + ": " + error.message());
    // Both paths are free of links and dots, so a first part ".." means outside: from /t/res, the
    // file /t/outside.txt gives ../outside.txt. Whole parts are compared, so a name such as "..a"
    // passes.
    const auto rel = resolved.lexically_relative(base);
    if (rel.empty() || *rel.begin() == "..") {
        throw DescriptionError(where + ": " + file + " leads out of the description's folder (to " + resolved.string()
                               + ")");
    }
    return resolved.string();
}

std::string FolderOf(const std::string& path)
{
    // "res/desc.txt" gives "res", "desc.txt" gives "." and "/desc.txt" gives "/", where cutting at
    // the slash would leave nothing.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Walks one line from left to right; the position never moves back, and each reader skips the
// blanks in front of its field.
class LineScanner {
public:
    LineScanner(const std::string& line, const std::string& where) : line_(line), where_(where) {}

    [[noreturn]] void Fail(const std::string& message) const { throw DescriptionError(where_ + ": " + message); }
    void SkipBlanks()
    {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t'))
            ++pos_;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return pos_ >= line_.size();
    }
    // The '\0' stands for the end without doubt, because ParseDescription refuses lines with a NUL
    // byte before it peeks.
    char Peek() { return AtEnd() ? '\0' : line_[pos_]; }
    std::string Word()
    {
        SkipBlanks();
        const std::size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t')
            ++pos_;
        return line_.substr(start, pos_ - start);
    }
    // Call it when Peek has shown the opening quote: that character is skipped unchecked.
    std::string Quoted(char quote, bool escapes)
    {
        SkipBlanks();
        ++pos_; // the opening quote
        std::string text;
        while (pos_ < line_.size() && line_[pos_] != quote) {
            // With escapes on, a backslash gives the next character literally, so \" does not
            // close the text. A backslash that ends the line is kept as it is.
            if (escapes && line_[pos_] == '\\' && pos_ + 1 < line_.size())
                ++pos_;
            text += line_[pos_++];
        }
        if (pos_ >= line_.size())
            Fail(std::string("missing closing ") + quote);
        ++pos_;
        return text;
    }
    std::string Rest()
    {
        SkipBlanks();
        if (pos_ < line_.size() && line_[pos_] == '#')
            Fail("comment after the entry; comments stand on lines of their own");
        // The first character was checked above, so starting one further on keeps i - 1 in range.
        // "f.txt # x" fails here, while "a#b.txt" is a file name.
        for (std::size_t i = pos_ + 1; i < line_.size(); ++i) {
            if (line_[i] == '#' && (line_[i - 1] == ' ' || line_[i - 1] == '\t')) {
                Fail("comment after the entry; comments stand on lines of their own");
            }
        }
        std::string rest = line_.substr(pos_);
        // Blanks at the end are dropped but those inside stay, so a file name may contain them.
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
            rest.pop_back();
        pos_ = line_.size();
        return rest;
    }

private:
    // Held by reference, so the line must outlive the scanner; where_ is a copy because the caller
    // passes a temporary.
    const std::string& line_;
    std::string where_;
    std::size_t pos_ = 0;
};

std::int16_t ParseId(LineScanner& scan, const std::string& word)
{
    std::size_t used = 0;
    long value = 0;
    try {
        // stol throws both when there are no digits and when the value does not fit a long, so a
        // huge number is also reported as not a number.
        value = std::stol(word, &used, 10);
    } catch (const std::exception&) {
        scan.Fail("id '" + word + "' is not a number");
    }
    // For "12x" stol stops after two of three characters.
    if (used != word.size())
        scan.Fail("id '" + word + "' is not a number");
    // Checked before narrowing, which would turn 32768 into -32768.
    if (value < -32768 || value > 32767)
        scan.Fail("id " + word + " is outside -32768..32767");
    return std::int16_t(value);
}

void CheckRelative(LineScanner& scan, const std::string& file)
{
    if (file.empty())
        scan.Fail("missing file");
    if (file.front() == '/')
        scan.Fail("file " + file + " must be relative to the description's folder");
    // Splitting at '/' lets "a..b" through but refuses every ".." part, even in "a/../b", which
    // would stay inside as text: behind a link, ".." can lead elsewhere.
    std::istringstream parts(file);
    for (std::string part; std::getline(parts, part, '/');)
        if (part == "..")
            scan.Fail("file " + file + " must stay inside the description's folder");
}

} // namespace

std::vector<ResourceEntry> ParseDescription(const std::string& text, const std::string& source)
{
    std::vector<ResourceEntry> entries;
    // The line each type and id, and each type and name, was first given on.
    std::map<std::pair<std::uint32_t, std::int16_t>, int> ids;
    std::map<std::pair<std::uint32_t, std::string>, int> names;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // getline leaves the carriage return of a CRLF ending, which would otherwise become part
        // of the file name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        LineScanner scan(line, source + ":" + std::to_string(number));
        if (line.find('\0') != std::string::npos)
            scan.Fail("NUL byte in the line");
        if (scan.AtEnd() || scan.Peek() == '#')
            continue;

        ResourceEntry entry;
        entry.line = number;
        // Quotes allow a blank inside the type, as in 'PN f'; a backslash has no special meaning
        // there.
        const std::string type = scan.Peek() == '\'' ? scan.Quoted('\'', false) : scan.Word();
        if (type.size() != 4)
            scan.Fail("type '" + type + "' is not four characters");
        // The first character ends up in the highest byte: "Tkst" gives 0x546B7374. The cast keeps
        // bytes above 0x7F from being sign-extended over the others.
        for (char c : type)
            entry.type = (entry.type << 8) | std::uint8_t(c);

        if (scan.AtEnd())
            scan.Fail("missing id");
        entry.id = ParseId(scan, scan.Word());
        // A quote after the id always starts a name, so in a line with one quoted text that text
        // is not the file.
        if (scan.Peek() == '"') {
            entry.name = scan.Quoted('"', true);
            // The length is measured after the escapes are removed.
            if (entry.name->size() > Native::ResourceFile::kMaxNameLength)
                scan.Fail("name longer than 255 bytes");
        }
        entry.file = scan.Rest();
        CheckRelative(scan, entry.file);
        // try_emplace leaves an existing value alone, so on a duplicate it still holds the line of
        // the first entry.
        const auto id = ids.try_emplace({entry.type, entry.id}, number);
        if (!id.second) {
            scan.Fail("resource '" + type + "' " + std::to_string(entry.id) + " already given on line "
                      + std::to_string(id.first->second));
        }
        // Entries without a name are not recorded, so a type may have several of them.
        if (entry.name) {
            const auto name = names.try_emplace({entry.type, *entry.name}, number);
            if (!name.second) {
                scan.Fail("resource '" + type + "' named \"" + *entry.name + "\" already given on line "
                          + std::to_string(name.first->second));
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

Native::ResourceFile Compile(const std::string& descriptionPath, std::vector<std::string>* inputs)
{
    const std::string folder = FolderOf(descriptionPath);
    Native::ResourceFile file;
    for (const ResourceEntry& e :
         ParseDescription(ReadRegularFile(descriptionPath, descriptionPath), descriptionPath)) {
        const std::string where = descriptionPath + ":" + std::to_string(e.line);
        // The resolved path is read, so the file opened is the one whose place was checked.
        const std::string bytes = ReadRegularFile(ResolveInside(folder, e.file, where), where);
        try {
            file.Add(e.type, e.id, e.name,
                     std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        } catch (const Native::ResourceFormatError& error) {
            throw DescriptionError(where + ": " + error.what());
        }
        // Lists the path as written, not with its links resolved; a null inputs means no list is
        // wanted.
        if (inputs)
            inputs->push_back(folder + "/" + e.file);
    }
    // Packing checks the layout's limits; report them as the description's fault.
    try {
        (void)file.Serialize();
    } catch (const Native::ResourceFormatError& error) {
        throw DescriptionError(descriptionPath + ": " + error.what());
    }
    return file;
}

// Make reads "$$" as '$', "\#" as '#' and "\ " as a blank; backslashes right before
// a blank or '#' are doubled so that they stay backslashes.
std::string EscapeForMake(const std::string& path)
{
    std::string out;
    std::size_t backslashes = 0;
    for (char c : path) {
        if (c == '\n' || c == '\r') {
            throw DescriptionError("cannot list " + path + " in a dependency file: it holds a line break");
        }
        if (c == ' ' || c == '\t' || c == '#') {
            // The backslashes just before are already in out; adding as many again plus one turns
            // n into 2n + 1.
            out.append(backslashes + 1, '\\');
        } else if (c == '$') {
            out += '$';
        }
        out += c;
        // Counts the unbroken run of backslashes up to here; any other character resets it.
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return out;
}

} // namespace

Native::ResourceFile CompileDescription(const std::string& descriptionPath)
{
    return Compile(descriptionPath, nullptr);
}

// Neither opens nor resolves the entries' files, so missing ones are listed too. The description
// itself is not in the result.
std::vector<std::string> DescriptionInputs(const std::string& descriptionPath)
{
    const std::string folder = FolderOf(descriptionPath);
    std::vector<std::string> inputs;
    for (const ResourceEntry& e : ParseDescription(ReadRegularFile(descriptionPath, descriptionPath), descriptionPath))
        inputs.push_back(folder + "/" + e.file);
    return inputs;
}

std::string MakeDependencyList(const std::string& target, const std::vector<std::string>& prerequisites)
{
    // Each prerequisite goes on a continued line of its own; with none, the text is just the
    // target and a colon.
    std::string text = EscapeForMake(target) + ":";
    for (const std::string& p : prerequisites)
        text += " \\\n  " + EscapeForMake(p);
    return text + "\n";
}

void CompileToFiles(const std::string& descriptionPath, const std::string& output, const std::string& depfile)
{
    // Listing the description first makes a change to it rebuild the output as well.
    std::vector<std::string> inputs{descriptionPath};
    const std::vector<std::uint8_t> bytes = Compile(descriptionPath, &inputs).Serialize();
    // An empty depfile means no list. A path that cannot be escaped throws here, before any output
    // is begun.
    const std::string dependencies = depfile.empty() ? std::string() : MakeDependencyList(output, inputs);
    try {
        Native::ReplacementFile out(output);
        out.Write(bytes.data(), bytes.size());
        if (depfile.empty()) {
            out.Commit();
            return;
        }
        Native::ReplacementFile dep(depfile);
        dep.Write(dependencies.data(), dependencies.size());
        // Both files are finished before either is committed, so an error thrown up to this point
        // leaves both commits undone.
        out.Finish();
        dep.Finish();
        // The list first: should the output then fail to take its place, the step has
        // failed and runs again, and a newer list of the same inputs does no harm.
        dep.Commit();
        out.Commit();
    } catch (const std::system_error& error) {
        // Callers thus meet file errors as the same exception type as faults in the description.
        throw DescriptionError(error.what());
    }
}

} // namespace Orthelion::Tools
