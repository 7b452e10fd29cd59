/*
 * Creates batches around one texture and screens the children added to them. Capacity is only a
 * number kept here; no storage depends on it.
 */
#include "engine/core/SpriteBatchNode.h"

#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/base/Log.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
    return createWithTexture(TextureCache::instance().addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    auto* b = new SpriteBatchNode();
    if (!b->initWithTexture(texture, capacity)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned capacity) {
    // Refusing null here makes createWithTexture() delete the new batch and return nullptr.
    if (!texture) {
        logAssert("SpriteBatchNode: null texture");
        return false;
    }
    m_texture = texture;
    m_capacity = capacity;
    return Node::init();
}

void SpriteBatchNode::addChild(Node* child, int z, int tag) {
    // A null child fails this cast too and is refused the same way.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        logAssert("SpriteBatchNode: only sprites can be added");
        return;
    }
    if (sprite->getTexture() != m_texture.get())
        logAssert("SpriteBatchNode: sprite's texture '%s' is not the batch's '%s'", sprite->textureFileName().c_str(),
                  m_texture->key().c_str());
    // The count is compared after adding. A full batch of 29 grows to (29 + 1) * 4 / 3 = 40; the +
    // 1 lets a capacity of 0 grow as well.
    Node::addChild(child, z, tag);
    while (getChildrenCount() > m_capacity) m_capacity = (m_capacity + 1) * 4 / 3;
}

}  // namespace engine
