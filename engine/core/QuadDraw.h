// Turning a quad (four corners in node space with texture coordinates) into
// the two triangles a Renderer draws. Corner order everywhere: bottom-left,
// bottom-right, top-left, top-right.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Renderer.h"

namespace engine {

class Texture2D;

struct Quad {
    Vec2 pos[4];  // node space
    Vec2 uv[4];   // texture coordinates, v = 0 at the picture's top
};

/// Appends the quad's two triangles, mapped to design points by world.
void appendQuad(std::vector<Vertex>& out, const AffineTransform& world, const Quad& q, const Color4B& color);
/// Draws one quad.
void drawQuad(Renderer& renderer, const AffineTransform& world, Texture2D* texture, const Quad& q,
              const Color4B& color, const BlendFunc& blend);

}  // namespace engine
