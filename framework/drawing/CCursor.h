#pragma once
// Mouse cursors: a cursor can be made current (Set) and, when animated, returned
// to its first frame (Reset). Custom cursors own a native cursor built from pixel
// maps or an image; icon cursors build theirs from the icon resource index; the
// wait cursor steps through eight watch frames. The named cursors are icon
// cursors with fixed ids from 26000, made on first use. A cursor that could not
// be built sets nothing.
#include "framework/foundation/CPoint.h"

namespace Kalvex {

class CIcon;
class CImage;
class CPixmap;

class CCursor {
public:
    virtual ~CCursor() = default;
    virtual void Set() = 0;
    virtual void Reset() {}
};

class CWaitCursor : public CCursor {
public:
    CWaitCursor() = default;
    // The next frame.
    void Set() override;
    // Frame 0, shown.
    void Reset() override;
    // Frames 1 to 7 show the second to eighth watch; 0 and every other value the first.
    static void SetCursor(unsigned int frame);
    unsigned int Frame() const { return frame_; }

private:
    unsigned int frame_ = 7;
};

class CCustomCursor : public CCursor {
public:
    CCustomCursor() = default;
    ~CCustomCursor() override;
    CCustomCursor(const CCustomCursor&) = delete;
    CCustomCursor& operator=(const CCustomCursor&) = delete;

    void Set() override;
    void DisposeCursor();

    // A new native cursor or null: the map as A, R, G, B display pixels, its hot spot
    // and size divided by scale above 1.
    static void* CursorFromPixmap(const CPixmap& pixmap, int hotX, int hotY, float scale);
    static void* WinCursorFromPixmap(const CPixmap&, int, int) { return nullptr; }
    static void* ScaledWinCursorFromPixmap(const CPixmap& pixmap, int hotX, int hotY, bool oneToOne,
                                           float backingScale);
    // Each releases the native cursor first. The floats have no effect.
    void BuildFromPixmap(const CPixmap& pixmap, int hotX, int hotY, float);
    void BuildFromMultiResPixmaps(const CPixmap& low, const CPixmap& high, int hotX, int hotY, float);
    void BuildFromCImage(const CImage& image, int hotX, int hotY, float scale);

    void* NativeCursor() const { return cursor_; }

protected:
    void* cursor_ = nullptr;
};

class CIconCursor : public CCustomCursor {
public:
    // From the icon's low-resolution map; none without one.
    CIconCursor(const CIcon& icon, int hotX, int hotY);
    void BuildIconCursor(const CIcon& icon, int hotX, int hotY);
    // From the icon resource index: the id in decimal, or the name, at both
    // resolutions with the index's hot spot; failing that through the icon loader,
    // with the icon's hot spot (by id) or (8, 8) (by name).
    explicit CIconCursor(short id);
    explicit CIconCursor(const char* name);
    // The id's cursor as the constructor builds it, when there is none yet.
    void BuildIfNone(short id);
};

// The index's PNG data of the name at both resolutions for the state as one
// native cursor, or null when there is no low-resolution data.
void* CreateMultiResolutionImage(const char* name, int state);

// The system alert sound.
void Beep();
void BadDesktopClickSound();

// clang-format off
#define KALVEX_NAMED_CURSORS(X)                                                                                  \
  X(ArrowCursor, 26000) X(CopyArrowCursor, 26001) X(IBeamCursor, 26002) X(BaseBeamCursor, 26003)                 \
  X(CrossCursor, 26004) X(HandCursor, 26005) X(ClosedHandCursor, 26006) X(PointHandCursor, 26007)                \
  X(PlusMagCursor, 26008) X(MinusMagCursor, 26009) X(BlankMagCursor, 26010) X(DropperCursor, 26011)              \
  X(StartupCursor, 26012) X(NoCursor, 26014) X(UpCursor, 26015) X(SizeCursor, 26016) X(TtoBCursor, 26017)        \
  X(LtoRCursor, 26018) X(TLtoBRCursor, 26019) X(BLtoTRCursor, 26020) X(BarLtoRCursor, 26021)                     \
  X(BarTtoBCursor, 26022) X(OpenLtoRCursor, 26023) X(OpenTtoBCursor, 26024) X(ArrowPlainCursor, 26025)           \
  X(ArrowPlusCursor, 26026) X(ArrowMinusCursor, 26027) X(ArrowTimesCursor, 26028) X(ArrowPointCursor, 26029)     \
  X(ArrowMoveCursor, 26030) X(ArrowPivotCursor, 26031) X(CrossPlainCursor, 26032) X(CrossPlusCursor, 26033)      \
  X(CrossMinusCursor, 26034) X(TextIBeamCursor, 26035) X(TextBBeamCursor, 26036) X(TextVBeamCursor, 26037)       \
  X(Watches1Cursor, 26038) X(Watches2Cursor, 26039) X(Watches3Cursor, 26040) X(Watches4Cursor, 26041)           \
  X(Watches5Cursor, 26042) X(Watches6Cursor, 26043) X(Watches7Cursor, 26044) X(Watches8Cursor, 26045)           \
  X(ContextualCursor, 26046) X(DropperBlackCursor, 26047) X(DropperGrayCursor, 26048)                           \
  X(DropperWhiteCursor, 26049) X(DropperPlusCursor, 26050) X(DropperMinusCursor, 26051) X(CropCursor, 26052)     \
  X(ScissorsCursor, 26053) X(SamplerCursor, 26054) X(SamplerMoveCursor, 26055) X(RotateTCursor, 26056)           \
  X(RotateLCursor, 26057) X(RotateBCursor, 26058) X(RotateRCursor, 26059) X(RotateTLCursor, 26060)               \
  X(RotateTRCursor, 26061) X(RotateBLCursor, 26062) X(RotateBRCursor, 26063) X(StraightenCursor, 26064)          \
  X(MoveCursor, 26065) X(ScrubCursor, 26066) X(PaintBucketCursor, 26067) X(BWCrossCursor, 26068)                 \
  X(RedEyeCrossCursor, 26069) X(BWMoveCursor, 26070) X(TATCursor, 26071) X(InvisibleCursor, 26072)
// clang-format on

#define KALVEX_DECLARE_CURSOR(name, id) CIconCursor& name();
KALVEX_NAMED_CURSORS(KALVEX_DECLARE_CURSOR)
#undef KALVEX_DECLARE_CURSOR

CWaitCursor& WaitCursor();
CWaitCursor& AnimatedWaitCursor();

} // namespace Kalvex
