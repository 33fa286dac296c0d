#pragma once

// The comma text of a string list, the form in which the favourites are stored: items joined by ",",
// an item that holds a blank, a control character, a quote or a comma enclosed in quotes with its
// quotes doubled.

#include <string>
#include <vector>

namespace kdr {

std::string JoinCommaText(const std::vector<std::string>& items);
// Reads what JoinCommaText writes; outside quotes, blanks separate items as commas do.
std::vector<std::string> SplitCommaText(const std::string& text);

} // namespace kdr
