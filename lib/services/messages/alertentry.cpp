#include "alertentry.h"

#include "qevutils.h"

namespace kdr {

namespace {

constexpr std::size_t kMaxNameLength = 64;

// The rest of the text after the n-th comma; empty when it has fewer.
std::string AfterComma(const std::string& text, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = text.find(',', at);
        if (at == std::string::npos) return {};
        ++at;
    }
    return text.substr(at);
}

} // namespace

DayNumber AlertDay(const std::string& text) {
    const std::string date = Trim(text);
    if (date.size() < 8) return 0;
    int parts[3] = {0, 0, 0};
    std::string rest = date;
    for (int& part : parts) {
        const std::string number = SplitFirst(rest, "/");
        if (number.empty() || number.size() > 4 || !IsAllDigits(number)) return 0;
        part = std::stoi(number);
    }
    if (!rest.empty()) return 0;
    const int year = parts[2] < 100 ? parts[2] + 2000 : parts[2];
    return IsValidDate(year, parts[0], parts[1]) ? ToDayNumber(year, parts[0], parts[1]) : 0;
}

tAlertEntry ParseAlertEntry(const std::string& text) {
    tAlertEntry entry;
    entry.text = text;
    const std::size_t equals = text.find('=');
    entry.name = text.substr(0, equals);
    if (equals == std::string::npos) return entry;
    const std::string value = text.substr(equals + 1);
    const std::string rules = LowerCase(value);
    entry.start = AlertDay(GetField(rules, ',', 1));
    entry.days = ParseInt(GetField(rules, ',', 2));
    entry.requireAll = GetField(rules, ',', 4);
    entry.requireNone = GetField(rules, ',', 5);
    entry.requireOne = AfterComma(rules, 5);
    entry.title = CsvField(value, ',', 3);
    return entry;
}

std::vector<tAlertEntry> AlertEntries(const std::string& messagesBlock) {
    std::vector<tAlertEntry> entries;
    std::string rest = messagesBlock;
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        rest = close == std::string::npos ? std::string() : rest.substr(close + 1);
    }
    while (!rest.empty()) {
        const std::string text = SplitFirst(rest, ";");
        if (!Trim(text).empty()) entries.push_back(ParseAlertEntry(text));
    }
    return entries;
}

bool IsMessageName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (const char ch : name)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
              ch == '_'))
            return false;
    return true;
}

} // namespace kdr
