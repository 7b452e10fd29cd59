// demoClass against the full Java stand-ins.
#include <gtest/gtest.h>

#include "JavaNames.h"
#include "JvmSupport.h"
#include "Operations.h"
#include "demoClass.h"
#include "engine/ServiceTestSupport.h"

using namespace jvmtest;

namespace {

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (standInKind() != "full") GTEST_SKIP() << "needs the full stand-ins on the class path";
        // Both queries are called for their side effect: calls recorded and objects handed out
        // during an earlier test are forgotten. The flag is a static field in the VM that all
        // tests share, so without the reset it would stay true after the banner test that sets it.
        drainCalls();
        stillReachable();
        setMainFlag("adMissing", false);
    }
};

TEST_F(JavaBridgeTest, EachOperationCallsItsJavaMethodOnce) {
    for (const auto& op : kOperations) {
        op.call();
        // Draining empties the record, so each comparison sees the calls of one operation only.
        EXPECT_EQ(drainCalls(), op.full) << op.name;
        EXPECT_FALSE(env()->ExceptionCheck()) << op.name;
    }
}

TEST_F(JavaBridgeTest, LeakedLocalReferenceKeepsItsObjectAlive) {
    // The detector the next test relies on: a reference nobody deleted.
    JNIEnv* e = env();
    jclass cls = e->FindClass(javanames::kAppMainClass);
    jmethodID m = e->GetStaticMethodID(cls, javanames::kGetInstance, javanames::kReturnsMainSignature);
    jobject leaked = e->CallStaticObjectMethod(cls, m);
    ASSERT_FALSE(e->ExceptionCheck());
    // The object behind `leaked` is the one counted. The query also forgets it, so the late
    // deletion below cannot disturb another test's count.
    EXPECT_EQ(stillReachable(), 1);
    e->DeleteLocalRef(leaked);
    e->DeleteLocalRef(cls);
    drainCalls();
}

TEST_F(JavaBridgeTest, NoObjectOrTextACallMadeOutlivesIt) {
    for (const auto& op : kOperations) {
        // Repeating the call shows a leak that happens only on a later call as well as one on the
        // first.
        for (int i = 0; i < 3; ++i) op.call();
        EXPECT_EQ(stillReachable(), 0) << op.name;
    }
    drainCalls();
}

TEST_F(JavaBridgeTest, BannerCallIsSkippedWhenThereIsNoAdObject) {
    setMainFlag("adMissing", true);
    demoClass::Show_Banner();
    demoClass::Hide_Banner();
    // Each call asks for the ad object once and gets null, so neither adshow nor adhide may
    // follow.
    EXPECT_EQ(drainCalls(), "Whiskerby.getAd\nWhiskerby.getAd");
    EXPECT_FALSE(env()->ExceptionCheck());
}

TEST_F(JavaBridgeTest, JavaMethodThatThrowsLeavesNothingPendingAndTheNextCallWorks) {
    struct ThrowCase {
        void (*call)();
        const char* recorded;
    };
    const ThrowCase kCases[] = {
        {[] { demoClass::KIVPromotion_ShowMoreButton(); }, "Whiskerby.showMore"},
        {[] { demoClass::OpenMorePage(); }, "EngineActivity.openMoreApps"},
        {[] { demoClass::My_LanguageCodeIs(3); }, "Whiskerby.call_multilang 3"},
        {[] { demoClass::Show_Banner(); }, "Whiskerby.getAd"},  // getAd threw: no adshow
    };
    for (const auto& c : kCases) {
        throwOnNextCall();
        c.call();
        EXPECT_FALSE(env()->ExceptionCheck()) << c.recorded;
        EXPECT_EQ(drainCalls(), c.recorded);
        // An exception left pending, or a throw not yet used up, would spoil this second call.
        demoClass::KIVPromotion_HideMoreButton();
        EXPECT_EQ(drainCalls(), "Whiskerby.hideMore") << "after " << c.recorded;
    }
}

TEST_F(JavaBridgeTest, BackKeyHandOffIsLoggedAroundTheCall) {
    enginetest::LogCapture log;
    demoClass::getInstance();
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Open Web View......");
    EXPECT_EQ(lines[1], "Back Key Click");
    EXPECT_EQ(drainCalls(), "Whiskerby.getInstance");
}

}  // namespace
