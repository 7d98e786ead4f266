// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "catalogue/list_numbers.h"
#include "edit/app_state.h"
#include "res/settings_keys.h"

SettingsFile::SettingsFile(std::string folder)
    : path_(std::move(folder) + "/" + settings::kFileName) {}

namespace {

QString keyPath(const char* key) { return QString(settings::kSection) + "/" + key; }

// The section's and key's names as the file spells them: the program's own spelling
// first, then any other case, as the Windows profile functions find them.
std::vector<QString> spellingsOf(QSettings& ini, const char* key) {
    std::vector<QString> found;
    const QString section = QString::fromUtf8(settings::kSection);
    const QString name = QString::fromUtf8(key);
    QStringList groups = ini.childGroups();
    groups.removeAll(section);
    groups.prepend(section);
    for (const QString& group : groups) {
        if (group.compare(section, Qt::CaseInsensitive) != 0) continue;
        ini.beginGroup(group);
        QStringList keys = ini.childKeys();
        ini.endGroup();
        if (keys.removeAll(name) > 0) keys.prepend(name);
        for (const QString& spelling : keys) {
            if (spelling.compare(name, Qt::CaseInsensitive) == 0) {
                found.push_back(group + "/" + spelling);
            }
        }
    }
    return found;
}

// The profile reader's integer: an optional sign and the leading digits of the
// value, so "1 ; traditional" or "1st" read 1; no digits read 0; clamped to 32 bits.
int readInteger(QSettings& ini, const char* key) {
    const std::vector<QString> spellings = spellingsOf(ini, key);
    if (spellings.empty()) return 0;
    const QVariant value = ini.value(spellings.front());
    // A comma makes the INI reader split the value into a list; the text is the same.
    const QString text = value.typeId() == QMetaType::QStringList
                             ? value.toStringList().join(QLatin1Char(','))
                             : value.toString();
    return parseListInt(text.trimmed().toStdString());
}

}  // namespace

void SettingsFile::readInto(AppState& state) const {
    QSettings ini(QFile::decodeName(QByteArray::fromStdString(path_)), QSettings::IniFormat);
    state.textScript = readInteger(ini, settings::kLanguageKey);
    state.currentVariant = readInteger(ini, settings::kGameKey);
}

bool SettingsFile::writeLanguage(int textScript) const {
    QSettings ini(QFile::decodeName(QByteArray::fromStdString(path_)), QSettings::IniFormat);
    if (!ini.isWritable()) return false;
    // The file keeps one LANGUAGE, in the program's spelling, whatever case it had.
    for (const QString& spelling : spellingsOf(ini, settings::kLanguageKey)) ini.remove(spelling);
    ini.setValue(keyPath(settings::kLanguageKey), QString::number(textScript));
    ini.sync();
    return ini.status() == QSettings::NoError;
}
