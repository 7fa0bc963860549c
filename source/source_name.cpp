#include "source/source_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "source/recording_path.h"

namespace frame_source {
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
    if (schemeOf(uri).empty()) {
        return {};
    }
    const std::size_t authority = uri.find(kSchemeEnd) + 3;
    const std::size_t authorityEnd = std::min(uri.find_first_of("/?#", authority), uri.size());
    if (authorityEnd == authority) {
        return {};
    }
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

SourceKind kindOfUri(const std::string& uri) {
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

// Only looked at, never opened: opening a named pipe waits for a writer.
std::string problemWithFileKind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder, not a recording";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe, not a recording";
    }
    if (S_ISSOCK(mode)) {
        return "a socket, not a recording";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device, not a recording";
    }
    return {};
}

std::string problemWithRecording(const std::string& uri) {
    const std::string path = pathOfRecording(uri);
    if (path.empty()) {
        return "not a local file";
    }
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return "no such file";
    }
    if (const std::string kind = problemWithFileKind(status.st_mode); !kind.empty()) {
        return kind;
    }
    if (access(path.c_str(), R_OK) != 0) {
        return "cannot be read";
    }
    return {};
}

}  // namespace

SourceName SourceName::camera(int index) {
    return SourceName(SourceKind::kCameraIndex, std::string(), index);
}

SourceName SourceName::deviceNode(const std::string& path) {
    return SourceName(SourceKind::kDeviceNode, path);
}

SourceName SourceName::uri(const std::string& uri) {
    return SourceName(kindOfUri(uri), uri);
}

bool SourceName::isLive() const {
    return kind_ != SourceKind::kRecording;
}

std::string SourceName::forMessages() const {
    switch (kind_) {
        case SourceKind::kCameraIndex:
            return "camera " + std::to_string(cameraIndex_);
        case SourceKind::kDescribed:
            return "the test source";
        case SourceKind::kNothing:
            return "no camera";
        case SourceKind::kDeviceNode:
        case SourceKind::kRtspCamera:
        case SourceKind::kHttpCamera:
        case SourceKind::kRecording:
        case SourceKind::kUnknown:
            break;
    }
    return withoutCredentials(text_);
}

std::string SourceName::problem() const {
    if (isUriWithControlCharacter(text_)) {
        return "a control character (such as a line break) in the URI";
    }
    switch (kind_) {
        case SourceKind::kRecording:
            return problemWithRecording(text_);
        case SourceKind::kUnknown:
            return text_.empty() ? "an empty URI names no camera"
                                 : "unknown scheme (rtsp://, rtsps://, http://, https://, "
                                   "file:// or a file path)";
        default:
            return {};
    }
}

// CR and LF would end a line of the request an RTSP or HTTP camera reads;
// no address holds any of them, while a path may hold anything but "/" and
// NUL.
bool isUriWithControlCharacter(const std::string& text) {
    return !schemeOf(text).empty() && std::any_of(text.begin(), text.end(), [](unsigned char c) {
        return c < 0x20 || c == 0x7F;
    });
}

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

}  // namespace frame_source
