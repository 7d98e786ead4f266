#include "settings/settings_file.h"

#include <QFile>
#include <QSettings>
#include <QString>

#include "catalogue/app_state.h"
#include "res/settings_keys.h"

SettingsFile::SettingsFile(std::string folder)
    : path_(std::move(folder) + "/" + settings::kFileName) {}

namespace {
QString keyPath(const char* key) { return QString(settings::kSection) + "/" + key; }
}  // namespace

void SettingsFile::readInto(AppState& state) const {
    QSettings ini(QFile::decodeName(QByteArray::fromStdString(path_)), QSettings::IniFormat);
    state.textScript = ini.value(keyPath(settings::kLanguageKey), 0).toInt();
    state.currentVariant = ini.value(keyPath(settings::kGameKey), 0).toInt();
}

bool SettingsFile::writeLanguage(int textScript) const {
    QSettings ini(QFile::decodeName(QByteArray::fromStdString(path_)), QSettings::IniFormat);
    if (!ini.isWritable()) return false;
    ini.setValue(keyPath(settings::kLanguageKey), QString::number(textScript));
    ini.sync();
    return ini.status() == QSettings::NoError;
}
