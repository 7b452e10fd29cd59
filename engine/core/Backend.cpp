/*
 * Keeps the two hooks in function-local statics, created on first use and so ready during static
 * initialization; until set, they are empty.
 */
#include "engine/core/Backend.h"

namespace engine {
namespace {
ImageDecodeFn& decoder() {
    static ImageDecodeFn fn;
    return fn;
}
TextRenderFn& text() {
    static TextRenderFn fn;
    return fn;
}
}  // namespace

void setImageDecoder(ImageDecodeFn fn) { decoder() = std::move(fn); }
const ImageDecodeFn& imageDecoder() { return decoder(); }
void setTextRenderer(TextRenderFn fn) { text() = std::move(fn); }
const TextRenderFn& textRenderer() { return text(); }

}  // namespace engine
