/*
 * Keeps a shared list of notices and passes a new one to an optional presenter. messageBox() logs
 * first, then records the notice and copies the presenter under the lock, and calls that copy
 * after the lock is released.
 */
#include "engine/services/MessageBox.h"

#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct MessageBoxState {
    std::mutex mutex;
    std::vector<RecordedMessageBox> recorded;
    MessageBoxPresenter presenter;
};

MessageBoxState& state() {
    static MessageBoxState s;
    return s;
}

}  // namespace

void messageBox(const std::string& message, const std::string& title) {
    log("MESSAGEBOX: %s: %s", title.c_str(), message.c_str());
    MessageBoxPresenter presenter;
    {
        MessageBoxState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.recorded.push_back(RecordedMessageBox{message, title});
        presenter = s.presenter;
    }
    // Called without the lock, so a presenter may open another message box or replace itself; the
    // local copy keeps it alive until it returns.
    if (presenter) presenter(message, title);
}

std::vector<RecordedMessageBox> recordedMessageBoxes() {
    MessageBoxState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.recorded;
}

void clearRecordedMessageBoxes() {
    MessageBoxState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.recorded.clear();
}

void setMessageBoxPresenter(MessageBoxPresenter presenter) {
    MessageBoxState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.presenter = std::move(presenter);
}

}  // namespace engine
