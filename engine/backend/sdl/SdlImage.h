// Picture decoding through SDL_image, by content: a ".jpg" holding PNG data
// loads as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Decodes a picture file's bytes into straight RGBA8, row 0 at the top.
/// False (with one log line naming `what`) when SDL_image cannot read it.
bool decodeImage(const std::vector<unsigned char>& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 const char* what = "picture");

/// Makes decodeImage the engine's image decoder (engine::setImageDecoder).
void installImageDecoder();

}  // namespace engine
