#pragma once
// What drawing needs of the process object, which lives in the layers above it:
// its colour theme, highlight colour, font theme and font hook. The process
// registers itself here when it is made and leaves when it dies; the answers of
// the base class are those of a plain process. Without a process the free
// functions answer as a plain process does.
#include "framework/drawing/CFont.h"

namespace Kalvex {

class CProcessAppearance {
public:
    // The running process, or null before there is one.
    static CProcessAppearance* Get() { return current_; }

    // 0 to 3 from the lightest look to the darkest.
    virtual int GetColorTheme() const { return 2; }
    virtual int GetHighlightColor() const { return 0; }
    virtual int GetFontTheme() const { return 0; }
    // May adjust an interface font in place before the theme keeps it.
    virtual void MakeFont(EFont, CFont&) {}

protected:
    CProcessAppearance() { current_ = this; }
    CProcessAppearance(const CProcessAppearance&) = delete;
    CProcessAppearance& operator=(const CProcessAppearance&) = delete;
    // Makes the process the running one again after another has come and gone.
    static void Reinstate(CProcessAppearance* process) { current_ = process; }
    virtual ~CProcessAppearance()
    {
        if (current_ == this)
            current_ = nullptr;
    }

private:
    static inline CProcessAppearance* current_ = nullptr;
};

int GetProcessColorTheme();
int GetProcessHighlightColor();
int GetProcessFontTheme();
void MakeProcessFont(EFont which, CFont& font);

} // namespace Kalvex
