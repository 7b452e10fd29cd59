// Small tools shared by the drawable-node tests: a renderer that records,
// a temp folder, picture headers and a log recorder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Renderer.h"
#include "engine/core/Texture2D.h"
#include "engine/base/Log.h"

namespace nodetest {

/// Keeps every drawTriangles call.
struct RecordingRenderer : engine::Renderer {
    struct Call {
        engine::Texture2D* texture;
        std::vector<engine::Vertex> vertices;
        engine::BlendFunc blend;
    };
    std::vector<Call> calls;
    void drawTriangles(engine::Texture2D* texture, const engine::Vertex* v, int count,
                       const engine::BlendFunc& blend) override {
        calls.push_back({texture, std::vector<engine::Vertex>(v, v + count), blend});
    }
    /// Sum of the triangles' areas, design points squared.
    double area() const {
        double total = 0;
        for (const Call& c : calls)
            for (std::size_t i = 0; i + 2 < c.vertices.size(); i += 3) {
                const auto &a = c.vertices[i], &b = c.vertices[i + 1], &d = c.vertices[i + 2];
                total += std::abs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / 2.0;
            }
        return total;
    }
};

/// A fresh folder under the system temp folder, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("whiskerby-nodes-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::ofstream out(file(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file(name);
    }
    std::string write(const std::string& name, const std::string& text) const {
        return write(name, std::vector<unsigned char>(text.begin(), text.end()));
    }
};

inline void putBig(std::vector<unsigned char>& b, uint32_t v, int bytes) {
    for (int s = (bytes - 1) * 8; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>((v >> s) & 0xFF));
}

/// The first bytes of a PNG file of w x h (signature and IHDR; nothing after).
inline std::vector<unsigned char> pngHeader(uint32_t w, uint32_t h) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    putBig(b, 13, 4);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    putBig(b, w, 4);
    putBig(b, h, 4);
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, colour type, ..., CRC (unchecked)
    return b;
}

/// The first bytes of a JPEG file of w x h: SOI, an APP0 segment, then the
/// frame header of the given SOF marker (0xC0 baseline, 0xC2 progressive).
inline std::vector<unsigned char> jpegHeader(uint32_t w, uint32_t h, unsigned char sof = 0xC0) {
    std::vector<unsigned char> b = {0xFF, 0xD8, 0xFF, 0xE0};
    putBig(b, 16, 2);
    b.insert(b.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    b.insert(b.end(), {0xFF, 0xDB});  // a quantisation table segment to skip
    putBig(b, 4, 2);
    b.insert(b.end(), {0, 0});
    b.insert(b.end(), {0xFF, sof});
    putBig(b, 11, 2);
    b.push_back(8);
    putBig(b, h, 2);
    putBig(b, w, 2);
    b.insert(b.end(), {1, 1, 0x11, 0});
    return b;
}

/// Records log lines for its lifetime (and keeps them off standard error).
struct LogRecorder {
    std::vector<std::string> lines, asserts;
    LogRecorder() {
        engine::setLogSink(
            [this](const std::string& line, bool isAssert) { (isAssert ? asserts : lines).push_back(line); }, true);
    }
    ~LogRecorder() { engine::setLogSink(nullptr); }
    int countContaining(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
};

/// A texture with pixels, filled with one straight-alpha colour.
inline engine::Texture2D* solidTexture(const std::string& key, int w, int h, engine::Color4B c) {
    auto* t = new engine::Texture2D(key, w, h);
    t->pixels().resize(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < t->pixels().size(); i += 4) {
        t->pixels()[i] = c.r;
        t->pixels()[i + 1] = c.g;
        t->pixels()[i + 2] = c.b;
        t->pixels()[i + 3] = c.a;
    }
    t->autorelease();
    return t;
}

}  // namespace nodetest
