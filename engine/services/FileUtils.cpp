/*
 * Turns asset names into paths, reads whole files, picks the writable folder and replaces files in
 * one step. The search list and the writable folder override are the shared state; one mutex
 * guards both and is held just long enough to copy or change them, so disk access happens outside
 * it. Reading resolves names through the search list, while the static write functions take the
 * path as given and touch no shared state.
 */
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

namespace engine {
namespace {

bool isRegularFile(const fs::path& p) {
    // The error code overload keeps a missing or unreachable path from throwing; it simply counts
    // as no regular file.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// An empty path would become "/", the root, so callers rule that out first.
std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Compares the text exactly: "art" and "art/" are two entries. A folder added again keeps its
    // earlier place in the order.
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), path) == m_searchPaths.end())
        m_searchPaths.push_back(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths = paths;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return name;
    fs::path asGiven(name);
    if (asGiven.is_absolute()) return name;
    // Loops over a copy of the list, so the lock is not held during the disk checks and another
    // thread may change the list meanwhile.
    for (const std::string& folder : getSearchPaths()) {
        fs::path candidate = folder.empty() ? asGiven : fs::path(folder) / asGiven;
        if (isRegularFile(candidate)) return candidate.string();
    }
    return name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty()) return false;
    return isRegularFile(fullPathForFilename(name));
}

std::optional<std::vector<unsigned char>> FileUtils::getFileData(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    std::ifstream in;
    // A folder is turned away before the open, because on some platforms opening one as a stream
    // succeeds and only reading fails.
    if (isRegularFile(path)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        log("FILEUTILS: cannot read '%s'", name.c_str());
        return std::nullopt;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log("FILEUTILS: read error in '%s'", path.c_str());
        return std::nullopt;
    }
    return data;
}

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset. With "/data" the result is
    // "/data/whiskerby/".
    if (xdg && *xdg) return withTrailingSlash(xdg) + "whiskerby/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withTrailingSlash(home) + ".local/share/whiskerby/";
    return "./whiskerby-data/";
}

std::string FileUtils::getWritablePath() {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The default is worked out anew on each call, so it follows the environment until an
        // override is set.
        path = m_writablePath.empty() ? defaultWritablePath() : m_writablePath;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) log("FILEUTILS: cannot create writable folder '%s' (%s)", path.c_str(), ec.message().c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writablePath = path.empty() ? std::string() : withTrailingSlash(path);
}

void FileUtils::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.clear();
    m_writablePath.clear();
}

namespace {
// A folder for new files beside path ("." for a bare name).
std::string folderOf(const std::string& path) {
    // "/a/b" gives "/a", "/b" gives "/" and "b" gives ".".
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool targetIsFileOrAbsent(const std::string& path, std::string& error) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        // A missing parent folder also reports ENOENT and passes here; the folder check in
        // canWriteFile then catches it.
        if (errno == ENOENT) return true;
        error = std::strerror(errno);
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    return false;
}
}  // namespace

bool FileUtils::canWriteFile(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "empty file name";
        return false;
    }
    if (!targetIsFileOrAbsent(path, error)) return false;
    // Making and renaming entries needs write and search permission on the folder. The target's
    // own mode does not matter, since it is replaced and not opened.
    if (access(folderOf(path).c_str(), W_OK | X_OK) != 0) {
        error = std::string("cannot make files in its folder (") + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, std::size_t size, std::string& error) {
    if (!canWriteFile(path, error)) return false;
    // mkstemp needs the six X at the end and overwrites them in place, so temp then holds the real
    // name. Staying in the target's folder keeps both on one file system, which rename requires.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    bool ok = true;
    // A write may take only part of the data: of 10 bytes it may accept 4, and the next round
    // sends the other 6. An interrupted call is retried, and a return of 0 is a failure. Size 0
    // skips the loop and makes an empty file.
    while (ok && done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += std::size_t(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    if (ok) ok = fsync(fd) == 0;
    if (!ok) error = std::strerror(errno ? errno : EIO);
    // A failed close is a failed write too (a full disk can show only here).
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    // mkstemp creates the file for its owner alone; this lets others read it before it appears
    // under the final name.
    if (ok) fchmodat(AT_FDCWD, temp.c_str(), 0644, 0);
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = std::strerror(errno);
    }
    // On failure the temporary file is removed, so failed attempts do not pile up beside the
    // target.
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace engine
