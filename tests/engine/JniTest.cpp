/*
 * Checks that the JNI helper reports failure through its return values and null fields when no
 * Java VM is set, so callers can test the result and skip the Java call.
 */
#include "engine/services/Jni.h"

#include <gtest/gtest.h>

using engine::JniHelper;
using engine::JniMethodInfo;

// The desktop host records no Java VM: every lookup fails quietly and the
// caller skips its Java call.
TEST(JniTest, HelloJniWithoutAVm) {
    // The VM is shared static state, so each test clears it rather than rely on what ran before.
    JniHelper::setJavaVM(nullptr);
    JniMethodInfo info;
    if (JniHelper::getStaticMethodInfo(info, "com/kivora/Whiskerby/Whiskerby", "showMore",
                                       "()Lcom/kivora/Whiskerby/Whiskerby;")) {
        // Shows the calling pattern for a successful lookup: call first, then delete the local
        // class reference. Here, getting this far is a failure.
        info.env->CallStaticObjectMethod(info.classID, info.methodID);
        info.env->DeleteLocalRef(info.classID);
        FAIL() << "no VM, no method";
    }
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
}

TEST(JniTest, EveryCallFailsWithoutAVm) {
    JniHelper::setJavaVM(nullptr);
    JniMethodInfo info;
    EXPECT_EQ(JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    EXPECT_FALSE(JniHelper::getMethodInfo(info, "com/kivora/Whiskerby/Whiskerby", "adshow", "()V"));
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "com/kivora/Whiskerby/Whiskerby", "getInstance", "()V"));
    EXPECT_EQ(JniHelper::newStringUTF("90"), nullptr);
    EXPECT_EQ(JniHelper::jstringToString(nullptr), "");
    EXPECT_FALSE(JniHelper::clearException(nullptr));
    EXPECT_EQ(info.env, nullptr);
}
