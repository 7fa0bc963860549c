#include "source/described_source.h"

namespace frame_source {

SourceName describedSource(const std::string& description) {
    return SourceName(SourceKind::kDescribed, description);
}

}  // namespace frame_source
