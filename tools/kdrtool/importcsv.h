#pragma once

#include "kdru.h"

#include <istream>
#include <string>
#include <vector>

namespace kdr {

struct tImportOptions {
    std::string name; // Windows-1252
    int drawSize = 0;
    int highest = 0;
    int bonusCount = 0;
    int bonusHighest = 0;
    bool powerball = false;
    bool bonusFromZero = false;
    int betSize = 0; // 0: the draw size
    int ballsetType = 0;
    bool autosort = false;
    struct Structure {
        DayNumber start;
        int highest;
        int bonusHighest;
    };
    std::vector<Structure> structures; // empty: one structure from the first drawing
};

struct tImportError {
    int line = 0; // 0 when the options themselves are wrong
    std::string reason;
};

// Builds a new history from lines "date,n1..nN[,b1..bB][,ballset]", checking every number
// against the structure in force at its date. The history is only filled on success.
bool ImportCsv(std::istream& csv, const tImportOptions& options, tKdr& history, tImportError& error);

} // namespace kdr
