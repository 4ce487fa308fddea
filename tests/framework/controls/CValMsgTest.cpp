/*
 * Checks that a CValMsg keeps its type and fields through Clone, and that SendValue returns false
 * when no supervisor takes the message.
 */
#include "framework/controls/native/CValMsg.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/drawn/CNumber.h"
#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CMessenger.h"

using namespace Kalvex;

namespace {

TEST(CValMsg, CloneKeepsTheThreeNumbersTheReasonAndTheFields)
{
    CValMsg<CNumber> m(nullptr, CKeyboardMod(8), CSystemTime(12.5), CObjID("Test/Message"), 7, 3.25, 2, -1);
    std::unique_ptr<CMessage> copy(m.Clone());
    // Clone returns a plain CMessage pointer; the cast succeeds only if the copy kept its full
    // type.
    auto* typed = dynamic_cast<CValMsg<CNumber>*>(copy.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ(7, typed->GetReason());
    EXPECT_EQ(CObjID("Test/Message"), typed->ID());
    EXPECT_EQ(3.25, typed->GetValue().Value());
    EXPECT_EQ(2.0, typed->GetOldValue().Value());
    EXPECT_EQ(-1.0, typed->GetStartValue().Value());
    EXPECT_EQ(12.5, typed->GetTime().GetSeconds());
    EXPECT_EQ(m.GetModifiers().GetFlags(), typed->GetModifiers().GetFlags());
}

TEST(CValMsg, AValueMessageThatNobodyHandlesReturnsFalseAtTheTop)
{
    struct Top : CMessenger {};
    struct Child : CMessenger {
        explicit Child(CMessenger* s) { SetSupervisor(s); }
    };
    // Top comes first so that it outlives the child pointing at it. Neither struct overrides
    // HandleValue, so nothing on the way up takes the message.
    Top top;
    Child child(&top);
    EXPECT_FALSE(child.SendValue(CValMsg<CNumber>(&child, CObjID("Test/Child"), 2, 1, 0, 0)));
}

} // namespace
