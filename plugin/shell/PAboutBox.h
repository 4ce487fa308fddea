#pragma once
// The plug-in's about window: the picture "About.png" filling a fixed 400 by 350
// window, the title, three lines of text and the version over it. Built in code; it
// closes at the first click anywhere in it and at the OK or Cancel key.
#include "framework/pixels/CIcon.h"
#include "framework/ui/CDialog.h"

namespace Kalvex {
class CStaticText;
}

namespace Project {

class PAboutBox : public Kalvex::CDialog {
public:
    // Tab stops only: the user cannot move, size, close or zoom it.
    static constexpr unsigned int kFeatures = 512;
    static constexpr int kWidth = 400, kHeight = 350;

    explicit PAboutBox(Kalvex::CExecutable* owner);
    ~PAboutBox() override;

    void Draw(const Kalvex::CViewState& s) override;
    void ClickView(const Kalvex::CMouseClick& click) override;
    void Click(const Kalvex::CMouseClick& click) override;
    bool HandleKeyboard(const Kalvex::CKeyboardMessage& message) override;
    void DoBuild() override;
    void DoDispose() override;

    Kalvex::CStaticText* GetTitleText() const { return title_; }
    Kalvex::CStaticText* GetBodyText() const { return body_; }
    Kalvex::CStaticText* GetVersionText() const { return version_; }
    const Kalvex::CIcon& GetPicture() const { return picture_; }

private:
    Kalvex::CIcon picture_;
    Kalvex::CStaticText* title_ = nullptr;
    Kalvex::CStaticText* body_ = nullptr;
    Kalvex::CStaticText* version_ = nullptr;
};

// Shows the about box modally over the owner until it closes.
void RunAboutBox(Kalvex::CExecutable* owner);

} // namespace Project
