/*
 * Pure decisions for an editable text field, computed from arguments and callbacks with nothing
 * remembered between calls. A raw key goes through EditRawKeyRule, and a kCharacter answer asks
 * for a second look by EditCharacterRule; both try the pass-on test first, then the edit commands,
 * then their own remaining cases. The sizing half turns text measurements into a wanted width or
 * height, moves the enclosure's edges around its anchor and finally pushes the result back inside
 * the parent. Wanted and default sizes are summed in 64 bits and then pinned, so large layout
 * values cannot wrap.
 */
#include "framework/controls/native/EditStringRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/KalvexMath.h"

namespace Kalvex {
namespace {

constexpr unsigned int kKeyC = 8; // the C key's virtual code: Control-C is not Enter
// The framework's key numbers of the letters (a is 10, in alphabet order).
constexpr unsigned int kLetterA = 10, kLetterC = 12, kLetterV = 31, kLetterX = 33;
constexpr unsigned int kSpaceBar = 49;

// Bands and line heights of layout values, summed in 64 bits.
std::int64_t Across(const CRectL& band)
{
    return std::int64_t(band.left) + band.right;
}

std::int64_t Down(const CRectL& band)
{
    return std::int64_t(band.top) + band.bottom;
}

std::int64_t LineHeight(int ascent, int descent, int leading)
{
    return std::int64_t(ascent) + descent + leading;
}

bool Has(unsigned int bits, unsigned int bit)
{
    return (bits & bit) != 0;
}

// Enter and Control-C both produce character 3, so the key code has to tell them apart; without it
// kIgnoreEnter would also catch Control-C.
bool IsEnterChar(const CKeyboardKey& k)
{
    return k.GetChar() == 3 && k.GetKeyCode() != kKeyC;
}

// Shifts r along the growing axis first and cuts it only where it is larger than l. With l from 0
// to 100, an r of 80 to 130 moves to 50 to 100, while 10 to 160 becomes -50 to 100, then 0 to 150,
// and the clamp leaves 0 to 100.
CRectL KeepInside(CRectL r, const CRectL& l, bool horizontal)
{
    if (horizontal) {
        // The left edge moves first because the shift is computed from the old right edge.
        if (r.right > l.right)
            r.left -= r.right - l.right, r.right = l.right;
        if (r.left < l.left)
            r.right += l.left - r.left, r.left = l.left;
    } else {
        if (r.bottom > l.bottom)
            r.top -= r.bottom - l.bottom, r.bottom = l.bottom;
        if (r.top < l.top)
            r.bottom += l.top - r.top, r.top = l.top;
    }
    // Both axes are clamped, so the one that did not grow is cut without being shifted. The inner
    // max keeps the limits in order for an inverted l, which std::clamp requires.
    r.left = std::clamp(r.left, l.left, std::max(l.left, l.right));
    r.right = std::clamp(r.right, l.left, std::max(l.left, l.right));
    r.top = std::clamp(r.top, l.top, std::max(l.top, l.bottom));
    r.bottom = std::clamp(r.bottom, l.top, std::max(l.top, l.bottom));
    return r;
}

} // namespace

// Option and flag values differ, so each option needs its own test: kEdit_MultiLine is 1 but
// kMultiLine is 0x2. No options at all give 0x1208, which is Tab, Escape and the frame.
unsigned int EditBitsFromOptions(unsigned int options)
{
    unsigned int bits = EditBits::kIgnoreTab | EditBits::kIgnoreEscape;
    if (options & kEdit_MultiLine)
        bits |= EditBits::kMultiLine;
    if (options & kEdit_AutoGrow)
        bits |= EditBits::kAutoGrow;
    if (!(options & kEdit_NoFrame))
        bits |= EditBits::kFramed;
    if (options & kEdit_ReadOnly)
        bits |= EditBits::kReadOnly;
    if (options & kEdit_Password)
        bits |= EditBits::kPassword;
    if (options & kEdit_CanScroll)
        bits |= EditBits::kCanScroll;
    if (options & kEdit_ReturnIsEnter)
        bits |= EditBits::kReturnIsEnter;
    if (options & kEdit_IgnoreFKeys)
        bits |= EditBits::kIgnoreFKeys;
    if (options & kEdit_NoRangeAlert)
        bits |= EditBits::kNoRangeAlert;
    return bits;
}

// Function keys are tested on key-down alone, and Tab, Enter, Return, cancel and invalid keys on
// the character alone, while arrows are tested in both. Any other message, such as a key-up,
// answers false.
bool EditIsPassKey(const CKeyboardMessage& m, unsigned int bits, bool validKey)
{
    const CKeyboardKey& k = m.GetKey();
    if (m.ID() == kMsg_KeyDown) {
        return (k.IsHorizontalArrowKey() && Has(bits, EditBits::kIgnoreXArrows))
            || (k.IsVerticalArrowKey() && Has(bits, EditBits::kIgnoreYArrows))
            || (k.IsFunctionKey() && Has(bits, EditBits::kIgnoreFKeys));
    }
    if (m.ID() == kMsg_KeyChar) {
        return (k.GetChar() == 9 && Has(bits, EditBits::kIgnoreTab))
            || (IsEnterChar(k) && Has(bits, EditBits::kIgnoreEnter))
            || (k.GetChar() == 13 && Has(bits, EditBits::kIgnoreReturn))
            || (k.IsCancelChar(m.GetModifiers()) && Has(bits, EditBits::kIgnoreEscape))
            || (k.IsHorizontalArrowKey() && Has(bits, EditBits::kIgnoreXArrows))
            || (k.IsVerticalArrowKey() && Has(bits, EditBits::kIgnoreYArrows))
            || (!validKey && Has(bits, EditBits::kIgnoreInvalid));
    }
    return false;
}

// Returns true when the key is used up here. passOn is written only on the Enter and Return path,
// so the caller must start it at false.
bool EditPreprocessKey(const CKeyboardMessage& m, unsigned int bits, const EditKeyActions& a, bool& passOn)
{
    // Calling an empty std::function throws; with this guard a field may leave an action unset and
    // the key still counts as handled.
    const auto call = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    const bool canPaste = a.canPaste && a.canPaste();
    const CKeyboardMod command(CKeyboardMod::kCommand);
    if (m.MatchesKeyCommand(kLetterX, command, true))
        return call(a.cut), true;
    if (m.MatchesKeyCommand(kLetterC, command, true))
        return call(a.copy), true;
    // The shortcut is consumed even when nothing can be pasted.
    if (m.MatchesKeyCommand(kLetterV, command, true)) {
        if (canPaste)
            call(a.paste);
        return true;
    }
    if (m.MatchesKeyCommand(kLetterA, command, true))
        return call(a.selectAll), true;
    const CKeyboardKey& k = m.GetKey();
    if (m.ID() == kMsg_KeyDown) {
        if (Has(bits, EditBits::kIgnoreFKeys))
            return false;
        switch (k.GetKeyCode()) {
        case 120:
            return call(a.cut), true;
        case 99:
            return call(a.copy), true;
        case 118:
            if (canPaste)
                call(a.paste);
            return true;
        default:
            return false;
        }
    }
    if (m.ID() == kMsg_KeyChar) {
        if (k.GetChar() == 3 && k.GetKeyCode() == kKeyC)
            return false;
        // A multi-line field leaves Return to the native editor unless kReturnIsEnter is set;
        // character 3 still enters.
        if (k.GetChar() == 13 && Has(bits, EditBits::kMultiLine) && !Has(bits, EditBits::kReturnIsEnter))
            return false;
        if (k.GetChar() == 3 || k.GetChar() == 13) {
            // An unset callback counts as accepted. A refusal consumes the key before any command
            // is sent.
            if (a.entered && !a.entered())
                return true;
            // An unset sendEnteredCommand counts as unhandled, so the key travels on.
            passOn = !(a.sendEnteredCommand && a.sendEnteredCommand());
            return true;
        }
    }
    return false;
}

// A key-down that no rule claims becomes kCharacter, which leaves the validity and room checks to
// EditCharacterRule; a key-up goes straight to the native editor.
EditKeyOutcome EditRawKeyRule(const CKeyboardMessage& m, unsigned int bits, bool validKey, const EditKeyActions& a)
{
    if (a.isPassKey ? a.isPassKey(m) : EditIsPassKey(m, bits, validKey))
        return EditKeyOutcome::kPassOn;
    bool passOn = false;
    const bool handled = a.preprocessKey ? a.preprocessKey(m, passOn) : EditPreprocessKey(m, bits, a, passOn);
    if (!handled && m.GetModifiers().Command() && m.GetKey().GetKeyCode() != kSpaceBar)
        return EditKeyOutcome::kPassOn;
    // Tested apart from handled, so a field's own preprocessKey can send a key on even while
    // returning false.
    if (passOn)
        return EditKeyOutcome::kPassOn;
    if (handled)
        return EditKeyOutcome::kHandled;
    return m.ID() == kMsg_KeyDown ? EditKeyOutcome::kCharacter : EditKeyOutcome::kNative;
}

// The order matters: an invalid key beeps even if it is a control character, and valid control
// characters skip the room test, so they reach the native editor in a full field.
EditKeyOutcome EditCharacterRule(const CKeyboardMessage& m, unsigned int bits, bool validKey, bool canFitMore,
                                 const EditKeyActions& a)
{
    if (a.isPassKey ? a.isPassKey(m) : EditIsPassKey(m, bits, validKey))
        return EditKeyOutcome::kPassOn;
    bool passOn = false;
    if (a.preprocessKey ? a.preprocessKey(m, passOn) : EditPreprocessKey(m, bits, a, passOn))
        return passOn ? EditKeyOutcome::kPassOn : EditKeyOutcome::kHandled;
    if (m.GetModifiers().Command())
        return EditKeyOutcome::kPassOn;
    if (!validKey)
        return EditKeyOutcome::kBeep;
    if (m.GetKey().IsControlChar())
        return EditKeyOutcome::kNative;
    return canFitMore ? EditKeyOutcome::kNative : EditKeyOutcome::kBeep;
}

// Typing replaces the selection: with a limit of 10, a text of 10 with 3 selected counts as 7 and
// has room.
bool EditCanFitMoreCharacters(int maxCharacters, int length, int selectionLength)
{
    if (maxCharacters <= 0)
        return true;
    return std::max(0, length - std::max(0, selectionLength)) < maxCharacters;
}

// Middle anchors keep the centre: 10 to 20 grown to a width of 30 gets a left of 10 - 15 + 5 = 0
// and a right of 30. The parent limit comes last, even for an unchanged width, and overrides the
// anchor.
CRectL EditGrowWidth(CRectL r, int wanted, int anchor, const CRectL& parent)
{
    const int width = r.right - r.left;
    if (width != wanted) {
        switch (anchor) {
        case kGrowTopMiddle:
        case kGrowCenter:
        case kGrowBottomMiddle:
            r.left = r.left - wanted / 2 + width / 2;
            r.right = r.left + wanted;
            break;
        case kGrowTopRight:
        case kGrowMiddleRight:
        case kGrowBottomRight:
            r.left = r.right - wanted;
            break;
        default:
            r.right = r.left + wanted;
            break;
        }
    }
    return KeepInside(r, parent, true);
}

// Bottom anchors hold the bottom edge and middle ones the centre; any other value, unknown ones
// included, grows downwards.
CRectL EditGrowHeight(CRectL r, int wanted, int anchor, const CRectL& parent)
{
    const int height = r.bottom - r.top;
    if (height != wanted) {
        switch (anchor) {
        case kGrowBottomLeft:
        case kGrowBottomMiddle:
        case kGrowBottomRight:
            r.top = r.bottom - wanted;
            break;
        case kGrowMiddleLeft:
        case kGrowCenter:
        case kGrowMiddleRight:
            r.top = r.top - wanted / 2 + height / 2;
            r.bottom = r.top + wanted;
            break;
        default:
            r.bottom = r.top + wanted;
            break;
        }
    }
    return KeepInside(r, parent, false);
}

// A text 40.2 wide becomes 41 and, with white space of 1 on each side, 43 before any scroll bar. A
// non-finite width counts as the minimum, and the cap at 1e9 keeps the conversion to int in range.
int EditWantedWidth(bool empty, double textWidth, int minWidth, int maxWidth, const CRectL& ws, int scrollBarExtra)
{
    minWidth = std::max(minWidth, 3);
    // Raising the maximum to the minimum keeps std::clamp's limits in order when they come in
    // reversed.
    maxWidth = std::max(maxWidth, minWidth);
    // Widths of text are whole points on the port; a fraction widens to the next.
    int w = empty || !std::isfinite(textWidth) ? minWidth : int(std::ceil(std::min(textWidth, 1e9)));
    w = std::clamp(w, minWidth, maxWidth);
    return PinCoordinate(Across(ws) + w + scrollBarExtra);
}

// With 7 lines, a maximum of 5, a line height of 14 and white space of 1 above and 2 below, the
// result is 5 * 14 + 3 = 73.
int EditWantedHeight(int lines, int lineHeight, int minLines, int maxLines, const CRectL& ws)
{
    minLines = std::max(minLines, 1);
    maxLines = std::max(maxLines, minLines);
    return PinCoordinate(std::int64_t(std::clamp(lines, minLines, maxLines)) * lineHeight + Down(ws));
}

// These are thicknesses of the four sides, not corners: Across gives 2 and Down gives 3.
CRectL EditDefaultWhiteSpace()
{
    return {1, 1, 1, 2};
}

CRectL EditDefaultFrameSize()
{
    return {2, 2, 2, 2};
}

int EditDefaultWidth(bool framed)
{
    return framed ? 6 : 2;
}

int EditDefaultHeight(int ascent, int descent, int leading, int lines, bool framed)
{
    return PinCoordinate(LineHeight(ascent, descent, leading) * lines + (framed ? 2 : 0) + 3);
}

// The widest request wins, and one zero is the least. A text width of 20 against 5 digits of 7
// gives 35; a frame of 2 and white space of 1 per side make it 35 + 4 + 2 + 2 = 43.
int EditCalcDefaultWidth(int textWidth, int digits, int characters, int zeroWidth, int widestCharWidth,
                         const CRectL& frame, const CRectL& ws)
{
    // Layout values: every product and sum in 64 bits, the width pinned to what a view holds.
    std::int64_t w = std::max(textWidth, zeroWidth);
    if (digits > 0)
        w = std::max(w, std::int64_t(zeroWidth) * digits);
    if (characters > 0)
        w = std::max(w, std::int64_t(characters) * widestCharWidth);
    return PinCoordinate(w + Across(frame) + Across(ws) + 2);
}

// A line count of zero or less still yields the height of one line.
int EditCalcDefaultHeight(int textLines, int ascent, int descent, int leading, const CRectL& frame, const CRectL& ws)
{
    return PinCoordinate(std::max<std::int64_t>(textLines, 1) * LineHeight(ascent, descent, leading) + Down(frame)
                         + Down(ws));
}

} // namespace Kalvex
