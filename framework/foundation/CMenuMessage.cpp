/*
 * Carries a menu item's id as a message and gives the handler access to the item behind it. Reads
 * and changes are forwarded to the item; without one, reads return false or an empty value and
 * changes do nothing.
 */
#include "framework/foundation/CMenuMessage.h"

#include "framework/ui/CMenuItem.h"

namespace Kalvex {

namespace {
CObjID AsObjID(CItemID id)
{
    // The item id's value becomes the message id, so a handler can tell from the id which item was
    // meant.
    return CObjID::FromValue(id.GetValue());
}
} // namespace

CMenuMessage::CMenuMessage() : CMessage(kID_NULL) {}

CMenuMessage::CMenuMessage(CItemID id, CMenuItem* item, bool keyCommand)
    : CMessage(AsObjID(id)), item_(item), keyCommand_(keyCommand)
{}

CMenuMessage::CMenuMessage(CItemID id, CMenuItem* item, CMenu* menu, unsigned int index, bool keyCommand)
    : CMessage(AsObjID(id)), item_(item), menu_(menu), index_(index), keyCommand_(keyCommand)
{}

bool CMenuMessage::IsEnabled() const
{
    return item_ && item_->IsEnabled();
}
bool CMenuMessage::IsChecked() const
{
    return item_ && item_->IsChecked();
}
CString CMenuMessage::GetText() const
{
    return item_ ? item_->GetText() : CString();
}
CItemID CMenuMessage::GetRadio() const
{
    return item_ ? item_->GetRadio() : CItemID();
}

void CMenuMessage::SetEnabled(bool on) const
{
    // The method is const because it changes the item, not the message. The menu and index go
    // along to say which entry is meant.
    if (item_)
        item_->SetEnabled(on, menu_, index_);
}
void CMenuMessage::SetChecked(bool on) const
{
    if (item_)
        item_->SetChecked(on, menu_, index_);
}
void CMenuMessage::SetText(const CString& text) const
{
    if (item_)
        item_->SetText(text, menu_, index_);
}
void CMenuMessage::SetRadio(CItemID radio) const
{
    if (item_)
        item_->SetRadio(radio, menu_, index_);
}

CKeyCommand CMenuMessage::GetCommand() const
{
    // The cast gives null both for no item and for one that is not a CTextItem; either way the
    // result is a default command.
    const auto* text = dynamic_cast<const CTextItem*>(item_);
    return text ? text->GetCommand() : CKeyCommand();
}

void CMenuMessage::SetCommand(const CKeyCommand& command) const
{
    // For such items the new command is silently ignored.
    if (auto* text = dynamic_cast<CTextItem*>(item_))
        text->SetCommand(command, menu_, index_);
}

} // namespace Kalvex
