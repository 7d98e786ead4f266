// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Names as the kernel means them.

// path made absolute by joining it to folder: nothing is cut as text, so a ".."
// after a link still means the link target's parent when the name is resolved.
// An empty path stays empty.
std::string absoluteName(const std::string& path, const std::string& folder);

// The same against the current folder.
std::string absoluteName(const std::string& path);

// The file a path names, found part by part as the kernel walks it, with the
// kernel's rule for links in shared sticky folders applied to every link met on
// the way, whatever the system's own setting: in a sticky folder anyone may write
// (/tmp), a link is followed only when it belongs to the user or to the folder's
// owner, so a link planted by someone else cannot aim a read or a write at another
// file. At most kMaxLinks links are followed, as the kernel allows.
struct ResolvedPath {
    enum class Status {
        Ok,            // path names an existing file (links followed)
        New,           // everything up to the last part exists; the last part does not
        DanglingLink,  // the last part is a link (or links) that leads nowhere
        SharedLink,    // a link the rule above does not let us follow
        Failed,        // error says why (ENOENT, ENOTDIR, EACCES, ELOOP...)
    };
    static constexpr int kMaxLinks = 40;

    Status status = Status::Failed;
    int error = 0;
    // Absolute, without links, "." or ".." (Ok and New; for DanglingLink the
    // missing file the last link names).
    std::string path;

    bool usable() const { return status == Status::Ok || status == Status::New; }
};

ResolvedPath resolvePath(const std::string& path);
