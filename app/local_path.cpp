// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/local_path.h"

#include <QFile>

#include "files/resolve_path.h"

namespace local_path {

std::string encode(const QString& path) {
    // The size is passed explicitly, so the bytes are copied whole, not cut at a zero byte.
    const QByteArray bytes = QFile::encodeName(path);
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString decode(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

// Both forms forward to absoluteName; the QString form encodes first and gives no folder.
std::string absolute(const std::string& path, const std::string& folder) {
    return absoluteName(path, folder);
}

std::string absolute(const QString& path) { return absoluteName(encode(path)); }

}  // namespace local_path
