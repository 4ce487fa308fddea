#pragma once
// How lines are stroked: a handle to a shared, copy-on-write record like a brush's,
// with a size. Applying it sets the stroke colour, the line dash, a line width of
// half the larger of width and height, and the blend mode. Wherever a width w and a
// height h are taken, a negative h means h = w.
#include <cstdint>

#include "framework/drawing/CBrush.h"

namespace Kalvex {

class CPenData {
public:
    CPenData() { Update(); }
    CPenData(const CPenData& other);
    CPenData& operator=(const CPenData&) = delete;

    bool Equals(const CPenData& other) const;
    // The float has no effect.
    Native::GraphicsContext* Apply(CSystemPort& port, float scale) const;
    void Update();
    void Reset();

    std::int32_t refCount = 1;
    CColor foreground = 0;
    CColor background = 0x00FFFFFF;
    CTexture texture;
    std::int32_t width = 1;
    std::int32_t height = 1;
    EDrawMode mode = kDrawCopy;
    EDrawTheme theme = kDrawPlain;
    short themeBrush = 0;
    short themeTextColor = 0;
    Pattern cachedPattern;
    RGBColor cachedForeground;
    RGBColor cachedBackground;
    std::int32_t cachedBlendMode = 17;
    unsigned short cachedPatternSize[2] = {8, 8};
};

class CPen : public CDrawHandle<CPenData> {
public:
    explicit CPen(int w = 1, int h = -1, EDrawMode m = kDrawCopy);
    CPen(const CColor& c, int w, int h, EDrawMode m);
    CPen(const CTexture& t, int w, int h, EDrawMode m);
    CPen(const CTexture& t, const CColor& fore, const CColor& back, int w, int h, EDrawMode m);
    CPen(const CPattern&, int w, int h, EDrawMode m);
    CPen(const CBrush& b, int w, int h);
    CPen(const CPen& p, int w, int h);
    CPen(EDrawTheme k, short brush, short textColor, int w, int h, EDrawMode m);
    CPen(const CPen& other) = default;
    CPen& operator=(const CPen& other) = default;
    ~CPen() = default;

    // Each resets every other field to the defaults.
    void Set(int w, int h, EDrawMode m);
    void Set(const CColor& c, int w, int h, EDrawMode m);
    void Set(const CTexture& t, int w, int h, EDrawMode m);
    void Set(const CTexture& t, const CColor& fore, const CColor& back, int w, int h, EDrawMode m);
    void Set(const CPattern&, int w, int h, EDrawMode m);
    void Set(EDrawTheme k, short brush, short textColor, int w, int h, EDrawMode m);
    // The fields the matching constructors take.
    void Set(const CBrush& b, int w, int h);
    void Set(const CPen& p, int w, int h);
    void SetForeground(const CColor& c);
    void SetBackground(const CColor& c);
    void SetColors(const CColor& fore, const CColor& back);
    void SetTexture(const CTexture& t);
    void SetPattern(const CPattern&);
    void SetMode(EDrawMode m);
    void SetSize(int w, int h);
    void SetTheme(EDrawTheme k, short brush, short textColor);

    bool Equals(const CPen& other) const { return CDrawHandle::Equals(other); }
    const CPenData& Data() const { return *data_; }
    CColor GetForeground() const { return data_->foreground; }
    int GetWidth() const { return data_->width; }
    int GetHeight() const { return data_->height; }
    EDrawMode GetMode() const { return data_->mode; }
    std::int32_t RefCount() const { return data_ ? data_->refCount : 0; }

private:
    template <typename F>
    void Change(F&& change);
};

} // namespace Kalvex
