#include "commatext.h"

#include <algorithm>

namespace kdr {

namespace {

bool IsBlank(char ch) {
    return static_cast<unsigned char>(ch) <= ' ';
}

bool NeedsQuotes(const std::string& item) {
    return std::any_of(item.begin(), item.end(),
                       [](char ch) { return IsBlank(ch) || ch == '"' || ch == ','; });
}

} // namespace

std::string JoinCommaText(const std::vector<std::string>& items) {
    if (items.size() == 1 && items[0].empty()) return "\"\"";
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ',';
        if (!NeedsQuotes(items[i])) {
            text += items[i];
            continue;
        }
        text += '"';
        for (char ch : items[i]) {
            if (ch == '"') text += '"';
            text += ch;
        }
        text += '"';
    }
    return text;
}

std::vector<std::string> SplitCommaText(const std::string& text) {
    std::vector<std::string> items;
    std::size_t p = 0;
    const std::size_t end = text.size();
    while (p < end && IsBlank(text[p]))
        ++p;
    while (p < end) {
        std::string item;
        if (text[p] == '"') {
            // A doubled quote stands for one; a lone quote ends the item.
            for (++p; p < end; ++p) {
                if (text[p] == '"') {
                    if (p + 1 < end && text[p + 1] == '"') {
                        item += '"';
                        ++p;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p];
            }
        } else {
            while (p < end && !IsBlank(text[p]) && text[p] != ',')
                item += text[p++];
        }
        items.push_back(item);
        while (p < end && IsBlank(text[p]))
            ++p;
        if (p < end && text[p] == ',') {
            if (p + 1 == end) items.emplace_back();
            ++p;
            while (p < end && IsBlank(text[p]))
                ++p;
        }
    }
    return items;
}

} // namespace kdr
