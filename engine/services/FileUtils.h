// Where the game's files are found and where it may write.
//
// Assets are looked up by name through an ordered list of search folders
// (earlier folders win), so a real asset folder can be put ahead of the
// generated placeholders. The writable folder holds the settings store.
//
// Thread safety: every function may be called from any thread.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    /// The one instance.
    static FileUtils& instance();

    /// Appends a search folder; it is searched after the ones already listed.
    /// An empty path means the current directory. Adding a folder that is
    /// already listed changes nothing.
    void addSearchPath(const std::string& path);
    /// Replaces the whole list. Default: empty (names resolve as given).
    void setSearchPaths(const std::vector<std::string>& paths);
    /// The search folders, first searched first.
    std::vector<std::string> getSearchPaths() const;

    /// The first existing regular file `folder/name` over the search folders,
    /// in order; an absolute name is returned as it is. When no folder holds
    /// it, returns `name` unchanged (relative to the current directory), so
    /// callers can still report the name they asked for.
    std::string fullPathForFilename(const std::string& name) const;
    /// True when fullPathForFilename(name) names an existing regular file.
    bool isFileExist(const std::string& name) const;
    /// The whole content of the file the name resolves to, or nullopt (with
    /// one log line) when it cannot be read. An empty file gives an empty
    /// vector.
    std::optional<std::vector<unsigned char>> getFileData(const std::string& name) const;

    /// The folder the game may write to, always ending in '/'. Created on
    /// demand (a failure is logged; the path is still returned). Default:
    /// $XDG_DATA_HOME/whiskerby/, else ~/.local/share/whiskerby/, else
    /// ./whiskerby-data/ when neither variable is set.
    std::string getWritablePath();
    /// Overrides the writable folder (the host's --data-dir, the tests' temp
    /// folder). An empty path goes back to the default.
    void setWritablePath(const std::string& path);

    /// Back to the start-up state: no search folders, default writable folder.
    void reset();

    /// Writes bytes to path whole or not at all: into a new file beside it,
    /// checked through its close, then renamed over path. A path that names
    /// something other than a regular file (a folder, a device) is refused.
    /// On failure, error says why and path is left as it was.
    static bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, std::string& error);
    /// True when path may be written that way (it is a regular file or absent,
    /// in a folder that takes new files); error says why not. Writes nothing.
    static bool canWriteFile(const std::string& path, std::string& error);

private:
    FileUtils() = default;
    static std::string defaultWritablePath();

    mutable std::mutex m_mutex;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;  // empty: the default
};

}  // namespace engine
