// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/resolve_path.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string_view>
#include <vector>

namespace {

using Status = ResolvedPath::Status;

// Parts of a name in order; empty parts and "." dropped.
void pushParts(std::string_view name, std::deque<std::string>& parts) {
    std::vector<std::string> found;
    // The loop runs up to and including name.size() so the last part is taken: "a//./b/" gives a
    // and b.
    for (std::size_t at = 0; at <= name.size();) {
        std::size_t end = name.find('/', at);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(at, end - at);
        if (!part.empty() && part != ".") found.emplace_back(part);
        at = end + 1;
    }
    // Put in front, so the parts of a link's target are walked before what followed the link.
    parts.insert(parts.begin(), found.begin(), found.end());
}

// Appended piece by piece: g++ 12 warns falsely (restrict) on chained operator+.
std::string joined(const std::string& folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    // No doubled slash: joined("/", "x") is "/x", and joined("/a", "") is "/a/".
    if (path.empty() || path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

std::string parentOf(const std::string& folder) {
    const auto slash = folder.find_last_of('/');
    // "/a/b" gives "/a", while "/a" and "/" both give "/", since there is nothing above the root.
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

bool mayFollow(const struct stat& link, const std::string& folder) {
    struct stat holder {};
    if (stat(folder.c_str(), &holder) != 0) return false;
    // Shared means sticky and writable by others, as /tmp. A link there is followed only when the
    // effective user or the folder's owner owns it, and a folder that cannot be stat-ed refuses
    // it.
    const bool shared = (holder.st_mode & S_ISVTX) != 0 && (holder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == holder.st_uid;
}

std::string currentFolder() {
    std::vector<char> buffer(PATH_MAX + 1);
    // An unreadable current folder gives an empty name, which resolvePath reports as ENOENT.
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return {};
    return buffer.data();
}

}  // namespace

std::string absoluteName(const std::string& path, const std::string& folder) {
    // Without a folder the relative path is returned unchanged.
    if (path.empty() || path.front() == '/' || folder.empty()) return path;
    return joined(folder, path);
}

std::string absoluteName(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    return absoluteName(path, currentFolder());
}

ResolvedPath resolvePath(const std::string& named) {
    ResolvedPath result;
    if (named.empty()) {
        result.error = ENOENT;
        return result;
    }
    const std::string start = absoluteName(named);
    if (start.empty() || start.front() != '/') {
        result.error = ENOENT;  // no current folder to start from
        return result;
    }
    std::deque<std::string> parts;
    pushParts(start, parts);
    // A trailing slash asks for a folder; kept so that an open of a file fails as the kernel's.
    const bool wantsFolder = named.back() == '/';

    std::string done = "/";
    int links = 0;
    bool lastFromLink = false;  // the part now last came from a link's target
    while (!parts.empty()) {
        const std::string part = std::move(parts.front());
        parts.pop_front();
        const bool last = parts.empty();
        if (part == "..") {
            // done never holds a link, so its parent is the real parent, which is how the kernel
            // takes ".." after a link.
            done = parentOf(done);
            continue;
        }
        const std::string next = joined(done, part);
        struct stat info {};
        if (lstat(next.c_str(), &info) != 0) {
            result.error = errno;
            // Only a missing last part is a result: New clears the error and DanglingLink keeps
            // ENOENT. A missing folder on the way, or any other errno, is Failed.
            if (errno == ENOENT && last) {
                result.path = next;
                result.status = lastFromLink ? Status::DanglingLink : Status::New;
                if (wantsFolder && !lastFromLink) result.path += "/";
                if (!lastFromLink) result.error = 0;
            }
            return result;
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > ResolvedPath::kMaxLinks) {
                result.error = ELOOP;
                return result;
            }
            // The rule is checked against the folder that holds the link, which is done.
            if (!mayFollow(info, done)) {
                result.status = Status::SharedLink;
                result.path = next;
                return result;
            }
            std::vector<char> target(PATH_MAX + 1);
            const ssize_t length = readlink(next.c_str(), target.data(), target.size());
            // A length that fills the buffer may have been cut short, so it is refused as
            // ENAMETOOLONG.
            if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
                result.error = length < 0 ? errno : ENAMETOOLONG;
                return result;
            }
            const std::string_view to(target.data(), static_cast<std::size_t>(length));
            if (to.empty()) {
                result.error = ENOENT;
                return result;
            }
            // An absolute target restarts from the root; a relative one goes on from the link's
            // folder.
            if (to.front() == '/') done.assign(1, '/');  // not = "/": a false -Wrestrict
            const std::size_t before = parts.size();
            pushParts(to, parts);
            // The last part now comes from the target, so if the walk then misses it, the result
            // is DanglingLink.
            if (last) lastFromLink = true;
            // A link to "/" or "." leaves nothing to look at: its folder is the file.
            if (parts.size() == before && last) {
                result.path = done;
                result.status = Status::Ok;
                return result;
            }
            continue;
        }
        // A file met before the end cannot be walked through.
        if (!last && !S_ISDIR(info.st_mode)) {
            result.error = ENOTDIR;
            return result;
        }
        done = next;
        if (last) lastFromLink = false;
    }
    result.status = Status::Ok;
    // A trailing slash is given back: "/a/b/" resolves to "/a/b/".
    result.path = wantsFolder ? joined(done, "") : done;
    return result;
}
