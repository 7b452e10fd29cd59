// Short notices for the player, as the app's Java side would pop them up.
//
// The engine itself shows nothing: each message box is logged as one line
// ("MESSAGEBOX: <title>: <message>"), recorded for tests and handed to the
// presenter the host installs, if any.
//
// Thread safety: every function may be called from any thread (the Java
// side's callbacks open message boxes from their own thread).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct RecordedMessageBox {
    std::string message;
    std::string title;
};

/// Logs, records and presents one message box.
void messageBox(const std::string& message, const std::string& title);

/// Every message box since the last clear, oldest first.
std::vector<RecordedMessageBox> recordedMessageBoxes();
void clearRecordedMessageBoxes();

/// Receives every message box after it was recorded, on the thread that
/// opened it (nullptr removes it). Default: none.
using MessageBoxPresenter = std::function<void(const std::string& message, const std::string& title)>;
void setMessageBoxPresenter(MessageBoxPresenter presenter);

}  // namespace engine
