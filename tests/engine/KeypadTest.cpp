/*
 * Checks which layers hear the back key and in what order. Layers that enable their keypad join a
 * dispatcher while their scene runs, and each BackLayer appends its name to a shared log, so one
 * comparison shows both who was called and in which order. The fixture supplies the director, the
 * frames and the key press.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/services/KeypadDispatcher.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A layer that writes its name when the back key reaches it.
class BackLayer : public Layer {
public:
    static BackLayer* make(Log* log, std::string name) {
        auto* l = createWith<BackLayer>();
        l->m_log = log;
        l->m_name = std::move(name);
        return l;
    }
    void keyBackClicked() override {
        m_log->push_back(m_name);
        // The name is logged first, so the entry is there even if the hook changes the scene.
        if (onBack) onBack(this);
    }
    std::function<void(BackLayer*)> onBack;

private:
    Log* m_log = nullptr;
    std::string m_name;
};

struct KeypadTest : testing_support::EngineFixture {
    Log log;
};

TEST_F(KeypadTest, BackKeyReachesEveryKeypadLayerOfTheRunningSceneInRegistrationOrder) {
    Scene* scene = Scene::create();
    BackLayer* outer = BackLayer::make(&log, "outer");
    BackLayer* inner = BackLayer::make(&log, "inner");
    BackLayer* quiet = BackLayer::make(&log, "quiet");
    BackLayer* late = BackLayer::make(&log, "late");
    scene->addChild(outer);
    outer->addChild(inner);
    scene->addChild(quiet);
    scene->addChild(late);
    inner->setKeypadEnabled(true);
    outer->setKeypadEnabled(true);
    runScene(scene);  // entering registers a layer's keypad after its children's
    late->setKeypadEnabled(true);
    backKey();
    // "quiet" never enabled its keypad and is absent. "late" enabled it after the scene was
    // running and so comes last.
    EXPECT_EQ(log, (Log{"inner", "outer", "late"}));

    log.clear();
    outer->setKeypadEnabled(false);
    outer->setKeypadEnabled(true);  // registered again: now the newest
    backKey();
    EXPECT_EQ(log, (Log{"inner", "late", "outer"}));
}

TEST_F(KeypadTest, LayerAddedOrRemovedWhileTheKeyIsDispatchedIsSafe) {
    Scene* scene = Scene::create();
    BackLayer* first = BackLayer::make(&log, "first");
    BackLayer* second = BackLayer::make(&log, "second");
    first->setKeypadEnabled(true);
    second->setKeypadEnabled(true);
    scene->addChild(first);
    scene->addChild(second);
    runScene(scene);
    bool once = false;
    first->onBack = [&](BackLayer* self) {
        // "first" hears the second key press as well; without this guard it would remove and add
        // layers again.
        if (once) return;
        once = true;
        second->removeFromParent();
        BackLayer* added = BackLayer::make(&log, "added");
        added->setKeypadEnabled(true);
        self->getParent()->addChild(added);
    };
    backKey();
    EXPECT_EQ(log, (Log{"first"})) << "the removed one is skipped, the added one waits";
    backKey();
    // The log was not cleared: the second key press adds "first" and then "added" to the earlier
    // "first".
    EXPECT_EQ(log, (Log{"first", "first", "added"}));
}

TEST_F(KeypadTest, CoveredSceneHearsNoKeyUntilItIsOnTopAgain) {
    Scene* below = Scene::create();
    BackLayer* belowLayer = BackLayer::make(&log, "below");
    belowLayer->setKeypadEnabled(true);
    below->addChild(belowLayer);
    runScene(below);

    Scene* above = Scene::create();
    BackLayer* aboveLayer = BackLayer::make(&log, "above");
    aboveLayer->setKeypadEnabled(true);
    above->addChild(aboveLayer);
    director().pushScene(above);
    // A frame passes between the scene change and the key, so the director can complete the
    // switch.
    step(1);
    backKey();
    EXPECT_EQ(log, (Log{"above"}));

    director().popScene();
    step(1);
    backKey();
    // Only "below" is new here. The popped layer is no longer called, and the covered one hears
    // keys again without being enabled anew.
    EXPECT_EQ(log, (Log{"above", "below"}));
}

}  // namespace
