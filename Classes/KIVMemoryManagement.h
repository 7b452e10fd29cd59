// The picture cache, the toolkit way.
#pragma once

#include <cstddef>
#include <string>

class KIVMemoryManagement {
public:
    /// Drops every cached picture (sprites keep what they show).
    static void releaseAllImages();
    /// Drops the cached pictures no node uses.
    static void releaseUnusedImages();
    /// Drops one cached picture by file name.
    static void releaseImage(const std::string& file);
    /// Logs the cache's pictures and returns the bytes of pixels it holds.
    static std::size_t reportMemory();
};
