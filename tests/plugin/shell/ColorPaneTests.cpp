// The paint colour swatch over a live filter whose host answers the picker from a queue.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ShellFixture.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/ViewFixture.h"
#include "host/HostColorServices.h"
#include "plugin/shell/CQNColorPane.h"

using namespace Kalvex;
using Tavolin::CQNColorPane;

namespace {

// One colour message copied into plain numbers as it arrives, so a test can look at it after the
// message itself is gone. Colours are held as 0xAARRGGBB, so opaque 10 20 30 is 0xFF102030.
struct SentColor {
    CObjID id;
    int reason;
    std::uint32_t value, oldValue, startValue;
};

// Stands in for the dialog around the swatch. Its 120 by 80 area is also what Paint redraws and
// what the frame test scans, so the three sizes have to change together.
class Window : public viewtest::TestContext {
public:
    Window() : TestContext(CRectL(0, 0, 120, 80)) {}
    bool HandleValue(const CValueMessage& m) override
    {
        // Only colour messages are recorded; a message of another type is still answered as
        // handled and leaves no trace in sent.
        if (auto* c = dynamic_cast<const CValMsg<CColor>*>(&m))
            sent.push_back(
                {m.ID(), m.GetReason(), c->GetValue().Value(), c->GetOldValue().Value(), c->GetStartValue().Value()});
        return true;
    }
    std::vector<SentColor> sent;
};

class ColorPane : public ShellTest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_EQ(0, Call(kSelectorParameters));
        // The tests read the document's colour space from this filter object, so set-up stops here
        // if the parameters call did not leave one behind.
        ASSERT_NE(nullptr, CMarrowickFilter::Get());
        CView::InitializeClass();
        window = std::make_unique<Window>();
        window->Open();
    }
    void TearDown() override
    {
        // The pane goes before the window it was made in, and both go before the base fixture
        // takes down the rest.
        pane.reset();
        window.reset();
        ShellFixture::TearDown();
    }
    // Builds a swatch from layout text and shows it. The fixture owns whatever was built, even
    // when it is no CQNColorPane and null is returned. A second call destroys the earlier pane, so
    // pointers from before it are dead.
    CQNColorPane* Make(
        const char* text = "CQNColorPane(view_id: 'tavolin/optionsbar/brush/color', width: 40, height: 30);")
    {
        CExpressView ev;
        pane.reset(ev.MakePane(text, *window));
        auto* p = dynamic_cast<CQNColorPane*>(pane.get());
        if (p)
            p->Show();
        return p;
    }
    void Click(CQNColorPane& p)
    {
        CMouseClick click;
        p.Click(click);
    }
    Host::HostColorServices& Colors() { return Session().Colors(); }
    // The mask drops the top byte, so expected pixels are written as 0xRRGGBB, without the FF that
    // colour values carry.
    std::uint32_t Pixel(int x, int y) { return window->GetOSPort()->PixelAt(x, y) & 0xFFFFFF; }
    void Paint()
    {
        window->InvalidateContext(viewtest::Rect(0, 0, 120, 80));
        window->UpdateContext(viewtest::Rect(0, 0, 120, 80));
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<CView> pane;
};

Host::ColorAnswer Answer(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    Host::ColorAnswer a;
    // A default ColorAnswer is what the cancel test queues, so a real pick has to clear the flag.
    a.cancel = false;
    a.rgb[0] = r;
    a.rgb[1] = g;
    a.rgb[2] = b;
    return a;
}

TEST_F(ColorPane, APickedColourIsAskedAndReadInRGBStoredShownAndSentOnceWithTheOldColour)
{
    CQNColorPane* p = Make();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, p->GetColorSpace());
    // Passing false sets the colour without a message, which is why the count of one further down
    // belongs to the pick alone.
    p->SetColor(CColor(0xFF102030u), false);
    Colors().Queue(Answer(0xC0, 0x40, 0x08));
    Click(*p);

    ASSERT_EQ(1u, Colors().Requests().size());
    const auto& r = Colors().Requests()[0];
    EXPECT_EQ(56, r.infoSize);
    EXPECT_EQ(0, r.selector);
    EXPECT_EQ(0, r.sourceSpace);
    EXPECT_EQ(0, r.resultSpace);
    EXPECT_EQ(0x10, r.components[0]);
    EXPECT_EQ(0x20, r.components[1]);
    EXPECT_EQ(0x30, r.components[2]);
    EXPECT_EQ(0, r.components[3]);
    EXPECT_FALSE(r.hadPrompt);

    // The answer has only three bytes; the pane adds full opacity, so C0 40 08 becomes 0xFFC04008.
    EXPECT_EQ(0xFFC04008u, p->GetColor().Value());
    EXPECT_FALSE(p->IsPicking());
    ASSERT_EQ(1u, window->sent.size());
    EXPECT_EQ(CObjID("tavolin/optionsbar/brush/color"), window->sent[0].id);
    EXPECT_EQ(2, window->sent[0].reason);
    EXPECT_EQ(0xFFC04008u, window->sent[0].value);
    EXPECT_EQ(0xFF102030u, window->sent[0].oldValue);
    EXPECT_EQ(0xFF102030u, window->sent[0].startValue);
    EXPECT_FALSE(CDesktop::Get(true)->InModalState()) << "the picker's modal state is left";

    Paint();
    EXPECT_EQ(0xC04008u, Pixel(20, 15)) << "the interior shows the colour";
}

TEST_F(ColorPane, TheShownColourPickedAgainOrACancelledPickerSendsAndChangesNothing)
{
    CQNColorPane* p = Make();
    ASSERT_NE(nullptr, p);
    p->SetColor(CColor(0xFF336699u), false);
    // The first answer repeats the shown colour and the second, left at its defaults, cancels. The
    // two requests counted below show that both clicks reached the picker, so the empty list comes
    // from the answers and not from ignored clicks.
    Colors().Queue(Answer(0x33, 0x66, 0x99));
    Colors().Queue(Host::ColorAnswer{});
    Click(*p);
    Click(*p);
    EXPECT_EQ(2u, Colors().Requests().size());
    EXPECT_EQ(0xFF336699u, p->GetColor().Value());
    EXPECT_TRUE(window->sent.empty());
    EXPECT_FALSE(p->IsPicking());
}

TEST_F(ColorPane, AGrayDocumentShowsAndPicksTheGrayOfTheColour)
{
    Record().imageMode = 1;
    ASSERT_EQ(4, CMarrowickFilter::Get()->GetModeColorSpace());
    CQNColorPane* p = Make();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(4, p->GetColorSpace());
    // (0x10 + 0x20 + 0x31 + 2) / 3 = 0x21.
    p->SetColor(CColor(0xFF102031u), false);
    // The sum 16 + 32 + 49 is 97, and adding 2 makes 99 / 3 = 33, or 0x21. Rounding to nearest
    // would give 98 / 3 = 32, so this value pins the rounding up.
    EXPECT_EQ(0xFF212121u, p->ShownColor().Value());
    Paint();
    EXPECT_EQ(0x212121u, Pixel(20, 15));

    // The host answers (0x90 + 0x60 + 0x31 + 1) / 3 = 0x60 in gray.
    Colors().Queue(Answer(0x90, 0x60, 0x31));
    Click(*p);
    ASSERT_EQ(1u, Colors().Requests().size());
    EXPECT_EQ(4, Colors().Requests()[0].sourceSpace);
    EXPECT_EQ(4, Colors().Requests()[0].resultSpace);
    // The picker is sent the gray in the first component, not the stored red of 0x10, and the
    // second stays zero.
    EXPECT_EQ(0x21, Colors().Requests()[0].components[0]);
    EXPECT_EQ(0, Colors().Requests()[0].components[1]);
    // Here the host rounds to nearest: 290 / 3 = 96, or 0x60, where the swatch's own rounding up
    // would give 97.
    EXPECT_EQ(0xFF606060u, p->GetColor().Value());
    ASSERT_EQ(1u, window->sent.size());
    // The old value is the full colour, not 0x212121: gray is applied for showing and asking,
    // while the stored colour stays as it was set.
    EXPECT_EQ(0xFF102031u, window->sent[0].oldValue);
}

TEST_F(ColorPane, OtherDocumentSpacesAreAskedInRGBSinceTheComponentsSentAreRedGreenAndBlue)
{
    Record().imageMode = 4; // CMYK
    ASSERT_EQ(2, CMarrowickFilter::Get()->GetModeColorSpace());
    CQNColorPane* p = Make();
    ASSERT_NE(nullptr, p);
    p->SetColor(CColor(0xFF0A0B0Cu), false);
    Colors().Queue(Answer(1, 2, 3));
    Click(*p);
    ASSERT_EQ(1u, Colors().Requests().size());
    // The document's space is 2, yet the request says 0 on both sides, matching the red, green and
    // blue bytes that go with it.
    EXPECT_EQ(0, Colors().Requests()[0].sourceSpace);
    EXPECT_EQ(0, Colors().Requests()[0].resultSpace);
    EXPECT_EQ(0xFF010203u, p->GetColor().Value());
}

TEST_F(ColorPane, AnInactiveOrDisabledSwatchDrawsInactiveAndIgnoresClicks)
{
    CQNColorPane* p = Make();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, p->ButtonState());
    p->Disable();
    EXPECT_EQ(3, p->ButtonState());
    // An answer lies ready for both clicks, so one that got through would show up as a request.
    Colors().Queue(Answer(9, 9, 9));
    Click(*p);
    // Enabled again first, so that the second state of 3 can come only from the inactive window.
    p->Enable();
    window->Deactivate();
    EXPECT_EQ(3, p->ButtonState());
    Click(*p);
    EXPECT_TRUE(Colors().Requests().empty());
    EXPECT_TRUE(window->sent.empty());
}

TEST_F(ColorPane, WithoutTheHostsPickerClicksDoNothing)
{
    CQNColorPane* p = Make();
    ASSERT_NE(nullptr, p);
    Record().colorServices = nullptr;
    Colors().Queue(Answer(9, 9, 9));
    Click(*p);
    // The answer still in the queue shows that nothing asked for it.
    EXPECT_EQ(1u, Colors().AnswersLeft());
    EXPECT_EQ(0xFF000000u, p->GetColor().Value()) << "black until set";
}

// Has the signature of the host's picker callback but leaves by an exception, raised while the
// pane is in the middle of a click.
std::int16_t ThrowingPicker(ColorServicesInfo*)
{
    throw std::runtime_error("picker failed");
}

TEST_F(ColorPane, AFailingPickerLeavesTheModalStateAndTheColourAsTheyWere)
{
    CQNColorPane* p = Make();
    ASSERT_NE(nullptr, p);
    const unsigned int before = CDesktop::Get(true)->ModalCount();
    Record().colorServices = &ThrowingPicker;
    // The exception must reach the caller, and on its way out the pane has to leave the modal
    // state and clear its picking flag.
    EXPECT_THROW(Click(*p), std::runtime_error);
    EXPECT_EQ(before, CDesktop::Get(true)->ModalCount());
    EXPECT_FALSE(p->IsPicking());
    EXPECT_EQ(0xFF000000u, p->GetColor().Value());
    EXPECT_TRUE(window->sent.empty());
}

// Beside another pane, as in the options bar's panels, the swatch draws only inside
// its own frame: what lies to its left stays the window's background.
TEST_F(ColorPane, TheSwatchDrawsOnlyInsideItsFrame)
{
    CExpressView ev;
    pane.reset(ev.MakePane("CPane(placement: place_row, spacing: 0, width: 120, height: 30) {"
                           " CPane(width: 50, height: 30);"
                           " CQNColorPane(view_id: 'tavolin/optionsbar/brush/color', width: 30, height: 22); }",
                           *window));
    ASSERT_NE(nullptr, pane);
    pane->Show();
    auto* swatch = dynamic_cast<CQNColorPane*>(pane->FindChildPane(CObjID("tavolin/optionsbar/brush/color"), true));
    ASSERT_NE(nullptr, swatch);
    CRectL frame = swatch->GetBounds();
    // Turns the frame in place from the swatch's own coordinates into the port's, which Pixel
    // reads. The 50 wide neighbour and zero spacing put the left edge at 50.
    swatch->LocalToPort(frame);
    ASSERT_EQ(50, frame.left);
    swatch->SetColor(CColor(0xFF000000u), false);
    Paint();
    // Sampled clear of the layout, which is 30 high and whose swatch ends at x 80.
    const std::uint32_t background = Pixel(110, 70);
    int outside = 0;
    // Right and bottom edges count as outside. Strays are counted so that a failure gives one
    // number instead of up to thousands of messages.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            if ((x < frame.left || x >= frame.right || y < frame.top || y >= frame.bottom) && Pixel(x, y) != background)
                ++outside;
    EXPECT_EQ(0, outside) << "pixels drawn outside the swatch";
    EXPECT_EQ(0u, Pixel((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2)) << "the colour inside it";
}

TEST_F(ColorPane, ALayoutWithoutASizeMakesTheSwatchThirtyTwoSquare)
{
    // A dimension missing from the text is expected to be 32, each independently of the other.
    struct Case {
        const char* text;
        int width, height;
    } cases[] = {
        {"CQNColorPane();", 32, 32},
        {"CQNColorPane(width: 50);", 50, 32},
        {"CQNColorPane(height: 20);", 32, 20},
    };
    for (const Case& c : cases) {
        CQNColorPane* p = Make(c.text);
        ASSERT_NE(nullptr, p) << c.text;
        const CRectL b = p->GetBounds();
        EXPECT_EQ(c.width, b.right - b.left) << c.text;
        EXPECT_EQ(c.height, b.bottom - b.top) << c.text;
    }
    // The name used in layout text must lead to the very builder the class hands out.
    EXPECT_EQ(CQNColorPane::GetBuilder(), CViewBuilderBase::GetBuilder("CQNColorPane"));
}

} // namespace
