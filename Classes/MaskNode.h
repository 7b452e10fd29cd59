// A masking node: an object drawn into a render texture of the window's
// size, with a mask sprite cut out of it.
//
// Masking draws the object into the texture, then the mask with only the
// alpha channel written and the blend (zero, one minus source alpha): where
// the mask is opaque the object is cut away, where it is clear the object
// stays. The texture's sprite shows the result with (source alpha, one minus
// source alpha). The object and the mask are drawn with their own transforms
// only, so a node at p lands at window point p of the texture.
//
// Nothing in the game makes one. Without an object or a mask the masking
// calls do nothing.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/RenderTexture.h"
#include "engine/core/Sprite.h"

class MaskNode : public engine::Node {
public:
    /// A new autoreleased mask node holding object and mask (retained, not
    /// children); either may be null.
    static MaskNode* create(engine::Node* object, engine::Sprite* mask);
    bool initWithObject(engine::Node* object, engine::Sprite* mask);
    const char* typeName() const override { return "MaskNode"; }

    /// Draws the object over what the texture holds, then cuts the mask out.
    void mask();
    /// The same on a texture first cleared to the colour (components 0..1).
    void maskWithClear(float r, float g, float b, float a);
    /// Cuts the mask out again, drawing nothing else.
    void reDrawMask();

    engine::Node* getObject() const { return m_object.get(); }
    void setObject(engine::Node* object) { m_object = object; }
    engine::Sprite* getMask() const { return m_mask.get(); }
    /// The mask takes its blend here.
    void setMask(engine::Sprite* mask);
    /// The texture the masked object is drawn into (a child of this node).
    engine::RenderTexture* getMaskedTexture() const { return m_texture; }
    /// Shows texture instead (placed at the window's centre); null is refused.
    void setMaskedTexture(engine::RenderTexture* texture);

private:
    bool canMask() const;
    void drawObject();
    void cutMask();

    engine::RefPtr<engine::Node> m_object;
    engine::RefPtr<engine::Sprite> m_mask;
    engine::RenderTexture* m_texture = nullptr;  // borrowed: a child
};
