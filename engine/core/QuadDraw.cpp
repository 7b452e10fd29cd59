/*
 * Expands a quad's four corners into the six vertices of a triangle list. appendQuad adds to the
 * caller's vector, so several quads can share one draw call, while drawQuad submits a single quad
 * at once.
 */
#include "engine/core/QuadDraw.h"

namespace engine {

void appendQuad(std::vector<Vertex>& out, const AffineTransform& world, const Quad& q, const Color4B& color) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = world.apply(q.pos[i]);
        v[i].x = p.x;
        v[i].y = p.y;
        v[i].u = q.uv[i].x;
        v[i].v = q.uv[i].y;
        v[i].color = color;
    }
    // Both triangles use corners 1 and 2, so they meet along that diagonal.
    for (int i : {0, 1, 2, 1, 3, 2}) out.push_back(v[i]);
}

void drawQuad(Renderer& renderer, const AffineTransform& world, Texture2D* texture, const Quad& q,
              const Color4B& color, const BlendFunc& blend) {
    std::vector<Vertex> tris;
    tris.reserve(6);
    appendQuad(tris, world, q, color);
    renderer.drawTriangles(texture, tris.data(), int(tris.size()), blend);
}

}  // namespace engine
