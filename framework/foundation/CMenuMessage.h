#pragma once
// The question a menu asks its receivers before it shows (or while it matches a key
// command): the item, its menu and position. The state setters change the item, not
// the message, and do nothing without an item.

#include "framework/foundation/CMessage.h"
#include "framework/foundation/CString.h"
#include "framework/ui/CKeyCommand.h"

namespace Kalvex {

class CMenu;

class CMenuMessage : public CMessage {
public:
    CMenuMessage();
    CMenuMessage(CItemID id, CMenuItem* item, bool keyCommand);
    CMenuMessage(CItemID id, CMenuItem* item, CMenu* menu, unsigned int index, bool keyCommand);
    CMessage* Clone() const override { return new CMenuMessage(*this); }

    CMenuItem* GetItem() const { return item_; }
    CMenu* GetMenu() const { return menu_; }
    unsigned int GetIndex() const { return index_; }
    bool ForKeyCommand() const { return keyCommand_; }

    bool IsEnabled() const;
    bool IsChecked() const;
    CString GetText() const;
    CItemID GetRadio() const;
    void SetEnabled(bool on) const;
    void SetChecked(bool on) const;
    void SetText(const CString& text) const;
    void SetRadio(CItemID radio) const;
    CKeyCommand GetCommand() const;
    void SetCommand(const CKeyCommand& command) const;

private:
    CMenuItem* item_ = nullptr;
    CMenu* menu_ = nullptr;
    unsigned int index_ = 0;
    bool keyCommand_ = false;
};

} // namespace Kalvex
