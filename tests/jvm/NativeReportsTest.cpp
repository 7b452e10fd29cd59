// The natives of the Java bridge class, called from a Java thread as the
// advertising SDK calls them.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <thread>

#include "AndroidJNI.h"
#include "BannerRoom.h"
#include "JavaNames.h"
#include "JvmSupport.h"
#include "demoClass.h"
#include "engine/ServiceTestSupport.h"
#include "engine/core/Node.h"
#include "engine/base/TaskQueue.h"
#include "engine/services/MessageBox.h"
#include "engine/services/Settings.h"

using namespace jvmtest;
using engine::TaskQueue;

namespace {

class NativeReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (standInKind() != "full") GTEST_SKIP() << "needs the full stand-ins on the class path";
        engine::Settings::instance().open(m_folder.file("settings.sqlite"));
        // Tasks left in the shared queue by an earlier test would upset the check that one report
        // queues exactly one task.
        TaskQueue::renderThread().runPending();
        engine::clearRecordedMessageBoxes();
        // These two are globals that the natives change, so they are reset both before and after
        // each test to keep the order of tests from mattering.
        ScalePixels = 100.f;
        IsScaleWithAnimation = false;
    }
    void TearDown() override {
        // The presenter set by the video test captures a local variable of that test by reference,
        // so it must not stay installed after the test ends.
        engine::setMessageBoxPresenter(nullptr);
        // Closed here because m_folder, which holds the file, is destroyed only after TearDown.
        engine::Settings::instance().close();
        ScalePixels = 100.f;
        IsScaleWithAnimation = false;
    }
    enginetest::TempFolder m_folder;
};

TEST_F(NativeReportsTest, NativesAreExportedUnderTheJniNamesOfTheBridgeClass) {
    struct Export {
        const char* method;
        void* function;
    };
    const Export kExports[] = {
        {javanames::kNativeScaleMyView, reinterpret_cast<void*>(&Java_com_fernwick_jni_AndroidJNI_ScaleMyView)},
        {javanames::kNativeIsAdColonyAdAvailable,
         reinterpret_cast<void*>(&Java_com_fernwick_jni_AndroidJNI_isAdColonyAdAvailable)},
        {javanames::kNativeAdColonyVideoShown,
         reinterpret_cast<void*>(&Java_com_fernwick_jni_AndroidJNI_AdColonyVideoShown)},
    };
    for (const auto& x : kExports) {
        std::string name = jniExportName(javanames::kAndroidJniClass, x.method);
        // dlsym finds a function of the program only if its symbol is exported. Comparing
        // addresses also proves that the name leads to this very function.
        EXPECT_EQ(dlsym(RTLD_DEFAULT, name.c_str()), x.function) << name;
    }
}

TEST_F(NativeReportsTest, VideoAdReportsReachMessageBoxAndSettingOnTheRenderThread) {
    struct VideoCase {
        const char* method;
        const char* message;
        bool available;
    };
    // The stored value goes true, false, true. The middle case shows that a report can also clear
    // it, and the last leaves true for the check after reopening.
    const VideoCase kCases[] = {
        {"isAdColonyAdAvailable", "AdColony ad Available", true},
        {"AdColonyVideoShown", "AdColony Video Compelte", false},
        {"isAdColonyAdAvailable", "AdColony ad Available", true},
    };
    std::thread::id shownOn;
    // Remembers which thread presented the box, to be compared with the thread that runs the
    // queue.
    engine::setMessageBoxPresenter([&](const std::string&, const std::string&) { shownOn = std::this_thread::get_id(); });
    for (const auto& c : kCases) {
        bool before = demoClass::isAdcolonyAdAvailable();
        callNativeFromJavaThread(c.method, nullptr);
        // Phase one: the Java thread has finished its call, yet neither box nor setting may have
        // changed, as the work is only queued.
        EXPECT_TRUE(engine::recordedMessageBoxes().empty()) << c.method << ": shown before the frame";
        EXPECT_EQ(demoClass::isAdcolonyAdAvailable(), before) << c.method << ": stored before the frame";

        // Phase two: the test thread plays the render thread. Running the queue carries out the
        // one task of this report, and the box must appear on this thread.
        EXPECT_EQ(TaskQueue::renderThread().runPending(), 1) << c.method;
        std::vector<engine::RecordedMessageBox> shown = engine::recordedMessageBoxes();
        ASSERT_EQ(shown.size(), 1u) << c.method;
        EXPECT_EQ(shown[0].message, c.message);
        EXPECT_EQ(shown[0].title, c.message);
        EXPECT_EQ(shownOn, std::this_thread::get_id()) << c.method;
        EXPECT_EQ(demoClass::isAdcolonyAdAvailable(), c.available) << c.method;
        // Without this the next case would find two boxes and fail the size check.
        engine::clearRecordedMessageBoxes();
    }
    // Flushed: a new process reads the last report.
    engine::Settings::instance().reopenForTests(m_folder.file("settings.sqlite"));
    EXPECT_TRUE(demoClass::isAdcolonyAdAvailable());
}

TEST_F(NativeReportsTest, BannerReportFromAJavaThreadReachesTheNextScreen) {
    struct BannerCase {
        const char* value;  // nullptr: a null Java string
        bool taken;
        float scalePixels;
    };
    // The order matters, since a rejected value must leave the previous one in place. "90" stores
    // 89, null and "abc" keep that 89, and "101" stores 100.
    const BannerCase kCases[] = {{"90", true, 89}, {nullptr, false, 89}, {"abc", false, 89}, {"101", true, 100}};
    for (const auto& c : kCases) {
        // Only the flag is reset for each case, so it shows whether this value was taken.
        // ScalePixels is left alone so that a rejected report can be seen to keep it.
        IsScaleWithAnimation = false;
        callNativeFromJavaThread(javanames::kNativeScaleMyView, c.value);
        const char* name = c.value ? c.value : "(null)";
        EXPECT_EQ(IsScaleWithAnimation.load(), c.taken) << name;
        EXPECT_FLOAT_EQ(ScalePixels.load(), c.scalePixels) << name;

        engine::RefPtr<engine::Node> screen = engine::Node::create();
        BannerRoom::init(screen.get());
        // The stored number acts as a percentage of the height: 89 gives a vertical scale of 0.89,
        // and 100 gives 1.
        EXPECT_FLOAT_EQ(screen->getScaleY(), c.scalePixels / 100.f) << name;
    }
}

}  // namespace
