// Boots the whole game headless, as the platform would, for tests that read
// like play: temp data folder, seeded random source, chosen language,
// recording audio, a recorded Java side, no analytics traffic.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
#include "support/EngineFixture.h"

namespace testing_support {

struct JavaCall {
    std::string classPath, method, signature;
};

class GameFixture : public EngineFixture {
public:
    /// Every Java method the game looked up, in order.
    static std::vector<JavaCall>& javaCalls();

protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the game through its entry points (library load, renderer
    /// start at the frame size) and runs the first frame: the splash shows.
    void boot(int frameWidth = 960, int frameHeight = 640);
    /// Forgets the running game and boots again with the same data folder,
    /// like a new process: globals back to their initial values.
    void restartProcess();
    const std::string& dataDir() const { return m_dataDir; }

    /// Reference point (1024x768 frame) to design point.
    static engine::Vec2 refPoint(float x, float y) { return {x * 480.f / 1024.f, y * 320.f / 768.f}; }
    void tapRef(float x, float y, int id = 0) { tap(refPoint(x, y), id); }
    void touchBeginRef(float x, float y, int id = 0) { touchBegin(refPoint(x, y), id); }
    void touchMoveRef(float x, float y, int id = 0) { touchMove(refPoint(x, y), id); }
    void touchEndRef(float x, float y, int id = 0) { touchEnd(refPoint(x, y), id); }
    /// Several touches in one event, reference points: touchesBeginRef({{0, {300, 400}}, {1, {700, 400}}}).
    void touchesBeginRef(const std::vector<TouchAt>& t) { touchesBegin(refPoints(t)); }
    void touchesMoveRef(const std::vector<TouchAt>& t) { touchesMove(refPoints(t)); }
    void touchesEndRef(const std::vector<TouchAt>& t) { touchesEnd(refPoints(t)); }
    void touchesCancelRef(const std::vector<TouchAt>& t) { touchesCancel(refPoints(t)); }
    static std::vector<TouchAt> refPoints(std::vector<TouchAt> t) {
        for (TouchAt& a : t) a.point = refPoint(a.point.x, a.point.y);
        return t;
    }
    /// Taps the centre of a node, wherever it stands on screen.
    void tapNode(const engine::Node* node, int id = 0);

    /// The app goes to the background (touches still down are cancelled first, as
    /// the platform does) and comes back.
    void background();
    void foreground();

    // --- finding nodes in the running scene -------------------------------------
    engine::Scene* runningScene() const;
    /// The first layer of the running scene of type T (the screen or level).
    template <class T>
    T* screen() const {
        for (engine::Node* n : allNodes())
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> nodesOfType() const {
        std::vector<T*> out;
        for (engine::Node* n : allNodes())
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        return out;
    }
    /// Every node of the running scene (of a transition: of its new scene), depth first.
    std::vector<engine::Node*> allNodes() const;
    engine::Node* nodeByTag(int tag) const;
    /// Sprites showing the picture (menu items' pictures included).
    std::vector<engine::Sprite*> spritesWithPicture(const std::string& file) const;
    engine::Sprite* spriteWithPicture(const std::string& file) const;
    /// The image menu item whose normal picture is file.
    engine::MenuItemSprite* itemWithPicture(const std::string& file) const;
    engine::Label* labelWithText(const std::string& text) const;

    // --- what the game asked of the platform ------------------------------------
    engine::RecordingAudioBackend& audio() { return *m_audio; }
    bool askedJava(const std::string& method) const;

private:
    std::string m_dataDir;
    engine::RecordingAudioBackend* m_audio = nullptr;
};

}  // namespace testing_support
