#pragma once
// The general pasteboard's text, and named pasteboards (the general one and the
// drag pasteboard) holding file lists and URLs. The named pasteboards stay in the
// process; the text is also the display's clipboard on the desktop back end, where
// another client's text, when it holds the clipboard, is what GetString gives. The
// change count moves with every write, as readers use it to see new content.
#include <string>
#include <vector>

namespace Native {

class Pasteboard {
public:
    // Replaces the contents with UTF-8 text.
    static void SetString(const std::string& utf8);
    // False when the pasteboard holds no text.
    static bool GetString(std::string& utf8);
    static bool HasString();
    static void Clear();
    static long ChangeCount();
    // The back end's word that another client took the display's clipboard from us:
    // its text is new content.
    static void NoteTakenByAnotherClient();

    // Names and types of the named pasteboards.
    static constexpr const char* kGeneral = "general";
    static constexpr const char* kDrag = "drag";
    static constexpr const char* kFilenamesType = "filenames";
    static constexpr const char* kURLType = "url";

    // The pasteboard of that name, made on first use; it lives as long as the process.
    static Pasteboard& WithName(const std::string& name);

    const std::string& Name() const { return name_; }
    // Clears the contents and lists the types that will be written.
    void DeclareTypes(const std::vector<std::string>& types);
    const std::vector<std::string>& Types() const { return types_; }
    bool ListsType(const std::string& type) const;
    // False unless the type was declared.
    bool SetFilenames(const std::vector<std::string>& paths);
    bool SetURL(const std::string& url);
    // Empty when none was written.
    const std::vector<std::string>& Filenames() const { return filenames_; }
    const std::string& URL() const { return url_; }
    long Changes() const { return changes_; }

    // "file://" and the path with every byte outside the unreserved set and "/"
    // escaped as %XX; relative paths are not URLs and give an empty text.
    static std::string FileURL(const std::string& path);
    // The unescaped path of a "file://" URL (an empty or "localhost" host); false for
    // other URLs and broken escapes.
    static bool PathOfFileURL(const std::string& url, std::string& path);

private:
    explicit Pasteboard(std::string name) : name_(std::move(name)) {}

    std::string name_;
    std::vector<std::string> types_;
    std::vector<std::string> filenames_;
    std::string url_;
    long changes_ = 0;
};

} // namespace Native
