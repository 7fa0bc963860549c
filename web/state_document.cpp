/*
 * Writes by hand the JSON that the page polls, from copies of the view's figures, source report
 * and snapshot list. Every string goes through jsonString and every number through std::to_string,
 * and times are written as UTC text that the page turns into the browser's own time.
 */
#include "web/state_document.h"

#include <cstdio>
#include <ctime>

namespace web {

namespace {

const char* stateName(SourceState state) {
    switch (state) {
        case SourceState::Starting:
            return "starting";
        case SourceState::Watching:
            return "watching";
        case SourceState::Gone:
            return "gone";
        case SourceState::Back:
            return "back";
    }
    // Reached only for a value outside the four named ones.
    return "starting";
}

// UTC, to the second: the page shows it in the browser's own time.
std::string isoTime(std::chrono::system_clock::time_point time) {
    // gmtime_r gives UTC whatever the machine's time zone; the twenty characters that strftime
    // writes fit text[32].
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return jsonString(text);
}

}  // namespace

std::string jsonString(const std::string& text) {
    std::string json = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += static_cast<char>(c);
        }
    }
    return json + "\"";
}

std::string stateDocument(const Figures& figures, const SourceReport& source,
                          const std::vector<ListedSnapshot>& snapshots) {
    std::string json = "{\"source\":{\"name\":" + jsonString(source.name) + ",\"state\":\"" +
                       stateName(source.state) + "\",\"reason\":" + jsonString(source.reason) +
                       ",\"since\":" + isoTime(source.since) + "}";
    json += ",\"analysis\":" + std::to_string(figures.analysis);
    json += ",\"total\":" + std::to_string(figures.total);
    json += ",\"threshold\":" + std::to_string(figures.threshold);
    json += ",\"next\":" + std::to_string(figures.nextNumber);
    json += ",\"zones\":[";
    // Separated by commas with none before the first.
    for (std::size_t k = 0; k < figures.zones.size(); ++k) {
        json += (k == 0 ? "" : ",") + std::to_string(figures.zones[k]);
    }
    json += "],\"band\":{\"top\":" + std::to_string(figures.bandTopRow) +
            ",\"bottom\":" + std::to_string(figures.bandBottomRow) +
            ",\"width\":" + std::to_string(kZoneCount * kZoneWidth) +
            ",\"zoneWidth\":" + std::to_string(kZoneWidth) + "}";
    json += ",\"snapshots\":[";
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        const std::string path = snapshots[i].path;
        // Only the file's name after the last slash is sent, so no directory appears; the number
        // is what /snapshots/N takes.
        const std::size_t slash = path.rfind('/');
        json += (i == 0 ? "" : ",");
        json += "{\"number\":" + std::to_string(snapshots[i].number) + ",\"name\":" +
                jsonString(slash == std::string::npos ? path : path.substr(slash + 1)) +
                ",\"time\":" + isoTime(snapshots[i].time) + "}";
    }
    return json + "]}";
}

}  // namespace web
