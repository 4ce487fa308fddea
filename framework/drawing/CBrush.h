#pragma once
// How areas are filled: a handle to a shared, copy-on-write record of colours,
// texture, draw mode and theme numbers. Applying it to a port sets the fill colour,
// the line dash, the line width (with a pen) and the blend mode of the port's
// context; the background colour and the 8 x 8 pattern are kept but never painted.
#include <cstdint>

#include "framework/drawing/CColor.h"
#include "framework/drawing/CDrawHandle.h"
#include "framework/drawing/CTexture.h"
#include "framework/drawing/DrawModes.h"

namespace Native {
class GraphicsContext;
}

namespace Kalvex {

class CPen;
class CSystemPort;

// The framework's pattern type; brushes and pens accept it and ignore it.
class CPattern {};

class CBrushData {
public:
    CBrushData() { Update(); }
    // Colours, texture, mode and theme fields into a record of its own.
    CBrushData(const CBrushData& other);
    CBrushData& operator=(const CBrushData&) = delete;

    bool Equals(const CBrushData& other) const;
    Native::GraphicsContext* DoApply(CSystemPort& port, bool withMode, const CPen* pen) const;
    Native::GraphicsContext* Apply(CSystemPort& port) const { return DoApply(port, true, nullptr); }
    Native::GraphicsContext* ApplyErase(CSystemPort& port) const { return DoApply(port, false, nullptr); }
    Native::GraphicsContext* ApplyWithPen(CSystemPort& port, const CPen& pen) const
    {
        return DoApply(port, true, &pen);
    }
    void Update();
    // Every field but the count back to the defaults.
    void Reset();

    std::int32_t refCount = 1;
    CColor foreground = 0;
    CColor background = 0x00FFFFFF;
    CTexture texture;
    EDrawMode mode = kDrawCopy;
    EDrawTheme theme = kDrawPlain;
    short themeBrush = 0;
    short themeTextColor = 0;
    unsigned int themeBackground = 0;
    unsigned int themeState = 0;
    Pattern cachedPattern;
    RGBColor cachedForeground;
    RGBColor cachedBackground;
    std::int32_t cachedBlendMode = 17;
    unsigned short cachedPatternSize[2] = {8, 8};
};

class CBrush : public CDrawHandle<CBrushData> {
public:
    explicit CBrush(EDrawMode m = kDrawCopy);
    CBrush(const CColor& c, EDrawMode m);
    CBrush(const CTexture& t, EDrawMode m);
    CBrush(const CTexture& t, const CColor& fore, const CColor& back, EDrawMode m);
    CBrush(EDrawTheme k, short brush, short textColor, unsigned int backgroundKind, unsigned int state, EDrawMode m);
    CBrush(const CBrush& other) = default;
    CBrush& operator=(const CBrush& other) = default;
    ~CBrush() = default;

    // Each resets every other field to the defaults.
    void Set(EDrawMode m);
    void Set(const CColor& c, EDrawMode m);
    void Set(const CTexture& t, EDrawMode m);
    void Set(const CTexture& t, const CColor& fore, const CColor& back, EDrawMode m);
    void Set(const CPattern&, EDrawMode m);
    void Set(EDrawTheme k, short brush, short textColor, unsigned int backgroundKind, unsigned int state, EDrawMode m);
    void SetForeground(const CColor& c);
    void SetBackground(const CColor& c);
    void SetColors(const CColor& fore, const CColor& back);
    void SetTexture(const CTexture& t);
    void SetPattern(const CPattern&);
    void SetMode(EDrawMode m);
    void SetTheme(EDrawTheme k, short brush, short textColor, unsigned int backgroundKind, unsigned int state);

    bool Equals(const CBrush& other) const { return CDrawHandle::Equals(other); }
    const CBrushData& Data() const { return *data_; }
    CColor GetForeground() const { return data_->foreground; }
    CColor GetBackground() const { return data_->background; }
    const CTexture& GetTexture() const { return data_->texture; }
    EDrawMode GetMode() const { return data_->mode; }
    EDrawTheme GetTheme() const { return data_->theme; }
    std::int32_t RefCount() const { return data_ ? data_->refCount : 0; }

private:
    template <typename F>
    void Change(F&& change);
};

} // namespace Kalvex
