#include "importcsv.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kdr {

namespace {

struct Row {
    DayNumber day;
    tDrawRecord record;
};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A line of column names: no field begins with a digit, so a drawing with a bad date is no header.
bool IsHeaderLine(const std::vector<std::string>& fields) {
    return std::none_of(fields.begin(), fields.end(), [](const std::string& field) {
        return !field.empty() && std::isdigit(static_cast<unsigned char>(field[0]));
    });
}

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(
            Trim(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

bool ParseNumber(const std::string& text, int& value) {
    if (!IsAllDigits(text) || text.size() > 3) return false;
    value = std::stoi(text);
    return true;
}

const tImportOptions::Structure& StructureAt(const std::vector<tImportOptions::Structure>& table,
                                             DayNumber day) {
    std::size_t e = 0;
    while (e + 1 < table.size() && table[e + 1].start <= day)
        ++e;
    return table[e];
}

class RowReader {
public:
    RowReader(const tImportOptions& options, std::vector<tImportOptions::Structure> table)
        : m_options(options), m_table(std::move(table)) {}

    // Empty on success, else the reason the fields are no drawing of this game.
    std::string Read(const std::vector<std::string>& fields, Row& row) const {
        if (!ParseDateText(fields[0], row.day))
            return "\"" + fields[0] + "\" is no date (yyyy-mm-dd or m/d/yyyy)";
        const CivilDate civil = FromDayNumber(row.day);
        if (civil.year < 1950 || civil.year > 2077) return "date " + IsoDate(row.day) + " outside 1950..2077";
        row.record.date = PackDayNumber(row.day);

        const int n = m_options.drawSize, b = m_options.bonusCount;
        const auto given = static_cast<int>(fields.size()) - 1;
        const bool ballsets = m_options.ballsetType != 0;
        const bool withBonus = given == n + b || (ballsets && given == n + b + 1);
        const bool withBallset = ballsets && (given == n + b + 1 || (b > 0 && given == n + 1));
        if (given != n && !withBonus && !withBallset)
            return std::to_string(given) + " values after the date; expected " + std::to_string(n) +
                   (b > 0 ? " or " + std::to_string(n + b) : std::string()) +
                   (ballsets ? " numbers, optionally followed by a ballset" : " numbers");

        const tImportOptions::Structure& s = StructureAt(m_table, row.day);
        for (int i = 0; i < n; ++i) {
            int v = 0;
            if (!ParseNumber(fields[static_cast<std::size_t>(1 + i)], v) || v < 1 || v > s.highest)
                return "number \"" + fields[static_cast<std::size_t>(1 + i)] + "\" outside 1.." +
                       std::to_string(s.highest);
            if (std::find(row.record.numbers.begin(), row.record.numbers.begin() + i, v) !=
                row.record.numbers.begin() + i)
                return "number " + std::to_string(v) + " drawn twice";
            row.record.numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
        }
        if (m_options.autosort) std::sort(row.record.numbers.begin(), row.record.numbers.begin() + n);
        if (withBonus) {
            const int top = m_options.powerball && s.bonusHighest > 0 ? s.bonusHighest : s.highest;
            const int low = m_options.bonusFromZero ? 0 : 1;
            for (int j = 0; j < b; ++j) {
                const std::string& text = fields[static_cast<std::size_t>(1 + n + j)];
                int v = 0;
                if (!ParseNumber(text, v) || v < low || v > top)
                    return "bonus number \"" + text + "\" outside " + std::to_string(low) + ".." +
                           std::to_string(top);
                row.record.numbers[static_cast<std::size_t>(n + j)] =
                    static_cast<std::uint8_t>(v + (low == 0 ? 1 : 0));
            }
        }
        if (withBallset) {
            const std::string& text = fields.back();
            int code = 0;
            if (m_options.ballsetType == 1 && !(ParseNumber(text, code) && code <= 255))
                return "ballset \"" + text + "\" is no number of 0..255";
            if (m_options.ballsetType == 2) {
                if (text.size() != 1 || !std::isalpha(static_cast<unsigned char>(text[0])))
                    return "ballset \"" + text + "\" is no letter A..Z";
                code = std::toupper(static_cast<unsigned char>(text[0])) - 'A' + 1;
            }
            row.record.ballset = static_cast<std::uint8_t>(code);
        }
        return {};
    }

private:
    const tImportOptions& m_options;
    std::vector<tImportOptions::Structure> m_table;
};

std::string CheckOptions(const tImportOptions& o) {
    if (o.drawSize < 1 || o.bonusCount < 0 || o.drawSize + o.bonusCount > kMaxNumberBytes)
        return "draw size and bonus count must hold 1 to 25 numbers";
    if (o.bonusCount > 4) return "at most 4 bonus numbers";
    if (o.highest < 1 || o.highest > 255) return "highest number must be 1..255";
    if (o.bonusHighest < 0 || o.bonusHighest > 127) return "bonus highest must be 0..127";
    if (o.structures.size() > 10) return "at most 10 structures";
    for (std::size_t e = 0; e < o.structures.size(); ++e) {
        const auto& s = o.structures[e];
        if (s.highest < 1 || s.highest > 255 || s.bonusHighest < 0 || s.bonusHighest > 127)
            return "structure " + std::to_string(e + 1) + " has a highest number out of range";
        if (e > 0 && s.start <= o.structures[e - 1].start) return "structures must be given in date order";
    }
    return {};
}

} // namespace

bool ImportCsv(std::istream& csv, const tImportOptions& options, tKdr& history, tImportError& error) {
    error = {};
    if (std::string reason = CheckOptions(options); !reason.empty()) {
        error.reason = reason;
        return false;
    }
    std::vector<tImportOptions::Structure> table = options.structures;
    if (table.empty()) table.push_back({0, options.highest, options.bonusHighest});
    const RowReader reader(options, table);

    const int width = options.drawSize + options.bonusCount + 3;
    const int capacity = 65520 / width - 3;
    std::vector<Row> rows;
    std::string line;
    bool drawColumn = false;
    for (int number = 1; std::getline(csv, line); ++number) {
        if (number == 1 && line.starts_with(kUtf8Bom)) line.erase(0, kUtf8Bom.size());
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Trim(line).empty()) continue;
        std::vector<std::string> fields = SplitCsv(line);
        if (number == 1 && IsHeaderLine(fields)) {
            drawColumn = LowerCase(fields[0]) == "draw";
            continue;
        }
        if (drawColumn) {
            if (!IsAllDigits(fields[0]) || fields.size() < 2) {
                error = {number, "drawing number \"" + fields[0] + "\" is no number"};
                return false;
            }
            fields.erase(fields.begin());
        }
        // Export ends every line with the ballset column, empty when there is none.
        if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
        Row row;
        if (std::string reason = reader.Read(fields, row); !reason.empty()) {
            error = {number, reason};
            return false;
        }
        if (!rows.empty() && row.day < rows.back().day) {
            error = {number, "date " + IsoDate(row.day) + " before the line above it (" +
                                 IsoDate(rows.back().day) + ")"};
            return false;
        }
        if (static_cast<int>(rows.size()) == capacity) {
            error = {number, "more drawings than the capacity of " + std::to_string(capacity)};
            return false;
        }
        rows.push_back(row);
    }

    history.NewHistory();
    history.SetLottoName(options.name);
    history.SetSizes(options.drawSize, options.bonusCount);
    history.SetBetSize(options.betSize > 0 ? options.betSize : options.drawSize);
    history.SetPowerball(options.powerball);
    history.SetAutosortDrawings(options.autosort);
    history.SetBallsetType(options.ballsetType);
    if (options.powerball) history.SetBonusName("Powerball");
    for (std::size_t e = 0; e < table.size(); ++e) {
        history.AddEntry(e == 0 && options.structures.empty() && !rows.empty() ? rows.front().day
                                                                               : table[e].start,
                         table[e].highest);
        history.SetBonusHighest(static_cast<int>(e), table[e].bonusHighest);
        history.SetBonusFromZero(static_cast<int>(e), options.bonusFromZero);
    }
    for (const Row& row : rows) {
        history.AppendDrawing();
        history.SetDrawing(history.DrawCount(), row.record);
    }
    return true;
}

} // namespace kdr
