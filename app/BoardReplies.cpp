#include <cstdlib>
#include <string>

#include "app/BoardClient.h"

// The board's replies are small JSON objects of its own making: a field is
// found by its name, not parsed as a whole document.

bool jsonNumber(const std::string& json, const std::string& field, long long& value) {
    const std::size_t at = json.find("\"" + field + "\":");
    if (at == std::string::npos) return false;
    const char* start = json.c_str() + at + field.size() + 3;
    char* end = nullptr;
    value = std::strtoll(start, &end, 10);
    return end != start;
}

bool jsonText(const std::string& json, const std::string& field, std::string& value) {
    std::size_t at = json.find("\"" + field + "\":");
    if (at == std::string::npos) return false;
    at = json.find_first_not_of(' ', at + field.size() + 3);
    if (at == std::string::npos || json[at] != '"') return false;
    value.clear();
    for (++at; at < json.size() && json[at] != '"'; ++at) {
        if (json[at] != '\\' || at + 1 >= json.size()) {
            value += json[at];
            continue;
        }
        const char escaped = json[++at];
        if (escaped == 'u' && at + 4 < json.size()) {
            const long code = std::strtol(json.substr(at + 1, 4).c_str(), nullptr, 16);
            value += code >= ' ' && code <= '~' ? static_cast<char>(code) : '?';
            at += 4;
        } else if (escaped == 'n' || escaped == 't' || escaped == 'r' || escaped == 'b' || escaped == 'f') {
            // The score screen draws one flowing line: a break becomes a space.
            value += ' ';
        } else {
            value += escaped;
        }
    }
    return at < json.size();
}
