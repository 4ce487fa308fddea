/*
 * Keeps two separate stores: one process-wide text, reached through the static calls and offered
 * to the back end's clipboard when an application exists, and a set of named boards, each with its
 * own types, file list, URL and change counter. Text reads ask the back end first and may fall
 * back on the process's copy. A named board takes a file list or a URL only after DeclareTypes has
 * listed the matching type. Writing the text leaves the named boards' counters alone.
 */
#include "platform/ui/Pasteboard.h"

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace Native {
namespace {

// An unset text and an empty one differ: Clear unsets it, while setting an empty string still
// counts as holding text.
struct Contents {
    std::optional<std::string> text;
    long changes = 0;
};

Contents& Board()
{
    static Contents board;
    return board;
}

Backend* CurrentBackend()
{
    Application* app = Application::Existing();
    return app ? &app->GetBackend() : nullptr;
}

// Another client's text when it holds the display's clipboard; the process's copy
// when we do or the back end has no clipboard.
bool Read(std::string& utf8)
{
    if (Backend* backend = CurrentBackend()) {
        std::string theirs;
        // Only Ours, or having no back end, leads to the process's copy below. NoText ends the
        // read even when a copy is still held here, and utf8 then stays as it was.
        switch (backend->ClipboardText(theirs)) {
        case Backend::ClipboardAnswer::Ours:
            break;
        case Backend::ClipboardAnswer::Theirs:
            utf8 = std::move(theirs);
            return true;
        case Backend::ClipboardAnswer::NoText:
            return false;
        }
    }
    if (!Board().text)
        return false;
    utf8 = *Board().text;
    return true;
}

} // namespace

void Pasteboard::SetString(const std::string& utf8)
{
    Board().text = utf8;
    ++Board().changes;
    if (Backend* backend = CurrentBackend())
        backend->OfferClipboardText(&*Board().text);
}

bool Pasteboard::GetString(std::string& utf8)
{
    return Read(utf8);
}

bool Pasteboard::HasString()
{
    std::string text;
    return Read(text);
}

void Pasteboard::Clear()
{
    Board().text.reset();
    ++Board().changes;
    if (Backend* backend = CurrentBackend())
        backend->OfferClipboardText(nullptr);
}

long Pasteboard::ChangeCount()
{
    return Board().changes;
}

void Pasteboard::NoteTakenByAnotherClient()
{
    ++Board().changes;
}

Pasteboard& Pasteboard::WithName(const std::string& name)
{
    // Entries are never erased, so a reference handed out earlier stays valid while other names
    // are added.
    static std::map<std::string, std::unique_ptr<Pasteboard>> boards;
    std::unique_ptr<Pasteboard>& board = boards[name];
    if (!board)
        board.reset(new Pasteboard(name));
    return *board;
}

// Drops the old file list and URL even if their types are declared again. It counts as a change
// itself: declaring and then writing one list raises Changes by 2.
void Pasteboard::DeclareTypes(const std::vector<std::string>& types)
{
    types_ = types;
    filenames_.clear();
    url_.clear();
    ++changes_;
}

bool Pasteboard::ListsType(const std::string& type) const
{
    return std::find(types_.begin(), types_.end(), type) != types_.end();
}

bool Pasteboard::SetFilenames(const std::vector<std::string>& paths)
{
    if (!ListsType(kFilenamesType))
        return false;
    filenames_ = paths;
    ++changes_;
    return true;
}

std::string Pasteboard::FileURL(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return std::string();
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    // Unsigned, so that bytes from 0x80 up give a digit index of 8 to 15 and not a negative one. A
    // space, 0x20, becomes %20: the shift gives 2, the mask 0.
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool Pasteboard::PathOfFileURL(const std::string& url, std::string& path)
{
    std::string rest;
    if (url.rfind("file://localhost/", 0) == 0)
        rest = url.substr(16);
    else if (url.rfind("file:///", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            out += rest[i];
            continue;
        }
        // Both digits must lie inside the text: in "/a%2" the sign is at 2, and 2 + 2 reaches the
        // size 4.
        if (i + 2 >= rest.size())
            return false;
        const int a = digit(rest[i + 1]), b = digit(rest[i + 2]);
        if (a < 0 || b < 0)
            return false;
        out += char(a * 16 + b);
        i += 2;
    }
    // Written only once the whole text has decoded, so a failure leaves the caller's path
    // untouched.
    path = out;
    return true;
}

bool Pasteboard::SetURL(const std::string& url)
{
    if (!ListsType(kURLType))
        return false;
    url_ = url;
    ++changes_;
    return true;
}

} // namespace Native
