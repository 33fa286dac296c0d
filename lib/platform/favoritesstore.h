#pragma once

// The per-user favourites value that Windows keeps in the registry under
// HKEY_CURRENT_USER\Software\Zentavo\favorites. On Windows it stays there, read through QSettings
// under the value name "favorites" (QSettings reads backslashes in a value name as key separators,
// so the old value name, the key path repeated, cannot be addressed). On Linux it lives in
// $XDG_CONFIG_HOME/Zentavo/favorites.conf, laid out as QSettings would write it.

#include <QString>

namespace kdr {

// The stored text; empty when there is none.
QString ReadFavorites();
// Stores the text; false when it could not be written.
bool WriteFavorites(const QString& text);
// Where the value lives, for the debug log.
QString FavoritesLocation();

} // namespace kdr
