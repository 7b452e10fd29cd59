// Named sprite frames, shared by the whole game.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    /// Keeps frame under name (replacing any frame of that name).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Reads a texture-atlas property list (formats 0 to 3) and adds each of
    /// its frames under its name. The texture is the one the file's metadata
    /// names, else the list's name with ".png", beside the list. False (with
    /// one log line) when the list cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// The same with the texture given.
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    /// The frame of name; nullptr and an assertion line
    /// ("Invalid spriteFrameName: %s") when there is none.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    /// The frame of name, or nullptr without any report.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t frameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
};

}  // namespace engine
