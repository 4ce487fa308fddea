// The text operations of CString: positions and parts, editing, searching,
// case and trimming, accelerators, and path segments.
#include <cstring>
#include <memory>

#include "framework/foundation/CStrPos.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/UTF8.h"
#include "platform/system/Unicode.h"

namespace Kalvex {

namespace {
constexpr unsigned int kAmpersand = '&';

// The start of the character holding `byte` (positions left by edits may point
// into a sequence).
std::uint32_t SnapToLead(const CString& s, std::uint32_t byte)
{
    std::uint32_t bytes = s.Bytes();
    // An empty string returns 0 here, before its null byte pointer is read.
    if (byte >= bytes)
        return bytes;
    const unsigned char* p = s.GetBytes();
    // A table value of 0 marks a byte that starts no character, so the walk goes back to one that
    // does: in "é" (C3 A9) byte 1 gives 0.
    while (byte > 0 && gUTF8Bytes[p[byte]] == 0)
        --byte;
    return byte;
}

// A run of text measured both ways, since ReplaceRange must adjust the byte count and the
// character count together.
struct Span {
    std::uint32_t offset;
    std::uint32_t bytes;
    std::uint32_t chars;
};

// count characters from a position, never past the end.
Span SpanOf(const CString& s, const CStrPos& position, unsigned int count)
{
    Span span{SnapToLead(s, position.ByteOffset()), 0, 0};
    std::uint32_t total = s.Bytes();
    const unsigned char* p = s.GetBytes();
    std::uint32_t at = span.offset;
    while (span.chars < count && at < total) {
        unsigned int n = gUTF8Bytes[p[at]];
        // A byte that starts no character counts as one of its own, so the walk always moves on.
        // The clamp below handles a sequence cut off by the end. Asking for 5 characters from the
        // start of "aé" gives 3 bytes and 2 characters.
        if (n == 0)
            n = 1;
        at = n > total - at ? total : at + n;
        ++span.chars;
    }
    span.bytes = at - span.offset;
    return span;
}

bool IsSeparator(unsigned int c)
{
    return c == '/' || c == ':';
}

unsigned char FoldASCII(unsigned char b, bool caseSensitive)
{
    // Bytes from 0x80 up pass unchanged, so parts of multi-byte characters are not folded.
    return (!caseSensitive && b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b;
}

// Whether `text` (m bytes) matches at p; a NUL common to both ends it as a match.
bool BytesMatch(const unsigned char* p, const unsigned char* text, std::uint32_t m, bool caseSensitive)
{
    for (std::uint32_t i = 0; i < m; ++i) {
        unsigned char a = FoldASCII(p[i], caseSensitive);
        unsigned char b = FoldASCII(text[i], caseSensitive);
        if (a != b)
            return false;
        if (a == 0)
            return true;
    }
    return true;
}
} // namespace

// ---- positions and parts

CStrPos CString::First() const
{
    return CStrPos(this, 0, 0);
}
CStrPos CString::End() const
{
    return CStrPos(this, Bytes(), Count());
}
CStrPos CString::Last() const
{
    CStrPos last = End();
    last.Decrement();
    return last;
}

CString CString::GetString(const CStrPos& from, unsigned int count) const
{
    return CString(*this, from, count);
}
CString CString::GetString(const CStrPos& from, const CStrPos& to) const
{
    return CString(*this, from, to);
}
CString CString::GetStringBefore(const CStrPos& position) const
{
    return CString(*this, First(), position);
}
CString CString::GetStringAfter(const CStrPos& position) const
{
    return CString(*this, position, End());
}

// ---- editing

CString& CString::Insert(const CStrPos& position, unsigned int codePoint, unsigned int count)
{
    if (count == 0)
        return *this;
    CString repeated(codePoint, count);
    return Insert(position, repeated);
}

CString& CString::Insert(const CStrPos& position, const CString& text)
{
    if (text.IsEmpty())
        return *this;
    // The offset is snapped so that the new text cannot land inside a character; the two zeros
    // mean that nothing is taken out.
    ReplaceRange(SnapToLead(*this, position.ByteOffset()), 0, 0, text.GetBytes(), text.Bytes(), text.Count());
    return *this;
}

CString& CString::Prepend(unsigned int codePoint, unsigned int count)
{
    return Insert(First(), codePoint, count);
}
CString& CString::Prepend(const CString& text)
{
    return Insert(First(), text);
}

CString& CString::Remove(const CStrPos& position, unsigned int count)
{
    if (count == 0)
        return *this;
    // What goes is what SpanOf found, not what was asked for, so a count running past the end
    // takes the rest and the character count stays right.
    Span span = SpanOf(*this, position, count);
    if (span.bytes)
        ReplaceRange(span.offset, span.bytes, span.chars, nullptr, 0, 0);
    return *this;
}

CString& CString::TruncateToLength(unsigned int count)
{
    // The test also keeps the subtraction from wrapping below zero.
    if (count < Count())
        Remove(CStrPos(*this, count), Count() - count);
    return *this;
}

CString CString::Extract(const CStrPos& position, unsigned int count)
{
    // Copied before the removal, after which these characters are gone from this string.
    CString part = GetString(position, count);
    Remove(position, count);
    return part;
}

unsigned int CString::ExtractChar(const CStrPos& position)
{
    // Snapped first, so that the character read and the character removed are the same.
    CStrPos at(this, SnapToLead(*this, position.ByteOffset()), position.Index());
    unsigned int c = at.Character();
    Remove(at, 1);
    return c;
}

CString& CString::Replace(const CStrPos& position, unsigned int count, unsigned int codePoint, unsigned int copies)
{
    // Zero copies leave this empty, which turns the replacement into a plain removal.
    CString repeated;
    if (copies)
        repeated.Assign(codePoint, copies);
    return Replace(position, count, repeated);
}

CString& CString::Replace(const CStrPos& position, unsigned int count, const CString& text)
{
    Span span = SpanOf(*this, position, count);
    if (span.bytes == 0 && text.IsEmpty())
        return *this;
    ReplaceRange(span.offset, span.bytes, span.chars, text.GetBytes(), text.Bytes(), text.Count());
    return *this;
}

CString& CString::ReplaceCharacters(const unsigned int* from, const unsigned int* to, unsigned int pairs)
{
    if (pairs == 0 || IsEmpty())
        return *this;
    // The result is built apart from the source, so a replacement is not itself looked up again.
    // The first matching pair decides, and a target of 0 drops the character.
    CString result;
    CStrPos at = First();
    while (at.NotEnd()) {
        unsigned int c = at.CharInc();
        unsigned int out = c;
        bool keep = true;
        for (unsigned int i = 0; i < pairs; ++i) {
            if (from[i] == c) {
                out = to[i];
                keep = out != 0;
                break;
            }
        }
        if (keep)
            result.Append(out, 1);
    }
    *this = std::move(result);
    return *this;
}

CString& CString::RemoveBadFileNameCharacters()
{
    // The colon is replaced, not dropped: "a:b" becomes "a-b" and the character count stays the
    // same.
    static const unsigned int from[] = {':'};
    static const unsigned int to[] = {'-'};
    return ReplaceCharacters(from, to, 1);
}

CString& CString::AddLineFeeds()
{
    CStrPos at = First();
    while (at.SearchForward(0x0Du)) {
        // The line feed belongs after the carriage return, and without this step the search would
        // find the same one again. Insertion does not move the position, so the second step passes
        // the new line feed.
        at.Increment();
        Insert(at, 0x0Au, 1);
        at.Increment();
    }
    return *this;
}

// ---- searching and counting

bool CString::StartsWith(const CString& text, bool caseSensitive) const
{
    // An empty text is no match, here and in the other start, end and contains tests.
    if (text.IsEmpty() || text.Count() > Count())
        return false;
    return GetString(First(), text.Count()).Compare(text, caseSensitive, true, false) == 0;
}

bool CString::EndsWith(const CString& text, bool caseSensitive) const
{
    if (text.IsEmpty() || text.Count() > Count())
        return false;
    // Placed by character index, because a match that ignores case may differ in its byte count.
    CStrPos from(*this, Count() - text.Count());
    return GetStringAfter(from).Compare(text, caseSensitive, true, false) == 0;
}

bool CString::Contains(const CString& text, bool caseSensitive) const
{
    if (text.IsEmpty() || text.Count() > Count())
        return false;
    CStrPos from = First();
    // A window of the text's length is compared at each start: 5 characters against 3 give starts
    // 0, 1 and 2.
    for (unsigned int start = 0; start + text.Count() <= Count(); ++start) {
        if (GetString(from, text.Count()).Compare(text, caseSensitive, true, false) == 0)
            return true;
        from.Increment();
    }
    return false;
}

bool CString::StartsWithASCII(const char* text, bool caseSensitive) const
{
    if (!text || !*text)
        return false;
    std::uint32_t m = static_cast<std::uint32_t>(std::strlen(text));
    if (m > Bytes())
        return false;
    return BytesMatch(GetBytes(), reinterpret_cast<const unsigned char*>(text), m, caseSensitive);
}

bool CString::StartsWithASCII(const CString& text, bool caseSensitive) const
{
    if (text.IsEmpty() || text.Bytes() > Bytes())
        return false;
    return BytesMatch(GetBytes(), text.GetBytes(), text.Bytes(), caseSensitive);
}

bool CString::EndsWithASCII(const char* text, bool caseSensitive) const
{
    if (!text || !*text)
        return false;
    std::uint32_t m = static_cast<std::uint32_t>(std::strlen(text));
    if (m > Bytes())
        return false;
    // Compares the last m bytes; the size test above keeps the subtraction from wrapping.
    return BytesMatch(GetBytes() + (Bytes() - m), reinterpret_cast<const unsigned char*>(text), m, caseSensitive);
}

bool CString::ContainsASCII(const char* text, bool caseSensitive) const
{
    if (!text || !*text)
        return false;
    std::uint32_t m = static_cast<std::uint32_t>(std::strlen(text));
    if (m > Bytes())
        return false;
    for (std::uint32_t i = 0; i + m <= Bytes(); ++i) {
        if (BytesMatch(GetBytes() + i, reinterpret_cast<const unsigned char*>(text), m, caseSensitive))
            return true;
    }
    return false;
}

bool CString::FindAndReplaceNext(CStrPos& position, const CString& find, const CString& with)
{
    CStrPos at(this, position.ByteOffset(), position.Index());
    if (!at.SearchForward(find)) {
        position = at;
        return false;
    }
    Replace(at, find.Count(), with);
    // The caller resumes behind the inserted text, so a replacement that contains the sought text
    // is not found again: "a" to "aa" turns "aba" into "aabaa" with two replacements, and the loop
    // in FindAndReplaceAll ends.
    position = CStrPos(this, at.ByteOffset() + with.Bytes(), at.Index() + with.Count());
    return true;
}

unsigned int CString::FindAndReplaceAll(const CString& find, const CString& with)
{
    if (find.IsEmpty())
        return 0;
    unsigned int replaced = 0;
    CStrPos at = First();
    while (FindAndReplaceNext(at, find, with))
        ++replaced;
    return replaced;
}

CString CString::FindAndReplaceAllString(const CString& find, const CString& with) const
{
    // The copy shares the storage until its first replacement, so this string keeps its text.
    CString copy(*this);
    copy.FindAndReplaceAll(find, with);
    return copy;
}

unsigned int CString::CountAll(unsigned int codePoint) const
{
    return CountNext(First(), codePoint);
}
unsigned int CString::CountAll(const CString& text) const
{
    return CountNext(First(), text);
}

unsigned int CString::CountNext(const CStrPos& position, unsigned int codePoint) const
{
    unsigned int n = 0;
    CStrPos at(this, SnapToLead(*this, position.ByteOffset()), position.Index());
    while (at.SearchForward(codePoint)) {
        ++n;
        at.Increment();
    }
    return n;
}

unsigned int CString::CountNext(const CStrPos& position, const CString& text) const
{
    unsigned int n = 0;
    CStrPos at(this, SnapToLead(*this, position.ByteOffset()), position.Index());
    while (at.SearchForward(text)) {
        ++n;
        // One character forward rather than past the match, so overlapping matches count: "aa" in
        // "aaa" gives 2, where FindAndReplaceAll replaces 1.
        at.Increment();
    }
    return n;
}

unsigned int CString::CountPrev(const CStrPos& position, unsigned int codePoint) const
{
    unsigned int n = 0;
    CStrPos at(this, SnapToLead(*this, position.ByteOffset()), position.Index());
    // Unlike the forward counts there is no step between searches: the loop relies on each
    // backward search moving to an earlier match.
    while (at.SearchBackward(codePoint))
        ++n;
    return n;
}

unsigned int CString::CountPrev(const CStrPos& position, const CString& text) const
{
    unsigned int n = 0;
    CStrPos at(this, SnapToLead(*this, position.ByteOffset()), position.Index());
    while (at.SearchBackward(text))
        ++n;
    return n;
}

// ---- case and trimming

CString& CString::SetUppercaseASCII()
{
    if (IsEmpty())
        return *this;
    // PrepareWrite makes the storage private first, so strings that shared it keep their text. The
    // mapping is byte for byte, so the character count stays valid without a recount.
    unsigned char* p = PrepareWrite(Bytes());
    for (std::uint32_t i = 0; i < Bytes(); ++i) {
        if (p[i] >= 'a' && p[i] <= 'z')
            p[i] = static_cast<unsigned char>(p[i] - 32);
    }
    return *this;
}

CString& CString::SetLowercaseASCII()
{
    if (IsEmpty())
        return *this;
    unsigned char* p = PrepareWrite(Bytes());
    for (std::uint32_t i = 0; i < Bytes(); ++i) {
        if (p[i] >= 'A' && p[i] <= 'Z')
            p[i] = static_cast<unsigned char>(p[i] + 32);
    }
    return *this;
}

CString& CString::SetUppercase()
{
    if (IsEmpty())
        return *this;
    // Mapping beyond ASCII can change the byte length, so the text is mapped outside the storage
    // and taken in anew, which recounts its characters.
    std::string upper = Native::UppercaseUTF8(GetUTF8String());
    return AssignUTF8(reinterpret_cast<const unsigned char*>(upper.data()), static_cast<unsigned int>(upper.size()));
}

CString& CString::SetLowercase()
{
    if (IsEmpty())
        return *this;
    std::string lower = Native::LowercaseUTF8(GetUTF8String());
    return AssignUTF8(reinterpret_cast<const unsigned char*>(lower.data()), static_cast<unsigned int>(lower.size()));
}

bool CString::IsAllWhiteSpace() const
{
    // The blank 0x20 is the one byte accepted, so a tab gives false, while an empty string gives
    // true.
    for (std::uint32_t i = 0; i < Bytes(); ++i) {
        if (GetBytes()[i] != 0x20)
            return false;
    }
    return true;
}

namespace {
// Trims single-byte characters the test accepts from the chosen ends.
template <typename Test>
void TrimBytes(CString& s, bool leading, bool trailing, Test test)
{
    const unsigned char* p = s.GetBytes();
    std::uint32_t begin = 0;
    std::uint32_t end = s.Bytes();
    if (leading) {
        while (begin < end && test(p[begin]))
            ++begin;
    }
    if (trailing) {
        while (end > begin && test(p[end - 1]))
            --end;
    }
    if (begin == 0 && end == s.Bytes())
        return;
    if (begin == end) {
        s.Clear();
        return;
    }
    // Turns the byte limits into character positions. Two blanks, "é" and a blank are 5 bytes and
    // 4 characters: begin is 2, end is 4, and the end position is 4 - (5 - 4) = 3. A test that
    // accepted bytes from 0x80 up would break this.
    CStrPos endPos(s, s.Count() - (s.Bytes() - end)); // trimmed bytes are one character each
    CString kept = s.GetString(CStrPos(s, begin), endPos);
    s = kept;
}
} // namespace

CString& CString::TrimWhitespace(bool leading, bool trailing)
{
    // Takes control codes, tabs, line breaks and NUL as well as the blank; TrimBlanks takes the
    // blank alone.
    TrimBytes(*this, leading, trailing, [](unsigned char b) { return b < 0x21; });
    return *this;
}

CString& CString::TrimBlanks(bool leading, bool trailing)
{
    TrimBytes(*this, leading, trailing, [](unsigned char b) { return b == 0x20; });
    return *this;
}

CString& CString::TrimEllipsis()
{
    if (IsEmpty())
        return *this;
    // At most one ellipsis goes, either the single character U+2026 or three dots: "Wait...."
    // leaves "Wait.".
    CStrPos last = Last();
    if (last.Character() == 0x2026)
        return Remove(last, 1);
    if (Count() >= 3 && EndsWithASCII("...", true))
        Remove(CStrPos(*this, Count() - 3), 3);
    return *this;
}

CString& CString::RemoveTrailingNulls()
{
    // A NUL is one byte and one character, so the same n serves as the byte count of this walk and
    // the character count of the removal.
    std::uint32_t n = 0;
    while (n < Bytes() && GetBytes()[Bytes() - 1 - n] == 0)
        ++n;
    if (n)
        Remove(CStrPos(*this, Count() - n), n);
    return *this;
}

// ---- accelerators

CString& CString::RemoveAccelerator()
{
    CStrPos at = First();
    while (at.SearchForward(kAmpersand)) {
        // A lone "&" at the very end marks nothing and is kept.
        if (at.IsLast())
            return *this;
        // The position now stands on the character that followed. If that is another "&", the pair
        // has become one, as in "A&&B" to "A&B", and the step past it keeps it from being taken as
        // a mark.
        Remove(at, 1);
        if (at.Character() == kAmpersand) {
            at.Increment();
            continue;
        }
        // The accelerator is now at `at`; a group "(", accelerator, ")" goes with it.
        if (at.NotBegin() && at.Index() + 1 < Count()) {
            // "Save (&S)" is by now "Save (S)" with the S at index 6, so the brackets are at 5 and
            // 7. Three characters from 5 go, which leaves "Save " with its blank.
            CStrPos before(at, -1);
            CStrPos after(at, 1);
            if (before.Character() == '(' && after.Character() == ')')
                Remove(before, 3);
        }
        return *this;
    }
    return *this;
}

CString& CString::HideAccelerator()
{
    CStrPos at = First();
    while (at.SearchForward(kAmpersand)) {
        // "R&D" becomes "R&&D", which RemoveAccelerator turns back into "R&D". Both steps below
        // are needed: after just one, the search would find the second "&" and double it without
        // end.
        Insert(at, kAmpersand, 1);
        at.Increment();
        at.Increment();
    }
    return *this;
}

unsigned int CString::ExtractAccelerator() const
{
    CStrPos at = First();
    while (at.SearchForward(kAmpersand)) {
        if (at.IsLast())
            return 0;
        // IncChar steps before it reads, so the position is on the character after the "&"; for a
        // pair, the step below passes its second half. "A&&B&C" gives C.
        unsigned int next = at.IncChar();
        if (next != kAmpersand)
            return next;
        at.Increment();
    }
    return 0;
}

// ---- paths and segments

void CString::GetSegments(std::vector<CString>& segments, unsigned int separator) const
{
    if (IsEmpty())
        return;
    // Segments are added behind those the vector already holds. Neighbouring separators give an
    // empty segment, a closing one does not: "a::b:" gives "a", "" and "b".
    CStrPos start = First();
    CStrPos at = First();
    while (at.SearchForward(separator)) {
        segments.push_back(GetString(start, at));
        at.Increment();
        start = at;
    }
    if (start.NotEnd())
        segments.push_back(GetStringAfter(start));
}

CString& CString::SetFromSegments(const std::vector<CString>& segments, unsigned int separator)
{
    // Separators stand between segments alone: three segments take two, and no segments give an
    // empty string.
    CString joined;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i)
            joined.Append(separator, 1);
        joined.Append(segments[i]);
    }
    *this = std::move(joined);
    return *this;
}

void CString::SegmentsToPath(const CString& server, const CString& share, const CString& drive,
                             const std::vector<CString>& folders, const CString& leaf, CString& result)
{
    std::vector<CString> pieces;
    // A share takes precedence over a drive. Of the drive just the first character is used, so "C"
    // gives "C:".
    if (share.IsEmpty() && drive.NotEmpty()) {
        CString first(drive.First().Character());
        first.Append(':', 1);
        pieces.push_back(first);
    }
    if (share.NotEmpty()) {
        // Empty pieces become leading separators when joined: two before a server give
        // \\server\share, one before a share without a server gives \share.
        pieces.emplace_back();
        if (server.NotEmpty()) {
            pieces.emplace_back();
            pieces.push_back(server);
        }
        pieces.push_back(share);
    }
    for (const CString& folder : folders)
        pieces.push_back(folder);
    // Added even when empty, so after other pieces an empty leaf makes the path end in a
    // separator.
    pieces.push_back(leaf);
    result.SetFromSegments(pieces, 0x5C);
}

void CString::PathToSegments(CString&, CString&, CString&, std::vector<CString>&, CString&) const {}

unsigned int CString::GetProperPathSplitter() const
{
    // A "/" anywhere in the text decides for "/". In UTF-8 a byte of this value is never part of a
    // longer character, so searching the bytes is enough. The first test keeps an empty string's
    // null pointer from being read.
    if (NotEmpty() && (GetBytes()[0] == '/' || std::memchr(GetBytes(), '/', Bytes())))
        return '/';
    return ':';
}

bool CString::CanSplitPath() const
{
    return Count() > 1;
}

CString& CString::RemoveTrailingSeparator()
{
    // Two characters at least, so a lone "/" or ":" survives.
    if (Count() >= 2 && IsSeparator(GetBytes()[Bytes() - 1]))
        Remove(Last(), 1);
    return *this;
}

CString& CString::EnsureTrailingSeparator()
{
    // An empty string stays empty; RemoveFileOrPathSegment relies on this to notice that nothing
    // stood before the separator.
    if (IsEmpty() || IsSeparator(GetBytes()[Bytes() - 1]))
        return *this;
    return Append(GetProperPathSplitter(), 1);
}

void CString::PathGetLastSegment(CString& result) const
{
    // Chosen before the closing separator is taken off, as that may be the sole "/". For "a:b/"
    // this gives "/" and the result "a:b"; chosen later it would be ":" and the result "b".
    unsigned int separator = GetProperPathSplitter();
    CString copy(*this);
    copy.RemoveTrailingSeparator();
    CStrPos at = copy.End();
    if (at.SearchBackward(separator)) {
        at.Increment();
        // Fails for "/" alone, where nothing follows the separator; the result is then the whole
        // copy.
        if (at.NotEnd()) {
            result = copy.GetStringAfter(at);
            return;
        }
    }
    result = copy;
}

CString& CString::RemoveFileOrPathSegment()
{
    if (Count() < 2)
        return *this;
    // Otherwise the search below would stop at the closing separator: "/a/b/" becomes "/a/b" here
    // and "/a/" in the end.
    RemoveTrailingSeparator();
    CStrPos at = End();
    if (!at.SearchBackward(GetProperPathSplitter()))
        return *this;
    CString before = GetStringBefore(at);
    before.EnsureTrailingSeparator();
    // For "/a" nothing is left before the separator, so the root is put back.
    if (before.IsEmpty())
        before = "/";
    *this = std::move(before);
    return *this;
}

void CString::FileNameExtension(CString& base, CString& extension, bool lastSegmentOnly) const
{
    // A string of its own, so base or extension may be the very string being split.
    CString name;
    if (lastSegmentOnly) {
        PathGetLastSegment(name);
    } else {
        name = *this;
    }
    CStrPos at = name.End();
    // The last dot decides: "a.tar.gz" gives "a.tar" and "gz". Without lastSegmentOnly that dot
    // may lie in a folder name: "/a.b/c" gives "/a" and "b/c".
    if (at.SearchBackward('.')) {
        base = name.GetStringBefore(at);
        at.Increment();
        extension = name.GetStringAfter(at);
    } else {
        base = name;
        extension.Clear();
    }
}

void CString::GetExtension(CString& extension) const
{
    // Needed for the call and then dropped. The last segment alone is examined, so "/a.b/c" has no
    // extension here.
    CString base;
    FileNameExtension(base, extension, true);
}

} // namespace Kalvex
