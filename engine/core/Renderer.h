// What a drawing backend offers the node tree.
//
// Nodes turn themselves into coloured, optionally textured triangles in
// design points; the backend maps design points to the screen. The headless
// build has no renderer at all, so nothing is drawn and nothing is paid.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Texture2D;

struct Vertex {
    float x = 0, y = 0;  // design points, y up
    float u = 0, v = 0;  // texture coordinates, 0..1, v = 0 at the picture's top
    Color4B color;       // tint and opacity, straight alpha
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Draws `count` vertices as a triangle list (count is a multiple of 3).
    /// texture may be null: the triangles are then filled with their colours.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int count,
                               const BlendFunc& blend) = 0;
};

}  // namespace engine
