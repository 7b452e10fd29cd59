// Small helpers the service tests share: a temp folder and a log recorder.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace enginetest {

/// A fresh folder under the system's temp folder, removed with its content
/// when the test ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "whiskerby-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    /// path()/name
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

/// Records every log line while it lives (and keeps them off the terminal).
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](const std::string& line, bool) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        }, true);
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    /// How many lines contain text.
    int count(const std::string& text) const {
        std::vector<std::string> all = lines();
        return static_cast<int>(std::count_if(all.begin(), all.end(),
            [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace enginetest
