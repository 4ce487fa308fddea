// The pasteboard's text through the display's CLIPBOARD, against a second X client
// of the test's own, served on a thread of its own so the loop can run meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "platform/ui/Application.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/RunLoop.h"

#include <poll.h>

// After ours: Xlib's macros would rewrite our names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using Native::Application;
using Native::Pasteboard;
using Native::RunLoop;

// The format decides how bytes is filled: 8-bit data is copied as it came, and a list of atoms
// becomes their names, each followed by a newline. Any other format leaves it empty.
struct Reply {
    std::string type;
    std::string bytes;
};

// A client with its own connection and hidden window; used from one thread at a time.
class OtherClient {
public:
    // When no display opens, window_ and clipboard_ stay 0 and the destructor does nothing. The
    // other methods use display_ unchecked, so Connected() has to be asked first.
    OtherClient() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            return;
        // No event mask is selected, because X delivers selection events whatever the mask.
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        XFlush(display_);
    }
    ~OtherClient()
    {
        if (display_) {
            XDestroyWindow(display_, window_);
            XCloseDisplay(display_);
        }
    }
    bool Connected() const { return display_ != nullptr; }
    Atom Intern(const char* name) { return XInternAtom(display_, name, False); }

    // Asks the clipboard's owner for the target; nothing when refused or unanswered.
    std::optional<Reply> Request(const char* target)
    {
        // The owner leaves its answer in this property of our window. Reading it below with delete
        // set to True removes it, so the next request doesn't find the old answer.
        const Atom property = Intern("OTHER_CLIENT_PROPERTY");
        XConvertSelection(display_, clipboard_, Intern(target), property, window_, CurrentTime);
        XFlush(display_);
        XEvent event;
        // The event is filled only when WaitFor succeeds, so the order of the two tests matters. A
        // property of 0 is how an owner refuses a target.
        if (!WaitFor(SelectionNotify, event, std::chrono::seconds(3)) || event.xselection.property == 0)
            return std::nullopt;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length is counted in 32-bit units, so 1 << 20 asks for up to 4 MiB.
        if (XGetWindowProperty(display_, window_, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                               &after, &data)
            != Success)
            return std::nullopt;
        Reply reply;
        char* name = XGetAtomName(display_, type);
        reply.type = name ? name : "";
        XFree(name);
        if (format == 8) {
            reply.bytes.assign(reinterpret_cast<char*>(data), count);
        } else if (format == 32) {
            // Atoms come as longs; their names make the bytes, one a line.
            const long* atoms = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i < count; ++i) {
                char* atom = XGetAtomName(display_, Atom(atoms[i]));
                reply.bytes += std::string(atom ? atom : "") + "\n";
                XFree(atom);
            }
        }
        XFree(data);
        return reply;
    }

    // Takes the clipboard; then, until stopped, answers UTF8_STRING requests with the
    // type and bytes given (or leaves every request unanswered).
    bool Own()
    {
        // Setting the owner brings no reply. Asking for the owner afterwards makes a round trip,
        // which both sends the request and shows whether it took effect.
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        return XGetSelectionOwner(display_, clipboard_) == window_;
    }
    // Runs on the serving thread until stop is set, which it notices after at most about 20 ms
    // without a request. Meanwhile this connection belongs to that thread, and other methods
    // mustn't be called from elsewhere.
    void Serve(const std::atomic<bool>& stop, const char* type, const std::string& bytes, bool answers)
    {
        const Atom utf8 = Intern("UTF8_STRING");
        const Atom replyType = Intern(type);
        while (!stop) {
            XEvent event;
            // With answers false a request is still taken off the queue, then dropped, so the
            // requestor hears neither data nor a refusal.
            if (!WaitFor(SelectionRequest, event, std::chrono::milliseconds(20)) || !answers)
                continue;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent notify = {};
            notify.xselection.type = SelectionNotify;
            notify.xselection.requestor = request.requestor;
            notify.xselection.selection = request.selection;
            notify.xselection.target = request.target;
            notify.xselection.time = request.time;
            // Stays 0, a refusal, unless the target is UTF8_STRING.
            notify.xselection.property = 0;
            if (request.target == utf8) {
                // The data must be in place before the notice is sent, since the requestor reads
                // the property on receiving it. The reply's type may differ from the target asked
                // for: a UTF8_STRING request can be answered with STRING data.
                XChangeProperty(display_, request.requestor, request.property, replyType, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
                notify.xselection.property = request.property;
            }
            XSendEvent(display_, request.requestor, False, 0, &notify);
            XFlush(display_);
        }
    }
    ::Window Owner() { return XGetSelectionOwner(display_, clipboard_); }

private:
    // Waits for an event of one type until a fixed deadline and throws away events of other types
    // met on the way.
    bool WaitFor(int type, XEvent& event, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            // Xlib may already have read events into its own queue, where poll on the socket can't
            // see them, so the queue is emptied before each sleep.
            while (XPending(display_)) {
                XNextEvent(display_, &event);
                if (event.type == type)
                    return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd = {ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, int(left.count()));
        }
    }

    Display* display_;
    ::Window window_ = 0;
    Atom clipboard_ = 0;
};

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (app.IsHeadless())
            GTEST_SKIP() << "no display could be opened";
        ASSERT_TRUE(other.Connected());
    }
    // Runs our loop while the other client asks for the target.
    std::optional<Reply> Ask(const char* target)
    {
        // Our process is the owner being asked, so the request has to block on another thread
        // while this one runs the loop that answers it. The lambda's references stay valid because
        // get() ends the request before Ask returns.
        auto reply = std::async(std::launch::async, [&] { return other.Request(target); });
        while (reply.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            RunLoop::Main().RunOnce(Native::kDefaultRunLoopMode, RunLoop::Main().Now() + 0.02);
        return reply.get();
    }
    Application& app = Application::Shared();
    // Built before SetUp runs, so its connection is attempted even when the test is then skipped.
    OtherClient other;
};

// The other client owns the clipboard while the test body runs.
class Serving {
public:
    Serving(OtherClient& client, const char* type, const std::string& bytes, bool answers = true)
    {
        // Ownership is settled before the thread starts, so owned is ready when the constructor
        // returns and the two threads never share the connection. The lambda copies bytes but only
        // the pointer in type, which must outlive the thread; the tests pass literals.
        owned = client.Own();
        thread_ = std::thread([&client, this, type, bytes, answers] { client.Serve(stop_, type, bytes, answers); });
    }
    // After the join the client may be used from the test's thread again. It still owns the
    // clipboard, but nobody answers for it.
    ~Serving()
    {
        stop_ = true;
        thread_.join();
    }
    bool owned = false;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(Clipboard, OurTextReachesAnotherClientInEachType)
{
    // "Grüße ✓": ü is C3 BC, ß C3 9F, ✓ E2 9C 93 in UTF-8; ü is FC and ß DF in Latin-1,
    // where ✓ has no place.
    Pasteboard::SetString("Gr\xC3\xBC\xC3\x9F"
                          "e \xE2\x9C\x93");
    const auto utf8 = Ask("UTF8_STRING");
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->type, "UTF8_STRING");
    // The literal is split because "e" is a hex digit and would be read as part of the \x9F
    // escape.
    EXPECT_EQ(utf8->bytes,
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x9C\x93");
    const auto latin1 = Ask("STRING");
    ASSERT_TRUE(latin1);
    EXPECT_EQ(latin1->type, "STRING");
    EXPECT_EQ(latin1->bytes,
              "Gr\xFC\xDF"
              "e ?");
    const auto targets = Ask("TARGETS");
    ASSERT_TRUE(targets);
    EXPECT_EQ(targets->type, "ATOM");
    EXPECT_EQ(targets->bytes, "TARGETS\nUTF8_STRING\nSTRING\n");
    EXPECT_FALSE(Ask("image/png"));

    // Our own text answers from the process while we hold the clipboard.
    std::string back;
    ASSERT_TRUE(Pasteboard::GetString(back));
    EXPECT_EQ(back,
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x9C\x93");
}

TEST_F(Clipboard, AnotherOwnersTextIsWhatGetStringGivesWhenItIsSoundText)
{
    struct Case {
        const char* type;
        std::string bytes;
        std::optional<std::string> expected;
    };
    // The type is that of the reply, as the server answers UTF8_STRING requests alone. So
    // "caf\xE9" marked STRING must be converted by its returned type. Empty text counts as text,
    // unlike nullopt, which means failure.
    const Case cases[] = {
        {"UTF8_STRING", "from elsewhere \xE2\x9C\x93", std::string("from elsewhere \xE2\x9C\x93")},
        {"UTF8_STRING", "", std::string()},
        // Latin-1 é (E9) is C3 A9 in UTF-8.
        {"STRING", "caf\xE9", std::string("caf\xC3\xA9")},
        {"UTF8_STRING",
         "\xFF\xFE"
         "bad",
         std::nullopt},
        // An overlong "/", a lone continuation byte, a cut sequence, a NUL inside.
        {"UTF8_STRING", "\xC0\xAF", std::nullopt},
        {"UTF8_STRING", "a\x80z", std::nullopt},
        {"UTF8_STRING", "\xE2\x9C", std::nullopt},
        {"UTF8_STRING", std::string("a\0b", 3), std::nullopt},
        {"STRING", std::string("a\0b", 3), std::nullopt},
        // Not text at all.
        {"INTEGER", "1234", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " of " + std::to_string(c.bytes.size()) + " bytes");
        // If our own text were wrongly given after losing the clipboard, "ours" would show up in
        // the result.
        Pasteboard::SetString("ours");
        Serving serving(other, c.type, c.bytes);
        ASSERT_TRUE(serving.owned);
        // A failed read must leave the caller's string as it was, which this value makes visible.
        std::string text = "untouched";
        const bool got = Pasteboard::GetString(text);
        EXPECT_EQ(got, c.expected.has_value());
        EXPECT_EQ(text, c.expected.value_or("untouched"));
        EXPECT_EQ(Pasteboard::HasString(), c.expected.has_value());
    }
}

TEST_F(Clipboard, AnOwnerThatNeverAnswersGivesNoTextAfterABoundedWait)
{
    Pasteboard::SetString("ours");
    Serving serving(other, "UTF8_STRING", "never sent", false);
    ASSERT_TRUE(serving.owned);
    std::string text;
    EXPECT_FALSE(Pasteboard::GetString(text));
    EXPECT_TRUE(text.empty());
}

TEST_F(Clipboard, TakingItBackAfterAnotherOwnerGivesOurTextAgain)
{
    {
        // The scope ends the serving thread before Ask uses the same client from a thread of its
        // own.
        Serving serving(other, "UTF8_STRING", "theirs");
        ASSERT_TRUE(serving.owned);
        std::string text;
        ASSERT_TRUE(Pasteboard::GetString(text));
        EXPECT_EQ(text, "theirs");
    }
    Pasteboard::SetString("ours again");
    const auto reply = Ask("UTF8_STRING");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes, "ours again");
    std::string text;
    ASSERT_TRUE(Pasteboard::GetString(text));
    EXPECT_EQ(text, "ours again");
}

TEST_F(Clipboard, AnotherClientTakingItMovesTheChangeCountOnce)
{
    Pasteboard::SetString("ours");
    const long before = Pasteboard::ChangeCount();
    Serving serving(other, "UTF8_STRING", "theirs");
    ASSERT_TRUE(serving.owned);
    const double end = RunLoop::Main().Now() + 3;
    // The loss of the clipboard reaches us as an X event, so the loop is run until the count moves
    // or three seconds pass.
    while (Pasteboard::ChangeCount() == before && RunLoop::Main().Now() < end)
        RunLoop::Main().RunOnce(Native::kDefaultRunLoopMode, RunLoop::Main().Now() + 0.02);
    EXPECT_EQ(Pasteboard::ChangeCount(), before + 1);
    // Reading their text is no write.
    std::string text;
    ASSERT_TRUE(Pasteboard::GetString(text));
    EXPECT_EQ(text, "theirs");
    EXPECT_EQ(Pasteboard::ChangeCount(), before + 1);
}

TEST_F(Clipboard, ClearingGivesUpTheClipboard)
{
    Pasteboard::SetString("soon gone");
    ASSERT_NE(other.Owner(), ::Window(0));
    Pasteboard::Clear();
    // This question travels on another connection, so it gives 0 only if the server has already
    // handled our release.
    EXPECT_EQ(other.Owner(), ::Window(0));
    std::string text;
    EXPECT_FALSE(Pasteboard::GetString(text));
    EXPECT_FALSE(Pasteboard::HasString());
    // With no owner, the X server itself sends the refusal, so Request needn't wait out its three
    // seconds.
    EXPECT_FALSE(Ask("UTF8_STRING"));
}

} // namespace
