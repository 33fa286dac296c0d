#include "favoritesstore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace kdr {

namespace {

const QString kOrganisation = QStringLiteral("Zentavo");
const QString kKey = QStringLiteral("favorites");

// QSettings remembers the configuration folder from its first use; naming the file from the
// current XDG_CONFIG_HOME keeps the store where the environment says at every call.
std::unique_ptr<QSettings> OpenStore() {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kKey);
#else
    return std::make_unique<QSettings>(FavoritesLocation(), QSettings::NativeFormat);
#endif
}

} // namespace

QString FavoritesLocation() {
#ifdef Q_OS_WIN
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\") + kOrganisation + u'\\' + kKey;
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + kOrganisation +
           u'/' + kKey + QStringLiteral(".conf");
#endif
}

QString ReadFavorites() {
    return OpenStore()->value(kKey).toString();
}

bool WriteFavorites(const QString& text) {
    const auto store = OpenStore();
    store->setValue(kKey, text);
    store->sync();
    return store->status() == QSettings::NoError;
}

} // namespace kdr
