#pragma once
// Menu entries as menu messages see them: the item id and the state a handler reads
// and sets. A text entry keeps its state and key command; native menus join later.

#include "framework/foundation/CObjID.h"
#include "framework/foundation/CString.h"
#include "framework/ui/CKeyCommand.h"

namespace Kalvex {

class CMenu;

class CMenuItem {
public:
  explicit CMenuItem(CItemID id = CItemID()) : id_(id) {}
  virtual ~CMenuItem() = default;

  CItemID GetID() const { return id_; }

  virtual bool IsEnabled() const { return true; }
  virtual void SetEnabled(bool, CMenu* = nullptr, unsigned int = 0) {}
  virtual bool IsChecked() const { return false; }
  virtual void SetChecked(bool, CMenu* = nullptr, unsigned int = 0) {}
  virtual CString GetText() const { return CString(); }
  virtual void SetText(const CString&, CMenu* = nullptr, unsigned int = 0) {}
  virtual CItemID GetRadio() const { return CItemID(); }
  virtual void SetRadio(CItemID, CMenu* = nullptr, unsigned int = 0) {}

protected:
  CItemID id_;
};

class CTextItem : public CMenuItem {
public:
  CTextItem(const CString& text, CItemID id, unsigned int flags) : CMenuItem(id), flags_(flags), text_(text) {}

  bool IsEnabled() const override { return flags_ & 4; }
  void SetEnabled(bool on, CMenu* = nullptr, unsigned int = 0) override { flags_ = on ? flags_ | 4 : flags_ & ~4u; }
  bool IsChecked() const override { return flags_ & 8; }
  void SetChecked(bool on, CMenu* = nullptr, unsigned int = 0) override { flags_ = on ? flags_ | 8 : flags_ & ~8u; }
  CString GetText() const override { return text_; }
  void SetText(const CString& text, CMenu* = nullptr, unsigned int = 0) override { text_ = text; }

  virtual CKeyCommand GetCommand() const { return command_; }
  virtual void SetCommand(const CKeyCommand& command, CMenu* = nullptr, unsigned int = 0) { command_ = command; }

private:
  unsigned int flags_;
  CString text_;
  CKeyCommand command_;
};

}  // namespace Kalvex
