// A node whose sprite children share one texture.
//
// The batch only groups: each child still draws itself, in the usual order.
// Its capacity is a hint; it grows by a third whenever more children arrive.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Texture2D.h"

namespace engine {

/// Capacity of a batch created without one.
constexpr unsigned kDefaultBatchCapacity = 29;

class SpriteBatchNode : public Node {
public:
    /// A batch of the picture of file (from the texture cache).
    static SpriteBatchNode* create(const std::string& file, unsigned capacity = kDefaultBatchCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultBatchCapacity);
    bool initWithTexture(Texture2D* texture, unsigned capacity);
    const char* typeName() const override { return "SpriteBatchNode"; }

    Texture2D* getTexture() const { return m_texture.get(); }
    unsigned getCapacity() const { return m_capacity; }

    /// Takes sprites only (anything else is refused with an assertion line);
    /// a sprite of another texture is reported but still added.
    using Node::addChild;
    void addChild(Node* child, int z, int tag) override;

private:
    RefPtr<Texture2D> m_texture;
    unsigned m_capacity = 0;
};

}  // namespace engine
