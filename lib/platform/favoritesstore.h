#pragma once

// The per-user favourites value that Windows keeps in the registry under
// HKEY_CURRENT_USER\Software\Zentavo\favorites. It lives in QSettings' native store: the registry
// on Windows, $XDG_CONFIG_HOME/Zentavo/favorites.conf on Linux. The value is named "favorites":
// QSettings reads backslashes in a value name as key separators, so the old registry value name
// (the key path repeated) cannot be addressed through it.

#include <QString>

namespace kdr {

// The stored text; empty when there is none.
QString ReadFavorites();
// Stores the text; false when it could not be written.
bool WriteFavorites(const QString& text);
// Where the value lives, for the debug log.
QString FavoritesLocation();

} // namespace kdr
