// Animator parameters as the game sets them and poses read them.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;

class AnimatorTest : public EngineTest {};

TEST_F(AnimatorTest, BoolsTriggersAndNumbersAreSeparateByKindAndName) {
    auto& a = GameObject::Create("StickMan").AddComponent<Animator>();
    EXPECT_FALSE(a.GetBool("isRunning"));
    a.SetBool("isRunning", true);
    a.SetBool("isLost", false);
    EXPECT_TRUE(a.GetBool("isRunning"));
    EXPECT_FALSE(a.GetBool("isLost"));
    EXPECT_FALSE(a.GetTrigger("isRunning")); // a trigger of the same name is another parameter
    a.SetTrigger("Jump");
    EXPECT_TRUE(a.GetTrigger("Jump"));
    EXPECT_TRUE(a.ConsumeTrigger("Jump"));
    EXPECT_FALSE(a.ConsumeTrigger("Jump"));
    a.SetFloat("Speed", 2.5f);
    a.SetInteger("State", 3);
    EXPECT_EQ(a.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(a.GetInteger("State"), 3);
    const auto v = a.Version();
    a.SetBool("isWon", true);
    EXPECT_GT(a.Version(), v);
}
