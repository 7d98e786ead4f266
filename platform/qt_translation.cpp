// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "res/strings.h"

namespace platform {

bool useQtTranslation(int script) {
    // Owned here once installed; the previous translator is removed and deleted before the new
    // load, so a failed load leaves none installed.
    static QTranslator* installed = nullptr;
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // Any non-zero script picks the second locale.
    const auto* locale = strings::kQtTranslationLocales[script != 0 ? 1 : 0];
    auto translator = std::make_unique<QTranslator>();
    const bool loaded = translator->load(QString::fromUtf8(strings::kQtTranslationPrefix) +
                                             QLatin1Char('_') + QString::fromUtf8(locale),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // On failure the unique_ptr destroys the unused translator.
    if (!loaded) return false;
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}

}  // namespace platform
