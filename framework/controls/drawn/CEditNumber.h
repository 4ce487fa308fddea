/*
 * Keeps a number beside the text of a CEditString and ties the two together through overridable
 * conversions. Callers set values, limits, increments and format bits; the overridden text field
 * events read the text back, pin it and send CValMsg reports. Conversion can be changed in two
 * ways, by overriding the virtual methods or by installing hooks, and a hook is asked first. The
 * setters for value, limits, format and mixed state rewrite the text, so the display follows them
 * at once.
 */
#pragma once
// The framework's field for one number: a text field holding a value between a
// minimum and a maximum, shown in one of the number formats, stepped by the arrow
// keys and by scrubbing, and pinned into its range when the user commits it, with
// the out-of-range alert unless the field was told not to.

#include "framework/controls/drawn/CNumber.h"
#include "framework/controls/drawn/EditNumberRules.h"
#include "framework/controls/native/CEditString.h"

namespace Kalvex {

class CMouseState;
class CEditNumber;

// Measures as a text field does.
template <>
class CPaneBuilder<CEditNumber> : public CPaneBuilder<CEditString> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CEditString>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

// After SetValue or GetValue has run, value_ lies within the limits; the text may be out of range
// until the field is entered or gives up the focus.
class CEditNumber : public CEditString {
public:
    using ValToStr = bool (*)(CEditNumber&, CString&, const CNumber&, void*);
    using StrToVal = bool (*)(CEditNumber&, const CString&, CNumber&, void*);

    CEditNumber(CView& parent, const CRectL& frame, const CRectL& whiteSpace, CFlags<unsigned int> options,
                CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> editOptions, const CFont& font,
                ETextAlign align, int maxCharacters, CFlags<unsigned int> format, int digits, CNumber value,
                CNumber minimum, CNumber maximum, CNumber minorInc, CNumber majorInc);
    // From a layout: as a one-line text field, then "number_value", "number_minimum",
    // "number_maximum", the increments, "number_format" and "decimal_digits".
    CEditNumber(CView& parent, CExpressView& layout);
    ~CEditNumber() override;

    static CPaneBuilder<CEditNumber>* GetBuilder();

    // The built-in conversion, used when no hook is set or the hook declines. An override changes
    // the wording of the limits in the alert too.
    virtual CString ConvertValToStr(const CNumber& value);
    virtual CNumber ConvertStrToVal(const CString& text);
    // The number the text stands for, before pinning. GetValue is the one to call for a number
    // within the limits.
    virtual CNumber RawValue();
    virtual CNumber GetValue();
    virtual CNumber GetMinimum() const { return minimum_; }
    virtual CNumber GetMaximum() const { return maximum_; }
    virtual void SetValue(const CNumber& value);
    virtual void SetMinimum(const CNumber& m);
    virtual void SetMaximum(const CNumber& m);
    virtual bool GetMixed() const { return mixed_; }
    virtual void SetMixed(bool mixed);
    virtual void SetLimits(const CNumber& minimum, const CNumber& maximum);
    virtual void SetValueAndLimits(const CNumber& value, const CNumber& minimum, const CNumber& maximum);
    // These four switches each change one bit of format_ and leave the text alone if the bit
    // already has the wanted state.
    virtual void SetDecimalFormat(bool on) { SetFormatBit(kNumber_Decimal, on); }
    virtual void SetFixedDecimal(bool on) { SetFormatBit(kNumber_FixedDecimal, on); }
    virtual void SetIntegerPad(bool on) { SetFormatBit(kNumber_PadInteger, on); }
    virtual void SetShowPlus(bool on) { SetFormatBit(kNumber_ShowPlus, on); }
    virtual void SetFormatDigits(int digits);
    // Increments are only stored; they take effect at the next arrow key or scrub, and the text
    // does not change.
    virtual void SetMinorInc(const CNumber& inc) { minorInc_ = inc; }
    virtual void SetMajorInc(const CNumber& inc) { majorInc_ = inc; }
    virtual CNumber IncrementValue(const CNumber& value, const CNumber& step);
    virtual void Increment(const CNumber& step);
    // A negative step through Increment, so 2 becomes -2 and wrapping, pinning and reporting work
    // the same in both directions.
    virtual void Decrement(const CNumber& step) { Increment(CNumber(-step.Value())); }
    virtual void ScrubEdit(const CMouseState& m, double amount, int reason, bool focus);
    virtual void GetValToStr(ValToStr& hook, void*& data) const { hook = valToStr_, data = valToStrData_; }
    // The data pointer is stored as given and passed back to the hook. The field does not free it,
    // so it must stay valid while the hook is set.
    virtual void SetValToStr(ValToStr hook, void* data) { valToStr_ = hook, valToStrData_ = data; }
    virtual void ClearValToStr() { SetValToStr(nullptr, nullptr); }
    virtual void GetStrToVal(StrToVal& hook, void*& data) const { hook = strToVal_, data = strToValData_; }
    virtual void SetStrToVal(StrToVal hook, void* data) { strToVal_ = hook, strToValData_ = data; }
    virtual void ClearStrToVal() { SetStrToVal(nullptr, nullptr); }
    // False keeps the focus in the field, which happens only after the alert was shown.
    bool ConfirmSurrender(bool force) override;
    // True when the alert was shown.
    virtual bool AlertOutOfRange();

    void Click(const CMouseClick& click) override;
    bool CanScrub() const override;
    // Scrubbing the field itself takes the focus first; an owner that wants otherwise calls
    // ScrubEdit with focus false.
    void Scrub(const CMouseState& m, double amount, int reason) override { ScrubEdit(m, amount, reason, true); }
    // Rewrites the text from its own pinned number, so the field shows its standard format when
    // this is called.
    void BullseyeSelect() override { SetValue(GetValue()); }
    void Changed() override;
    bool Entered() override;
    bool IsValidKey(const CKeyboardMessage& m) override;
    bool PreprocessKey(const CKeyboardMessage& m, bool& passOn) override;

    unsigned int GetFormat() const { return format_; }
    int GetFormatDigits() const { return digits_; }

private:
    void SetFormatBit(unsigned int bit, bool on);
    void SendNumber(int reason, const CNumber& value, const CNumber& oldValue, const CNumber& startValue);
    void SendNumber(int reason, const CNumber& value, const CNumber& oldValue, const CNumber& startValue,
                    const CMouseState& m);
    bool InRange(const CNumber& raw) const;

    CNumber value_, minimum_, maximum_;
    bool mixed_ = false;
    // scrubStart_ holds the value from before the current scrub and matters only between its first
    // and last report.
    CNumber minorInc_, majorInc_, scrubStart_;
    unsigned int format_ = 0;
    int digits_ = 2;
    ValToStr valToStr_ = nullptr;
    void* valToStrData_ = nullptr;
    StrToVal strToVal_ = nullptr;
    void* strToValData_ = nullptr;
};

} // namespace Kalvex
