// The running scene as JSON, for scripted runs and tests.
//
// Every node is an object:
//   {"type": "Sprite", "tag": 3, "z": 0, "position": [x, y], "world": [x, y],
//    "size": [w, h], "scaleX": 1, "scaleY": 1, "rotation": 0, "visible": true,
//    "opacity": 255, "picture": "a.png", "text": "Play", "children": [...]}
// "position" is in the parent's space, "world" is the anchor point in the
// scene (design points, y up); "picture" is there for sprites (their texture
// file) and menu items (their normal picture's file), "text" for labels. A
// running transition adds "transition": {"kind": k, "progress": p} and its
// "inScene" and "outScene".
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace host {

/// The node and its subtree as JSON (one line per node, indented).
std::string dumpNode(const engine::Node* node);

/// {"frame": n, "time": t, "scene": <the running scene or null>}.
std::string dumpRunningScene();

/// Writes dumpRunningScene() to path; false with a one-line error.
bool writeTreeDump(const std::string& path, std::string& error);

/// s as a JSON string literal (quotes included).
std::string jsonString(const std::string& s);

}  // namespace host
