// A running node to try actions on, and a recorder of call-backs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "support/EngineFixture.h"

namespace action_tests {

/// Collects call-back labels in the order they ran.
class Recorder : public engine::Node {
public:
    static Recorder* create() { return engine::createWith<Recorder>(); }
    std::vector<std::string> calls;

    void onCall() { calls.push_back("call"); }
    void onNode(engine::Node* n) {
        calls.push_back("node");
        lastNode = n;
    }
    void onNodeData(engine::Node* n, void* data) {
        calls.push_back("node+data");
        lastNode = n;
        lastData = data;
    }
    void onTick(float) { calls.push_back("selector"); }
    void removeNode(engine::Node* n) { n->removeFromParentAndCleanup(true); }

    /// A call-back action that records label.
    engine::CallFunc* mark(std::string label) {
        return engine::CallFunc::create([this, label] { calls.push_back(label); });
    }

    engine::Node* lastNode = nullptr;
    void* lastData = nullptr;
};

/// A fresh engine with a running scene: a layer, a node at the origin on
/// it and a recorder.
class ActionFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Scene* scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        runScene(scene);
        node = addNode();
        rec = Recorder::create();
        layer->addChild(rec);
    }

    /// A new node at the origin, running on the layer.
    engine::Node* addNode() {
        engine::Node* n = engine::Node::create();
        layer->addChild(n);
        return n;
    }

    engine::Layer* layer = nullptr;  // borrowed: the scene's child
    engine::Node* node = nullptr;    // borrowed: the layer's child
    Recorder* rec = nullptr;         // borrowed: the layer's child
};

inline void expectNear(engine::Vec2 got, engine::Vec2 want, const std::string& what, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

}  // namespace action_tests

namespace action_tests {

/// Stands in for a sprite: shows frames and flips, and remembers what it did.
class FakeSprite : public engine::Node, public engine::FrameDisplay, public engine::FlipTarget {
public:
    static FakeSprite* create() { return engine::createWith<FakeSprite>(); }

    void displayFrame(engine::Texture2D* tex, const engine::Rect& rect) override {
        shown.push_back(tex ? tex->key() : "null");
        rects.push_back(rect);
    }
    bool currentFrame(engine::RefPtr<engine::Texture2D>& tex, engine::Rect& rect) const override {
        if (!original) return false;
        tex = original;
        rect = originalRect;
        return true;
    }
    void setFlipX(bool f) override { flipX = f; }
    void setFlipY(bool f) override { flipY = f; }

    std::vector<std::string> shown;  // texture keys, in the order shown
    std::vector<engine::Rect> rects;
    engine::RefPtr<engine::Texture2D> original;
    engine::Rect originalRect;
    bool flipX = false, flipY = false;
};

/// A node that notes when it is destroyed.
class Tracked : public engine::Node {
public:
    static Tracked* create(bool* gone) {
        Tracked* t = engine::createWith<Tracked>();
        t->m_gone = gone;
        return t;
    }
    ~Tracked() override {
        if (m_gone) *m_gone = true;
    }

private:
    bool* m_gone = nullptr;
};

/// An autoreleased texture of the given size (no pixels).
inline engine::Texture2D* makeTexture(const char* key, int w = 32, int h = 16) {
    auto* t = new engine::Texture2D(key, w, h);
    t->autorelease();
    return t;
}

}  // namespace action_tests
