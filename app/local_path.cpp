#include "app/local_path.h"

#include <QFile>
#include <filesystem>

namespace local_path {

std::string encode(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString decode(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string absolute(const std::string& path, const std::string& folder) {
    const std::filesystem::path name(path);
    return (name.is_absolute() ? name : std::filesystem::path(folder) / name)
        .lexically_normal()
        .string();
}

}  // namespace local_path
