#pragma once

#include <QString>

namespace kdr {

// The folder, private to the user, where running programs of the family meet: "zentavo" inside
// KDR_RUNTIME_DIR, else XDG_RUNTIME_DIR, else Qt's runtime location. Created on demand with
// access for the owner only; empty when it cannot be made or belongs to another user.
QString RuntimeFolder();

// A private folder of the runtime folder, created on demand; empty on failure.
QString RuntimeSubfolder(const QString& name);

// A short file-name-safe tag for any text (a hash), for naming locks and sockets after texts.
QString NameTag(const QString& text);

} // namespace kdr
