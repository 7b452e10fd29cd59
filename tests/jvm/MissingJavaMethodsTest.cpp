// demoClass against a Java side that lacks its methods or has other
// signatures: every call does nothing and the game goes on.
#include <gtest/gtest.h>

#include "JvmSupport.h"
#include "Operations.h"
#include "engine/ServiceTestSupport.h"

using namespace jvmtest;

namespace {

class MissingJavaMethodsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (standInKind() != "bare") GTEST_SKIP() << "needs the bare stand-ins on the class path";
        drainCalls();
        stillReachable();
    }
};

TEST_F(MissingJavaMethodsTest, EveryOperationDoesNothingAndLeavesNoExceptionPending) {
    enginetest::LogCapture log;
    for (const auto& op : kOperations) {
        op.call();
        EXPECT_EQ(drainCalls(), op.bare) << op.name;
        EXPECT_FALSE(env()->ExceptionCheck()) << op.name;
        EXPECT_EQ(stillReachable(), 0) << op.name;
    }
    EXPECT_EQ(log.count("JNI: cannot find"), 15);  // one per lookup that fails
    EXPECT_EQ(log.count("JNI: cannot find class 'com/fernwick/engine/EngineGLSurfaceView'"), 2);
}

TEST_F(MissingJavaMethodsTest, BackKeyHandOffStillLogsBothLines) {
    enginetest::LogCapture log;
    demoClass::getInstance();
    EXPECT_EQ(log.count("Open Web View......"), 1);
    EXPECT_EQ(log.count("Back Key Click"), 1);
}

}  // namespace
