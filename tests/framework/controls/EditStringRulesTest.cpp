// The text field's rules without its native views: flags from the layout options,
// keys passed on, kept or left to the editor, Return and Enter entering and sending
// the command, growth about its anchor inside the parent, and the default sizes.
#include "framework/controls/native/EditStringRules.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CSystemTime.h"

namespace {

using namespace Kalvex;

// Code and character are given separately because some rules turn on the key and others on the
// character it makes.
CKeyboardMessage Msg(CObjID kind, unsigned int code, unsigned int ch, unsigned int mods = 0)
{
    return CKeyboardMessage(kind, CKeyboardKey(code, ch), CKeyboardMod(mods), CSystemTime(0));
}
// Raw key-downs, for arrows, function keys and Command letters. The character may stay 0 where
// only the key code matters.
CKeyboardMessage Down(unsigned int code, unsigned int ch = 0, unsigned int mods = 0)
{
    return Msg(kMsg_KeyDown, code, ch, mods);
}
// Character messages, for the rules on Return, Enter, Tab, Escape and typed text.
CKeyboardMessage Char(unsigned int code, unsigned int ch, unsigned int mods = 0)
{
    return Msg(kMsg_KeyChar, code, ch, mods);
}

// Records what the rules asked of the field.
struct Recorder {
    // Every action adds a word and a space, so one string comparison checks which actions ran, how
    // often and in what order.
    std::string log;
    // These are the answers the field would give. The lambdas read them when called, so a test may
    // change them between two calls.
    bool canPaste = true, accept = true, commandHandled = true;
    // The lambdas hold this recorder's address, so the recorder has to outlive the actions it
    // returns.
    EditKeyActions Actions()
    {
        EditKeyActions a;
        a.cut = [this] { log += "cut "; };
        a.copy = [this] { log += "copy "; };
        a.paste = [this] { log += "paste "; };
        a.selectAll = [this] { log += "all "; };
        a.canPaste = [this] { return canPaste; };
        // Returning false stands for a field that refuses its text. The 5 is logged even then,
        // because the question was asked.
        a.entered = [this] {
            log += "5 ";
            return accept;
        };
        a.sendEnteredCommand = [this] {
            log += "command ";
            return commandHandled;
        };
        return a;
    }
};

// The bits of a field made without options. The first test pins their value, and the others add or
// remove single bits from here.
const unsigned int kDefaultBits = EditBitsFromOptions(kEdit_NoOptions);

TEST(EditStringRules, OptionsBecomeBitsWithTabAndEscapePassedOn)
{
    EXPECT_EQ(kDefaultBits, EditBits::kIgnoreTab | EditBits::kIgnoreEscape | EditBits::kFramed);
    // The frame is on unless an option turns it off, so this option takes a bit away where others
    // add one.
    EXPECT_EQ(EditBitsFromOptions(kEdit_NoFrame), EditBits::kIgnoreTab | EditBits::kIgnoreEscape);
    // The default bits are masked out, so only what these four options add is compared.
    EXPECT_EQ(EditBitsFromOptions(kEdit_MultiLine | kEdit_Password | kEdit_NoRangeAlert | kEdit_IgnoreFKeys)
                  & ~kDefaultBits,
              EditBits::kMultiLine | EditBits::kPassword | EditBits::kNoRangeAlert | EditBits::kIgnoreFKeys);
}

TEST(EditStringRules, TabAndEscapePassOnByDefaultOtherKeysByTheirBits)
{
    // Rows come in pairs that differ in one thing. Tab passes with its bit and stays without it;
    // character 3 passes from key 76 but not as Control-C from key 8; an invalid character passes
    // where the same one, valid, stays. The last row shows that a key-up does not pass even where
    // its key-down would.
    struct Case {
        CKeyboardMessage m;
        unsigned int bits;
        bool valid;
        bool pass;
    } cases[] = {
        {Char(48, 9), kDefaultBits, true, true},
        {Char(48, 9), kDefaultBits & ~EditBits::kIgnoreTab, true, false},
        {Char(53, 27), kDefaultBits, true, true},
        {Char(71, 27), kDefaultBits, true, false}, // keypad Clear is no cancel key
        {Char(47, '.', CKeyboardMod::kCommand), kDefaultBits, true, true},
        {Char(36, 13), kDefaultBits, true, false},
        {Char(36, 13), EditBits::kIgnoreReturn, true, true},
        {Char(76, 3), EditBits::kIgnoreEnter, true, true},
        {Char(8, 3, CKeyboardMod::kControl), EditBits::kIgnoreEnter, true, false},
        {Down(123), EditBits::kIgnoreXArrows, true, true},
        {Down(125), EditBits::kIgnoreXArrows, true, false},
        {Down(125), EditBits::kIgnoreYArrows, true, true},
        {Down(99), EditBits::kIgnoreFKeys, true, true},
        {Down(99), 0, true, false},
        {Char(0, 'x'), EditBits::kIgnoreInvalid, false, true},
        {Char(0, 'x'), EditBits::kIgnoreInvalid, true, false},
        {Msg(kMsg_KeyUp, 48, 9), kDefaultBits, true, false},
    };
    int row = 0;
    for (const Case& c : cases)
        EXPECT_EQ(EditIsPassKey(c.m, c.bits, c.valid), c.pass) << "row " << row++;
}

TEST(EditStringRules, ReturnEntersThenSendsTheCommandAndTravelsOnWhenNobodyTakesIt)
{
    Recorder r;
    bool passOn = false;
    // Goes through the outer entry point, which reports the outcome in two parts: the result says
    // the key is dealt with, and passOn whether it should travel on.
    EXPECT_TRUE(EditPreprocessKey(Char(36, 13), kDefaultBits, r.Actions(), passOn));
    EXPECT_EQ(r.log, "5 command ");
    EXPECT_FALSE(passOn);
    // Now nobody takes the command, so the same Return has to be offered to others after the text
    // was entered.
    r.commandHandled = false;
    EXPECT_EQ(EditCharacterRule(Char(36, 13), kDefaultBits, true, true, r.Actions()), EditKeyOutcome::kPassOn);
    // A refusal swallows the key: no command, editing goes on.
    r.log.clear();
    // commandHandled is still false, so a command sent here would have ended in kPassOn. Getting
    // kHandled shows that the refusal stopped everything after the first question.
    r.accept = false;
    EXPECT_EQ(EditCharacterRule(Char(76, 3), kDefaultBits, true, true, r.Actions()), EditKeyOutcome::kHandled);
    EXPECT_EQ(r.log, "5 ");
}

TEST(EditStringRules, MultiLineReturnBreaksTheLineUnlessReturnIsEnter)
{
    Recorder r;
    const unsigned int multi = kDefaultBits | EditBits::kMultiLine;
    // The editor breaks the line itself, and the empty log below shows that the field was neither
    // asked to enter nor to send.
    EXPECT_EQ(EditCharacterRule(Char(36, 13), multi, true, true, r.Actions()), EditKeyOutcome::kNative);
    EXPECT_EQ(r.log, "");
    // The Return-is-Enter bit outranks the multi-line bit when both are set.
    EXPECT_EQ(EditCharacterRule(Char(36, 13), multi | EditBits::kReturnIsEnter, true, true, r.Actions()),
              EditKeyOutcome::kHandled);
    EXPECT_EQ(r.log, "5 command ");
}

TEST(EditStringRules, ControlCIsNotEnter)
{
    // Control-C makes character 3, just as Enter on key 76 does, so the character alone cannot
    // tell the two apart.
    Recorder r;
    EXPECT_EQ(EditCharacterRule(Char(8, 3, CKeyboardMod::kControl), kDefaultBits, true, true, r.Actions()),
              EditKeyOutcome::kNative);
    EXPECT_EQ(r.log, "");
}

TEST(EditStringRules, CommandLettersAndFunctionKeysAreEditCommands)
{
    // Outcome and log are checked together, since kHandled does not tell which action ran. With
    // pasting barred, Command-V and key 118 are both handled with an empty log, whereas key 120
    // cuts and key 99 copies.
    struct Case {
        CKeyboardMessage m;
        unsigned int bits;
        bool canPaste;
        EditKeyOutcome outcome;
        const char* log;
    } cases[] = {
        {Down(7, 'x', CKeyboardMod::kCommand), kDefaultBits, true, EditKeyOutcome::kHandled, "cut "},
        {Down(8, 'c', CKeyboardMod::kCommand), kDefaultBits, true, EditKeyOutcome::kHandled, "copy "},
        {Down(9, 'v', CKeyboardMod::kCommand), kDefaultBits, true, EditKeyOutcome::kHandled, "paste "},
        // Command-V is answered even when nothing may be pasted.
        {Down(9, 'v', CKeyboardMod::kCommand), kDefaultBits, false, EditKeyOutcome::kHandled, ""},
        {Down(0, 'a', CKeyboardMod::kCommand), kDefaultBits, true, EditKeyOutcome::kHandled, "all "},
        {Down(120), kDefaultBits, true, EditKeyOutcome::kHandled, "cut "},
        {Down(99), kDefaultBits, true, EditKeyOutcome::kHandled, "copy "},
        {Down(118), kDefaultBits, false, EditKeyOutcome::kHandled, ""},
        {Down(99), kDefaultBits | EditBits::kIgnoreFKeys, true, EditKeyOutcome::kPassOn, ""},
        // Other Command keys go to the menus, Command-space to the editor.
        {Down(12, 'q', CKeyboardMod::kCommand), kDefaultBits, true, EditKeyOutcome::kPassOn, ""},
        {Down(49, ' ', CKeyboardMod::kCommand), kDefaultBits, true, EditKeyOutcome::kCharacter, ""},
        {Down(0, 'a'), kDefaultBits, true, EditKeyOutcome::kCharacter, ""},
        {Msg(kMsg_KeyUp, 0, 'a'), kDefaultBits, true, EditKeyOutcome::kNative, ""},
    };
    int row = 0;
    for (const Case& c : cases) {
        // A new recorder for each row keeps one row's words out of the next row's log.
        Recorder r;
        r.canPaste = c.canPaste;
        EXPECT_EQ(EditRawKeyRule(c.m, c.bits, true, r.Actions()), c.outcome) << "row " << row;
        EXPECT_EQ(r.log, c.log) << "row " << row++;
    }
}

TEST(EditStringRules, AFullFieldBeepsAndASelectionMakesRoom)
{
    Recorder r;
    // "abc" in a field of 3: no room; with "bc" selected there is.
    EXPECT_FALSE(EditCanFitMoreCharacters(3, 3, 0));
    // The selected characters will be replaced, so they do not count: 3 - 2 = 1, which is below
    // the limit of 3.
    EXPECT_TRUE(EditCanFitMoreCharacters(3, 3, 2));
    // A limit of 0 means no limit, so 50 characters still leave room.
    EXPECT_TRUE(EditCanFitMoreCharacters(0, 50, 0));
    // The two flags before the actions say whether the character is valid and whether there is
    // room. Either one being false is enough for a beep on a printable character.
    EXPECT_EQ(EditCharacterRule(Char(0, 'd'), kDefaultBits, true, false, r.Actions()), EditKeyOutcome::kBeep);
    EXPECT_EQ(EditCharacterRule(Char(0, 'd'), kDefaultBits, true, true, r.Actions()), EditKeyOutcome::kNative);
    // Control characters reach the editor even in a full field; rejected keys beep.
    EXPECT_EQ(EditCharacterRule(Char(51, 127), kDefaultBits, true, false, r.Actions()), EditKeyOutcome::kNative);
    EXPECT_EQ(EditCharacterRule(Char(0, 'q'), kDefaultBits, false, true, r.Actions()), EditKeyOutcome::kBeep);
}

TEST(EditStringRules, ACentredFieldGrowsHalfToEachSideInsideItsParent)
{
    const CRectL parent{0, 0, 200, 100};
    // Growing from 40 to 60 adds 20, so each side moves out by 10, from 50 to 40 and from 90 to
    // 100.
    EXPECT_EQ(EditGrowWidth({50, 10, 90, 30}, 60, kGrowCenter, parent), (CRectL{40, 10, 100, 30}));
    // The anchor names the edge that stays. Here the right edge holds at 90 and the left gives up
    // all 20, where the next case does the reverse.
    EXPECT_EQ(EditGrowWidth({50, 10, 90, 30}, 60, kGrowTopRight, parent), (CRectL{30, 10, 90, 30}));
    EXPECT_EQ(EditGrowWidth({50, 10, 90, 30}, 60, kGrowTopLeft, parent), (CRectL{50, 10, 110, 30}));
    // Pushed back inside: past the right edge moves left, wider than the parent clamps.
    EXPECT_EQ(EditGrowWidth({150, 10, 190, 30}, 60, kGrowTopLeft, parent), (CRectL{140, 10, 200, 30}));
    // 300 does not fit into 200, so the field takes the parent's whole width, whatever its anchor.
    EXPECT_EQ(EditGrowWidth({150, 10, 190, 30}, 300, kGrowTopLeft, parent), (CRectL{0, 10, 200, 30}));
    // The bottom stays at 60, so the 20 extra points all go upwards.
    EXPECT_EQ(EditGrowHeight({0, 40, 50, 60}, 40, kGrowBottomLeft, parent), (CRectL{0, 20, 50, 60}));
    EXPECT_EQ(EditGrowHeight({0, 40, 50, 60}, 40, kGrowMiddleLeft, parent), (CRectL{0, 30, 50, 70}));
    // Anchored at the top it would reach 120, beyond the parent's 100, so it is moved up by 20
    // with its full height kept.
    EXPECT_EQ(EditGrowHeight({0, 80, 50, 100}, 40, kGrowTopLeft, parent), (CRectL{0, 60, 50, 100}));
}

TEST(EditStringRules, WantedSizesClampIntoTheGrowLimits)
{
    // The white space adds 3 + 3 = 6 to a width and 3 + 4 = 7 to a height. It comes on top of the
    // limits, which bound the text alone.
    const CRectL ws{3, 3, 3, 4};
    EXPECT_EQ(EditWantedWidth(false, 50, 3, 128, ws, 0), 56);
    // The text's 500 is cut to 128 before the 6 is added, giving 134.
    EXPECT_EQ(EditWantedWidth(false, 500, 3, 128, ws, 0), 134);
    // With the flag set the text's own width plays no part: the minimum of 20 plus 6 gives 26.
    EXPECT_EQ(EditWantedWidth(true, 500, 20, 128, ws, 0), 26);
    // When the maximum is below the minimum, the minimum wins. The last argument is added after
    // clamping: 3 + 6 + 14 = 23.
    EXPECT_EQ(EditWantedWidth(false, 50, 3, 1, ws, 14), 6 + 3 + 14);
    // Three lines at most; a trailing line feed's empty line counts like any other.
    EXPECT_EQ(EditWantedHeight(5, 15, 1, 3, ws), 45 + 7);
    // No lines at all still get the height of the minimum, one line.
    EXPECT_EQ(EditWantedHeight(0, 15, 1, 3, ws), 15 + 7);
}

TEST(EditStringRules, DefaultSizes)
{
    EXPECT_EQ(EditDefaultWhiteSpace(), (CRectL{1, 1, 1, 2}));
    EXPECT_EQ(EditDefaultFrameSize(), (CRectL{2, 2, 2, 2}));
    // A frame of 2 + 2 and white space of 1 + 1 make 6, and without the frame only the white space
    // is left.
    EXPECT_EQ(EditDefaultWidth(true), 6);
    EXPECT_EQ(EditDefaultWidth(false), 2);
    EXPECT_EQ(EditDefaultHeight(10, 3, 1, 2, true), 33);
    // Four times 7 is 28, the frame adds 4 and the white space 2, and a further 2 makes 36. The
    // next case has the same further 2, with three times 12 and no frame.
    EXPECT_EQ(EditCalcDefaultWidth(0, 4, 0, 7, 12, EditDefaultFrameSize(), EditDefaultWhiteSpace()), 36);
    EXPECT_EQ(EditCalcDefaultWidth(0, 0, 3, 7, 12, CRectL{}, EditDefaultWhiteSpace()), 36 + 2 + 2);
    EXPECT_EQ(EditCalcDefaultHeight(0, 10, 3, 1, EditDefaultFrameSize(), EditDefaultWhiteSpace()), 14 + 4 + 3);
}

} // namespace
