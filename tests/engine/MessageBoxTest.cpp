/*
 * Checks that a message box request is recorded, written to the log as one line and passed to the
 * presenter if one is set. The recorded boxes and the presenter outlive a single test, so the
 * fixture resets both after each one; otherwise one test's boxes would be counted in the next.
 */
#include "engine/services/MessageBox.h"

#include <gtest/gtest.h>

#include <thread>

#include "ServiceTestSupport.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::clearRecordedMessageBoxes();
        engine::setMessageBoxPresenter(nullptr);
    }
};

}  // namespace

TEST_F(MessageBoxTest, HelloMessageBox) {
    enginetest::LogCapture logs;

    // From the Java side's own thread, as the video callbacks do.
    std::thread([] { engine::messageBox("AdColony ad Available", "AdColony ad Available"); }).join();

    auto boxes = engine::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "AdColony ad Available");
    EXPECT_EQ(boxes[0].title, "AdColony ad Available");
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"MESSAGEBOX: AdColony ad Available: AdColony ad Available"});
}

TEST_F(MessageBoxTest, PresenterSeesEachBoxAndClearForgetsThem) {
    std::vector<std::string> shown;
    // The presenter captures the local vector by reference, so TearDown has to unset it before
    // another test shows a box.
    engine::setMessageBoxPresenter([&](const std::string& message, const std::string& title) {
        shown.push_back(title + "|" + message);
    });
    enginetest::LogCapture logs;
    engine::messageBox("one", "A");
    engine::messageBox("two", "B");
    EXPECT_EQ(shown, (std::vector<std::string>{"A|one", "B|two"}));
    EXPECT_EQ(engine::recordedMessageBoxes().size(), 2u);
    engine::clearRecordedMessageBoxes();
    EXPECT_TRUE(engine::recordedMessageBoxes().empty());
}
