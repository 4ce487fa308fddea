#pragma once
// The root of every failure the framework throws, by value, caught by reference.
// It carries a task text (what was being done) and an error text (what went
// wrong), both localisable keys resolved only when shown, and says whether the
// user is told at all (IsSilent) and whether by an alert rather than a beep.
// A plain CException stands for a failure of no known kind.

namespace Kalvex {

class CString;

class CException {
public:
    CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    virtual ~CException();

    virtual bool IsSilent() const;
    virtual bool ShowAlert() const;
    virtual CString Task() const;
    virtual void GetTask(CString& task) const;
    virtual void SetTask(const CString& task);
    virtual CString Error() const;
    virtual void GetError(CString& error) const;
    virtual void SetError(const CString& error);
};

} // namespace Kalvex
