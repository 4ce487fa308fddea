#pragma once
// What the text field decides without its native views: its flag bits and the
// layout options they come from, which keys it passes on to the window, keeps or
// leaves to the native editor, how its enclosure follows its text when it grows, and
// its default sizes. The field pane calls these with its own state.
#include <functional>

#include "framework/foundation/CRect.h"

namespace Kalvex {

class CKeyboardMessage;

// The layout's edit options.
constexpr unsigned int kEdit_NoOptions = 0, kEdit_MultiLine = 1, kEdit_AutoGrow = 2, kEdit_NoFrame = 4,
                       kEdit_ReadOnly = 8, kEdit_Password = 16, kEdit_CanScroll = 32, kEdit_ReturnIsEnter = 64,
                       kEdit_IgnoreFKeys = 128, kEdit_NoRangeAlert = 256;

// The field's internal flag bits.
namespace EditBits {
enum : unsigned int {
    kEditing = 0x1,
    kMultiLine = 0x2,
    kAutoGrow = 0x4,
    kFramed = 0x8,
    kReadOnly = 0x10,
    kPassword = 0x20,
    kCanScroll = 0x40,
    kReturnIsEnter = 0x80,
    kIgnoreFKeys = 0x100,
    kIgnoreTab = 0x200,
    kIgnoreEnter = 0x400,
    kIgnoreReturn = 0x800,
    kIgnoreEscape = 0x1000,
    kIgnoreXArrows = 0x2000,
    kIgnoreYArrows = 0x4000,
    kIgnoreInvalid = 0x8000,
    kNoChangeReports = 0x10000,
    kEntering = 0x20000,
    kGrowing = 0x40000,
    kNoRangeAlert = 0x80000,
};
} // namespace EditBits

// The bits a field starts with: its options translated, Tab and Escape passed on.
unsigned int EditBitsFromOptions(unsigned int options);

// What the key rules may ask of the field.
struct EditKeyActions {
    std::function<void()> cut, copy, paste, selectAll;
    std::function<bool()> canPaste;
    std::function<bool()> entered; // false: refused, editing goes on
    std::function<bool()> sendEnteredCommand; // true: someone handled the command
    // A field's own filters in place of the rules below, when set.
    std::function<bool(const CKeyboardMessage&)> isPassKey;
    std::function<bool(const CKeyboardMessage&, bool&)> preprocessKey;
};

// A key the field must not see, by its kind (key-down or character).
bool EditIsPassKey(const CKeyboardMessage& m, unsigned int bits, bool validKey);
// Edit commands and Enter; passOn is set when the key must travel on.
bool EditPreprocessKey(const CKeyboardMessage& m, unsigned int bits, const EditKeyActions& actions, bool& passOn);

enum class EditKeyOutcome {
    kNative, // the native editor performs or inserts it
    kHandled, // swallowed
    kPassOn, // to the pane's keyboard handling, then its supervisors
    kCharacter, // a key-down to be looked at as its character
    kBeep, // rejected or no room: beep, swallowed
};
// A raw key-down or key-up of an editing field.
EditKeyOutcome EditRawKeyRule(const CKeyboardMessage& m, unsigned int bits, bool validKey,
                              const EditKeyActions& actions);
// A key's character (a kMsg_KeyChar message) of an editing field.
EditKeyOutcome EditCharacterRule(const CKeyboardMessage& m, unsigned int bits, bool validKey, bool canFitMore,
                                 const EditKeyActions& actions);

// Room for one more character: no limit (0 or less), or the length without the
// selection below the limit.
bool EditCanFitMoreCharacters(int maxCharacters, int length, int selectionLength);

// Anchors of growth, numbered row by row from the top left.
constexpr int kGrowTopLeft = 0, kGrowTopMiddle = 1, kGrowTopRight = 2, kGrowMiddleLeft = 3, kGrowCenter = 4,
              kGrowMiddleRight = 5, kGrowBottomLeft = 6, kGrowBottomMiddle = 7, kGrowBottomRight = 8;

// The enclosure r given the wanted width (horizontal) or height, kept at the
// anchor and inside the parent's view rectangle.
CRectL EditGrowWidth(CRectL r, int wanted, int anchor, const CRectL& parent);
CRectL EditGrowHeight(CRectL r, int wanted, int anchor, const CRectL& parent);
// The wanted width for a text width: clamped into the grow widths, plus the white
// space (and a scroll bar for a scrolling multi-line field); an empty text counts
// the minimum width.
int EditWantedWidth(bool empty, double textWidth, int minWidth, int maxWidth, const CRectL& whiteSpace,
                    int scrollBarExtra);
// The wanted height for a line count clamped into the grow lines.
int EditWantedHeight(int lines, int lineHeight, int minLines, int maxLines, const CRectL& whiteSpace);

// Default sizes.
CRectL EditDefaultWhiteSpace(); // (1, 1, 1, 2)
CRectL EditDefaultFrameSize(); // (2, 2, 2, 2)
int EditDefaultWidth(bool framed);
int EditDefaultHeight(int ascent, int descent, int leading, int lines, bool framed);
// From the layout's widths: "text_width", "text_digits" times the width of "0",
// "text_characters" times the widest character.
int EditCalcDefaultWidth(int textWidth, int digits, int characters, int zeroWidth, int widestCharWidth,
                         const CRectL& frame, const CRectL& whiteSpace);
int EditCalcDefaultHeight(int textLines, int ascent, int descent, int leading, const CRectL& frame,
                          const CRectL& whiteSpace);

} // namespace Kalvex
