#pragma once
// Fonts of the platform: interned, so the same family, size and traits always give
// the same object, which lives for the rest of the process. A family the font
// configuration does not have gives no font; nothing is substituted.
#include <memory>
#include <string>

namespace Native {

// Trait bits, as the platform's font manager numbers them.
constexpr unsigned int kItalicFontMask = 0x01;
constexpr unsigned int kBoldFontMask = 0x02;
constexpr unsigned int kExpandedFontMask = 0x20;
constexpr unsigned int kCondensedFontMask = 0x40;

class Font {
public:
    // Traits outside the four masks are ignored. Size in points, above 0.
    static std::shared_ptr<const Font> WithFamily(const std::string& family, unsigned int traits, double size);

    // The same family and traits at another size; the same font for the same size.
    std::shared_ptr<const Font> ToSize(double size) const;
    // The same family and size with the trait(s) added (bold, italic, expanded,
    // condensed; expanded and condensed exclude each other).
    std::shared_ptr<const Font> ToHaveTrait(unsigned int trait) const;

    const std::string& FamilyName() const { return family_; }
    double PointSize() const { return size_; }
    unsigned int Traits() const { return traits_; }
    // Distances in points: above the baseline, below it (a negative number, as the
    // platform reports it), the extra line gap, and the widest glyph advance.
    double Ascender() const { return ascender_; }
    double Descender() const { return descender_; }
    double Leading() const { return leading_; }
    double MaxAdvance() const { return maxAdvance_; }

    // Interface fonts, all of one family (DejaVu Sans); a size of 0 or less means
    // the font's usual size.
    static double SystemFontSize(); // 13
    static double SmallSystemFontSize(); // 11
    static double LabelFontSize(); // 10
    static std::shared_ptr<const Font> SystemFontOfSize(double size);
    static std::shared_ptr<const Font> BoldSystemFontOfSize(double size);
    static std::shared_ptr<const Font> LabelFontOfSize(double size);
    static std::shared_ptr<const Font> MessageFontOfSize(double size);
    static std::shared_ptr<const Font> MenuBarFontOfSize(double size);
    static std::shared_ptr<const Font> MenuFontOfSize(double size);
    static std::shared_ptr<const Font> TitleBarFontOfSize(double size);
    static std::shared_ptr<const Font> ControlContentFontOfSize(double size);
    static std::shared_ptr<const Font> PaletteFontOfSize(double size);
    static std::shared_ptr<const Font> ToolTipsFontOfSize(double size);

    // The drawing code's description of the font (a pango font description string).
    const std::string& Description() const { return description_; }

private:
    Font(std::string family, unsigned int traits, double size);

    std::string family_;
    unsigned int traits_ = 0;
    double size_ = 0;
    double ascender_ = 0, descender_ = 0, leading_ = 0, maxAdvance_ = 0;
    std::string description_;
};

} // namespace Native
