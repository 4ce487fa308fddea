#pragma once
// The framework's font: a handle to a shared, copy-on-write record holding a
// platform font with the framework's own description of it (size, traits, text
// colours, text mode). Applying it to a port makes the platform font the
// context's, the foreground the stroke colour, and in opaque text mode the
// background the fill colour.
#include <cstdint>
#include <memory>

#include "framework/drawing/CColor.h"
#include "framework/drawing/CDrawHandle.h"
#include "framework/drawing/DrawModes.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CString.h"

namespace Native {
class Font;
class GraphicsContext;
} // namespace Native

namespace Kalvex {

class CSystemPort;

using NativeFont = std::shared_ptr<const Native::Font>;

// The interface fonts by number: 0 System, 1 Application, then UI, UILarge,
// UIMedium, UISmall and UIMicro, each plain, bold, italic and bold italic.
using EFont = std::int32_t;
constexpr EFont kFontSystem = 0, kFontApplication = 1;
constexpr EFont kFontUI = 2, kFontUIBold = 3, kFontUIItalic = 4, kFontUIBoldItalic = 5;
constexpr EFont kFontUILarge = 6, kFontUILargeBold = 7, kFontUILargeItalic = 8, kFontUILargeBoldItalic = 9;
constexpr EFont kFontUIMedium = 10, kFontUIMediumBold = 11, kFontUIMediumItalic = 12, kFontUIMediumBoldItalic = 13;
constexpr EFont kFontUISmall = 14, kFontUISmallBold = 15, kFontUISmallItalic = 16, kFontUISmallBoldItalic = 17;
constexpr EFont kFontUIMicro = 18, kFontUIMicroBold = 19, kFontUIMicroItalic = 20, kFontUIMicroBoldItalic = 21;

// Trait bits of the record.
constexpr std::uint16_t kTraitBold = 1, kTraitItalic = 2, kTraitUnderline = 4, kTraitOutline = 8, kTraitShadow = 16,
                        kTraitCondense = 32, kTraitExtend = 64;
constexpr std::uint16_t kNoThemeFont = 200;

// Style flags (bits 0 bold, 1 italic, 2 underline, 3 nothing, 4 outline, 5 shadow,
// 6 condense, 7 extend) to traits and back; flag bit 3 never comes back.
std::uint16_t StyleToTraits(CFlags<unsigned int> style);
CFlags<unsigned int> TraitsToStyle(std::uint16_t traits);
// The traits the platform's font manager knows, as its trait mask.
unsigned int TraitsToNativeMask(std::uint16_t traits);

// The appearance manager's theme font numbers; null for those without a font.
NativeFont ThemeFontToNSFont(unsigned short themeFont);

class CFontSpec {
public:
    CFontSpec() = default;
    CFontSpec(NativeFont nativeFont, short size, short traits)
        : themeFont(kNoThemeFont), nativeFont(std::move(nativeFont)), size(size), traits(traits)
    {}
    CFontSpec(unsigned short themeFont, short size, short traits, short extra)
        : themeFont(themeFont), size(size), traits(traits), extra(extra)
    {}

    unsigned short themeFont = 0;
    NativeFont nativeFont;
    short size = 12;
    short traits = 0;
    short extra = -1;
};

class CFontData {
public:
    CFontData();
    // Everything but the name into a record of its own.
    CFontData(const CFontData& other);
    CFontData& operator=(const CFontData&) = delete;

    // The same platform font object, size, traits, theme font, colours and text mode.
    bool Equals(const CFontData& other) const;
    void SetFont(const CString& name, int size, CFlags<unsigned int> style);
    NativeFont CreateFont(const CString& name, int size, CFlags<unsigned int> style);
    void Update();
    // The double has no effect.
    Native::GraphicsContext* Apply(CSystemPort& port, double scale) const;

    std::int32_t refCount = 1;
    CColor foreground = 0;
    CColor background = 0x00FFFFFF;
    ETextMode textMode = kTextTransparent;
    NativeFont nativeFont;
    CFlags<unsigned int> style;
    std::int16_t size = 12;
    std::uint16_t traits = 0;
    std::uint16_t themeFont = kNoThemeFont;
    RGBColor cachedForeground;
    RGBColor cachedBackground;
    std::int16_t cachedTextMode = 0;
    CString name;
};

class CFont : public CDrawHandle<CFontData> {
public:
    explicit CFont(ETextMode m = kTextTransparent);
    CFont(const CString& name, int size, CFlags<unsigned int> style, ETextMode m);
    CFont(const CString& name, int size, CFlags<unsigned int> style, const CColor& fore, ETextMode m);
    CFont(const CString& name, int size, CFlags<unsigned int> style, const CColor& fore, const CColor& back,
          ETextMode m);
    CFont(const CFontSpec& fontSpec, ETextMode m);
    CFont(unsigned short themeFont, ETextMode m);
    CFont(unsigned short themeFont, short, ETextMode m);
    CFont(NativeFont nativeFont, short size, short traits, ETextMode m);
    CFont(const CFont& other, int size, CFlags<unsigned int> style, ETextMode m);
    CFont(const CFont& other) = default;
    CFont& operator=(const CFont& other) = default;
    ~CFont() = default;

    bool Equals(const CFont& other) const { return CDrawHandle::Equals(other); }
    const CFontData& Data() const { return *data_; }
    std::int32_t RefCount() const { return data_ ? data_->refCount : 0; }

    CString GetName() const;
    int GetSize() const { return data_->size; }
    CFlags<unsigned int> GetStyle() const { return TraitsToStyle(data_->traits); }
    CString GetDescription() const;
    unsigned int GetOSEncoding() const;
    unsigned int GetOSBaseEncoding() const;
    const NativeFont& GetNativeFont() const { return data_->nativeFont; }
    CColor GetForeground() const { return data_->foreground; }
    CColor GetBackground() const { return data_->background; }
    ETextMode GetMode() const { return data_->textMode; }

    void SetFont(const CString& name, int size, CFlags<unsigned int> style);
    void SetName(const CString& name);
    void SetSize(int size);
    void SetStyle(CFlags<unsigned int> style);
    void SetSizeAndStyle(int size, CFlags<unsigned int> style, ETextMode m);
    void SetForeground(const CColor& c);
    void SetBackground(const CColor& c);
    void SetColors(const CColor& fore, const CColor& back);
    void SetMode(ETextMode m);

private:
    void InitializeFont(const CString& name, int size, CFlags<unsigned int> style);
    void ThemeFont(unsigned short themeFont, short traits, ETextMode m);
    template <typename F>
    void Change(F&& change);
};

// The vertical metrics of a font as a port measures them.
class CFontMetrics {
public:
    CFontMetrics() = default;
    // As the port measures its current font, or the given one (all zero without a
    // native font).
    explicit CFontMetrics(CSystemPort& port);
    CFontMetrics(const CFont& font, CSystemPort& port);
    bool Equals(const CFontMetrics& o) const
    {
        return ascent == o.ascent && descent == o.descent && leading == o.leading && widMax == o.widMax;
    }

    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t leading = 0;
    std::int32_t widMax = 0;
};

// A base font with its family and size replaced by two localisable keys; a key
// resolving to "<default>" keeps the base's.
CFont MakeFrameworkFont(const CString& nameKey, const CString& sizeKey, CFlags<unsigned int> style, const CFont& base);

} // namespace Kalvex
