// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

// File names cross between the window's texts and the file system here, in the
// local 8-bit file-name encoding. A name that came from the system as bytes is
// kept as those bytes: one that is not valid in that encoding does not survive
// the turn into text and back.
namespace local_path {

std::string encode(const QString& path);
QString decode(const std::string& path);

// path made absolute against folder (bytes both) by joining them: "." and ".."
// are left for the kernel, which takes ".." after a link as the target's parent.
std::string absolute(const std::string& path, const std::string& folder);
// A name from the window's texts, made absolute against the current folder the same way.
std::string absolute(const QString& path);

}  // namespace local_path
