#include "platform/camera/source_uri.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

constexpr const char* kSchemeEnd = "://";

// Where the user information of `uri` lies: from after "://" up to its last
// "@" before the path, or an empty range when there is none.
struct UserInfo {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool present() const { return end > begin; }
};

UserInfo userInfoOf(const std::string& uri) {
    const std::size_t schemeEnd = uri.find(kSchemeEnd);
    if (schemeOf(uri).empty()) {
        return {};
    }
    const std::size_t authority = schemeEnd + 3;
    const std::size_t authorityEnd = std::min(uri.find_first_of("/?#", authority), uri.size());
    const std::size_t at = uri.rfind('@', authorityEnd - 1);
    if (at == std::string::npos || at < authority) {
        return {};
    }
    return {authority, at + 1};
}

// A scheme is a letter followed by letters, digits, "+", "-" and "."; a
// path such as "clips/a://b.mkv" has none.
bool isScheme(const std::string& text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
}

}  // namespace

std::string schemeOf(const std::string& uri) {
    const std::size_t schemeEnd = uri.find(kSchemeEnd);
    if (schemeEnd == std::string::npos || !isScheme(uri.substr(0, schemeEnd))) {
        return {};
    }
    std::string scheme = uri.substr(0, schemeEnd);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

SourceKind kindOfSource(const std::string& uri) {
    if (uri.empty()) {
        return SourceKind::kUnknown;
    }
    const std::string scheme = schemeOf(uri);
    if (scheme == "rtsp" || scheme == "rtsps") {
        return SourceKind::kRtspCamera;
    }
    if (scheme == "http" || scheme == "https") {
        return SourceKind::kHttpCamera;
    }
    if (scheme == "file" || scheme.empty()) {
        return SourceKind::kRecording;
    }
    return SourceKind::kUnknown;
}

std::string withoutCredentials(const std::string& uri) {
    const UserInfo info = userInfoOf(uri);
    if (!info.present()) {
        return uri;
    }
    return uri.substr(0, info.begin) + uri.substr(info.end);
}

Credentials credentialsOf(const std::string& uri) {
    const UserInfo info = userInfoOf(uri);
    if (!info.present()) {
        return {};
    }
    // Without the "@" that ends it.
    const std::string userInfo = uri.substr(info.begin, info.end - info.begin - 1);
    const std::size_t colon = userInfo.find(':');
    if (colon == std::string::npos) {
        return {userInfo, {}};
    }
    return {userInfo.substr(0, colon), userInfo.substr(colon + 1)};
}

}  // namespace platform
