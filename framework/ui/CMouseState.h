#pragma once
// What every mouse call carries: the position in framework global coordinates (y down
// from the top of the first screen), the modifiers, the time, the pen pressure and
// whether the pen's eraser end is in use; a click adds its button and message.

#include <deque>

#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CObjID.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CSystemTime.h"
#include "platform/ui/Event.h"

namespace Kalvex {

extern const CObjID kMsg_MouseDown;
extern const CObjID kMsg_MouseUp;
extern const CObjID kMsg_MouseMoved;
extern const CObjID kID_PrimaryButton;
extern const CObjID kID_ContextButton;
extern const CObjID kID_TertiaryButton;
extern const CObjID kID_BackwardButton;
extern const CObjID kID_ForwardButton;

// The classic event record the two Make...Event functions fill.
struct EventRecord {
    unsigned short what = 0;
    unsigned long message = 0;
    unsigned int when = 0;
    short v = 0, h = 0; // the point
    unsigned short modifiers = 0;
};

class CMouseState {
public:
    CMouseState() = default;
    CMouseState(const CPointD& position, const CKeyboardMod& modifiers, const CSystemTime& time)
        : position_(position), modifiers_(modifiers), time_(time)
    {}
    CMouseState(const CPointD& position, const CKeyboardMod& modifiers, const CSystemTime& time, float pressure,
                bool eraser)
        : position_(position), modifiers_(modifiers), time_(time), pressure_(pressure), eraser_(eraser)
    {}
    // From a native event; a null event stands at the current mouse location.
    explicit CMouseState(const Native::Event* event);

    static bool HasValidMousePosition(const Native::Event* event);

    const CPointD& GetPosition() const { return position_; }
    void SetPosition(const CPointD& position) { position_ = position; }
    const CKeyboardMod& GetModifiers() const { return modifiers_; }
    CKeyboardMod& GetModifiers() { return modifiers_; }
    void SetModifiers(const CKeyboardMod& modifiers) { modifiers_ = modifiers; }
    const CSystemTime& GetTime() const { return time_; }
    void SetTime(const CSystemTime& time) { time_ = time; }
    float GetPressure() const { return pressure_; }
    bool IsEraser() const { return eraser_; }

    // Same coordinates (as doubles) and modifiers; time, pressure and eraser are not compared.
    bool Equals(const CMouseState& other) const;

    void MakeMacMouseDownEvent(EventRecord& record) const;
    void MakeMacMouseUpEvent(EventRecord& record) const;

    static void AddSmoothMouse(const CMouseState& state);
    static bool GetNextSmoothMouse(CMouseState& state);
    static void ClearSmoothMouse();

    // The eraser state the last tablet proximity left.
    static bool CurrentEraserState();

private:
    void MakeMacEvent(unsigned short what, EventRecord& record) const;

    CPointD position_;
    CKeyboardMod modifiers_;
    CSystemTime time_;
    float pressure_ = 1.0f;
    bool eraser_ = false;
};

class CMouseClick : public CMouseState {
public:
    CMouseClick() = default;
    CMouseClick(const CMouseState& state, CObjID button, CObjID message)
        : CMouseState(state), button_(button), message_(message)
    {}
    CMouseClick(const CPointD& position, const CKeyboardMod& modifiers, const CSystemTime& time, CObjID button,
                CObjID message)
        : CMouseState(position, modifiers, time), button_(button), message_(message)
    {}
    CMouseClick(const Native::Event* event, CObjID message);

    CObjID GetButton() const { return button_; }
    CObjID GetMessage() const { return message_; }
    void SetMessage(CObjID message) { message_ = message; }

    bool Equals(const CMouseClick& other) const;

private:
    CObjID button_;
    CObjID message_;
};

} // namespace Kalvex
