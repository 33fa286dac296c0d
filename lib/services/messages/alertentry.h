#pragma once

// The entries of the versions file's messages block: "name=start,days,title,all,none,one", each ending
// in ";" after the block's header "[tag=folder]".

#include "daynumber.h"

#include <string>
#include <vector>

namespace kdr {

struct tAlertEntry {
    // As published, without its ";".
    std::string text;
    // Before the "=", as published.
    std::string name;
    // Read from the lower-cased entry split at every comma.
    DayNumber start = 0;
    int days = 0;
    std::string requireAll;
    std::string requireNone;
    // The rest of the entry after the fifth comma.
    std::string requireOne;
    // The third field, quote-aware, letter case kept.
    std::string title;
};

// Month/day/year with "/" (a two-digit year means 20xx); a text shorter than eight characters or no real
// date gives day 0.
DayNumber AlertDay(const std::string& text);
tAlertEntry ParseAlertEntry(const std::string& text);
// The block's entries in order; empty ones are skipped.
std::vector<tAlertEntry> AlertEntries(const std::string& messagesBlock);

// A name safe as a key of the message log, a web file name and a stored file name: 1 to 64 letters,
// digits, "-" and "_".
bool IsMessageName(const std::string& name);

} // namespace kdr
