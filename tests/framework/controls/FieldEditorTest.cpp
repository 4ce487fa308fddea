// The window's shared field editor on the headless back end: bound to the field
// that edits, the clipboard and select-all keys reach that field's own commands,
// Return breaks the line only in a field that takes line breaks, and keys without
// characters go straight to the native editor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/native/CEditString.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CFieldEditor.h"
#include "framework/ui/ViewFixture.h"
#include "platform/ui/Event.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextField.h"

using namespace Kalvex;

namespace {

// A field that logs which of its entry points was reached. It holds the log by reference, so the
// vector must outlive the field, and two fields may write to the same one. Cut, copy and paste
// only make their note and never go on to CEditString.
class NotingField : public CEditString {
public:
    NotingField(CView& parent, const CRectL& frame, unsigned int options, std::vector<std::string>& log)
        : CEditString(parent, frame, CEditString::DefaultWhiteSpace(), CFlags<unsigned int>(kView_TabStop),
                      CFlags<unsigned int>(), CObjID("t/fieldeditor"), CFlags<unsigned int>(options),
                      CDrawTools::Get()->Font_UI(), kAlign_Left, 0),
          log_(log)
    {}
    void DoCut() override { log_.push_back("cut"); }
    void DoCopy() override { log_.push_back("copy"); }
    void DoPaste() override { log_.push_back("paste"); }
    // The note goes in before the real selection runs, so "all" comes ahead of anything the base
    // call may log.
    void SelectAll() override
    {
        log_.push_back("all");
        CEditString::SelectAll();
    }
    bool CanPaste() override { return canPaste; }
    // Logs first and then hands the event on, so "field" shows that an event arrived and typing
    // still changes the text.
    int HandleEditStringEvent(THandlerInfo& info) override
    {
        log_.push_back("field");
        return CEditString::HandleEditStringEvent(info);
    }
    // Answer for CanPaste; a test turns it off to see command-V refused.
    bool canPaste = true;

private:
    std::vector<std::string>& log_;
};

// Builds a key-down with the command key held. Both character strings get the same single
// character, so code and c have to describe the same key, as in 8 with u'c'. For plain typing the
// caller clears the modifiers afterwards.
Native::Event Command(unsigned short code, char16_t c)
{
    Native::Event e;
    e.type = Native::EventType::KeyDown;
    e.keyCode = code;
    e.modifiers = Native::kCommandKey;
    e.characters = e.charactersIgnoringModifiers = std::u16string(1, c);
    return e;
}

class FieldEditorTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        host = std::make_unique<CDocumentWindow>(process.get(), unsigned(kWin_CanTarget | kWin_CanBullseye),
                                                 CWindowState(kWinState_Normal, CRectL(100, 100, 400, 300)), kID_NULL,
                                                 false);
        host->Open();
    }
    // Reverse of SetUp: the window was built on the base fixture's process, so it goes before the
    // base is torn down. The log is a member and is still alive for any field that goes with the
    // window.
    void TearDown() override
    {
        host.reset();
        ViewTest::TearDown();
    }
    // The field is 40 high, so one at the default top of 10 ends at 50 and a second at 60 does not
    // overlap it.
    NotingField* Make(unsigned int options = kEdit_NoOptions, int top = 10)
    {
        auto* f = new NotingField(*host, CRectL(10, top, 200, top + 40), options, log);
        return f;
    }
    OrthelionCocoaFieldEditor* Editor() { return host->GetFieldEditor(nullptr, false); }
    std::unique_ptr<CDocumentWindow> host;
    std::vector<std::string> log;
};

} // namespace

TEST_F(FieldEditorTest, TheEditingFieldIsBoundAndLeavingUnbindsIt)
{
    NotingField* a = Make();
    NotingField* b = Make(kEdit_NoOptions, 60);
    // Creating fields binds nothing; the binding follows the bullseye.
    EXPECT_EQ(Editor()->GetKalvexEdit(), nullptr);
    ASSERT_TRUE(a->BecomeBullseye(true));
    EXPECT_EQ(Editor()->GetKalvexEdit(), a);
    // The focus moves straight from a to b, and the editor must follow without being unbound by
    // hand.
    ASSERT_TRUE(b->BecomeBullseye(true));
    EXPECT_EQ(Editor()->GetKalvexEdit(), b);
    // Destroying the field that edits has to clear the binding, or the editor would be left with a
    // dangling pointer.
    delete b;
    EXPECT_EQ(Editor()->GetKalvexEdit(), nullptr);
}

TEST_F(FieldEditorTest, CommandKeysReachTheFieldsCommandsAndPasteIsAnsweredAnyway)
{
    NotingField* f = Make();
    ASSERT_TRUE(f->BecomeBullseye(true));
    // Drops whatever was logged while the field took the focus.
    log.clear();
    struct Case {
        unsigned short code;
        char16_t c;
        const char* expected;
    } cases[] = {{7, u'x', "cut"}, {8, u'c', "copy"}, {9, u'v', "paste"}, {0, u'a', "all"}};
    for (const Case& k : cases) {
        log.clear();
        EXPECT_TRUE(Editor()->PerformKeyEquivalent(Command(k.code, k.c))) << k.expected;
        ASSERT_FALSE(log.empty());
        // Only the first entry is compared, because SelectAll runs on into the base class and may
        // cause more.
        EXPECT_EQ(log.front(), k.expected);
    }
    // With pasting refused, command-V still counts as handled, but DoPaste is not reached: the
    // result is true and the log stays empty.
    f->canPaste = false;
    log.clear();
    EXPECT_TRUE(Editor()->PerformKeyEquivalent(Command(9, u'v')));
    EXPECT_TRUE(log.empty());
    // Another letter is not the editor's.
    EXPECT_FALSE(Editor()->PerformKeyEquivalent(Command(11, u'b')));
    // The same keys typed into the field natively.
    log.clear();
    // This time the key enters through the field's native control. Comparing the whole log shows a
    // single copy and no "field" entry beside it.
    f->Field()->KeyDown(Command(8, u'c'));
    EXPECT_EQ(log, std::vector<std::string>{"copy"});
}

TEST_F(FieldEditorTest, ReturnBreaksTheLineOnlyWhereTheFieldTakesLineBreaks)
{
    NotingField* single = Make();
    ASSERT_TRUE(single->BecomeBullseye(true));
    // False means the key was not taken here, as the field was made without kEdit_MultiLine.
    EXPECT_FALSE(Editor()->InsertNewline());
    NotingField* multi = Make(kEdit_MultiLine, 60);
    ASSERT_TRUE(multi->BecomeBullseye(true));
    multi->SetString(CString("ab"), false, false);
    // An empty selection at 1 is a caret between a and b, so the break lands there and gives
    // "a\nb".
    multi->SetSelection(1, 1);
    EXPECT_TRUE(Editor()->InsertNewline());
    EXPECT_EQ(multi->GetString().GetUTF8String(), "a\nb");
}

TEST_F(FieldEditorTest, AKeyWithoutCharactersGoesToTheNativeEditor)
{
    NotingField* f = Make();
    ASSERT_TRUE(f->BecomeBullseye(true));
    log.clear();
    Native::Event bare;
    bare.type = Native::EventType::KeyDown;
    bare.keyCode = 56; // a modifier key alone
    Editor()->KeyDown(bare);
    // The event has both character strings empty, and the field's own event handler is not called
    // for it.
    EXPECT_TRUE(log.empty());
    Native::Event typed = Command(0, u'q');
    // Without the command modifier this is ordinary typing of q.
    typed.modifiers = 0;
    Editor()->KeyDown(typed);
    // Exactly one entry: the key passes through the field once, and the base class then inserts
    // the letter.
    EXPECT_EQ(log, std::vector<std::string>{"field"});
    EXPECT_EQ(f->GetString().GetUTF8String(), "q");
}
