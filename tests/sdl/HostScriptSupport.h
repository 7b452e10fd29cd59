// Plays one of the host's input scripts (app/scripts) headless through the
// desktop host, from a fresh start of the game, and finds nodes in the
// scene it ends on.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SdlTestSupport.h"
#include "app/Host.h"
#include "engine/services/Director.h"
#include "engine/services/FileUtils.h"

#if WHISKERBY_HAS_GAME
#include "Globals.h"
#include "NativeEntry.h"

namespace sdl_testing {

inline std::string scriptPath(const char* name) { return std::string(WHISKERBY_SCRIPTS_DIR) + "/" + name; }

/// The first node of type T in node's tree, depth first.
template <class T>
T* find(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* t = dynamic_cast<T*>(node)) return t;
    for (engine::Node* child : node->getChildren())
        if (T* t = find<T>(child)) return t;
    return nullptr;
}

class HostScriptFixture : public ::testing::Test {
protected:
    // Each run starts the game afresh, as a new process would.
    void SetUp() override {
        whiskerby_resetForTests();
        engine::Director::instance().reset();
        resetGlobalsToInitialValues();
    }
    void TearDown() override {
        whiskerby_resetForTests();
        engine::FileUtils::instance().reset();
    }
    /// Options for a headless run of script for frames, with its data in
    /// the folder dataName of this test's temp folder.
    host::HostOptions scriptOptions(const char* script, int frames, const std::string& dataName) {
        host::HostOptions o;
        o.headless = true;
        o.frames = frames;
        o.scriptFile = scriptPath(script);
        o.dataDir = dir.file(dataName);
        return o;
    }
    /// Runs the host with o; finished runs after the last frame, while the
    /// game still stands. The host must exit with 0.
    void runHostWith(const host::HostOptions& o, const std::function<void()>& finished) {
        host::HostHooks hooks;
        hooks.finished = finished;
        EXPECT_EQ(host::runHost(o, hooks), 0) << o.scriptFile;
    }
    /// Runs the host headless on script for frames (see scriptOptions).
    void runScript(const char* script, int frames, const std::string& dataName, const std::function<void()>& finished) {
        runHostWith(scriptOptions(script, frames, dataName), finished);
    }

    TempDir dir;
};

}  // namespace sdl_testing

#endif
