/*
 * Decodes picture bytes with SDL_image into tightly packed RGBA and registers that decoder with
 * the engine. On failure the outputs stay at zero size and empty.
 */
#include "engine/backend/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Backend.h"
#include "engine/base/Log.h"

namespace engine {

bool decodeImage(const std::vector<unsigned char>& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 const char* what) {
    width = height = 0;
    rgba.clear();
    if (bytes.empty()) {
        log("IMAGE: empty %s", what);
        return false;
    }
    // SDL reads straight from bytes without copying, so they must stay alive until the load is
    // done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        log("IMAGE: cannot decode %s (%s)", what, IMG_GetError());
        return false;
    }
    // Converting keeps straight alpha and turns a colour key into alpha 0.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        log("IMAGE: cannot convert %s (%s)", what, SDL_GetError());
        return false;
    }
    width = s->w;
    height = s->h;
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    SDL_LockSurface(s);
    // Rows are copied one by one because a surface row may be padded: three pixels need 12 bytes,
    // but pitch can be larger.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + std::size_t(y) * width * 4, static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                    std::size_t(width) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

void installImageDecoder() {
    // The engine's callback carries no name, so log lines from here use the default "picture".
    setImageDecoder([](const std::vector<unsigned char>& bytes, int& w, int& h, std::vector<uint8_t>& rgba) {
        return decodeImage(bytes, w, h, rgba);
    });
}

}  // namespace engine
