#pragma once

#include <string>

namespace kdr {

// Control characters (below 32, and 127) as \xNN, so text from outside cannot steer a terminal.
std::string EscapeControls(const std::string& text);

} // namespace kdr
