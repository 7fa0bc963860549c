#pragma once

// The JSON document that the page's script polls: the analysis window's
// figures, the source's state and the snapshots listed.

#include <string>
#include <vector>

#include "web/watch_view.h"

namespace web {

std::string stateDocument(const Figures& figures, const SourceReport& source,
                          const std::vector<ListedSnapshot>& snapshots);

// `text` as a JSON string, quotes included.
std::string jsonString(const std::string& text);

}  // namespace web
