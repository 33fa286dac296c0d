#pragma once

// The kdrtool commands over a history folder's catalogue, the location abbreviations and the
// favourites. Each takes the command's positional arguments; a wrong use throws std::invalid_argument,
// a failure is reported on err ("kdrtool: ...") and gives exit code 1.

#include <ostream>
#include <string>
#include <vector>

namespace kdr {

extern const char* const kCatalogUsage;
extern const char* const kAbbrevUsage;
extern const char* const kFavoritesUsage;

int CatalogCommand(const std::vector<std::string>& args, bool json, std::ostream& out, std::ostream& err);
int AbbrevCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int FavoritesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace kdr
