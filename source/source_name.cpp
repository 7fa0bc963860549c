#include "source/source_name.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "source/recording_path.h"

namespace frame_source {
namespace {

// Percent-encoding stays as written, and the last "@" before the host ends
// the user information, as cameras' passwords hold "@" unescaped.
constexpr auto kUriParts = static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_HAS_PASSWORD |
                                                  G_URI_FLAGS_PARSE_RELAXED);

std::string ownedText(gchar* text) {
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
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
        case SourceKind::kRtspCamera:
        case SourceKind::kHttpCamera:
            return g_uri_is_valid(text_.c_str(), kUriParts, nullptr) ? std::string()
                                                                     : "a malformed URI";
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

// A path such as "clips/a://b.mkv" or "garden:10.mkv" names no scheme: only
// one followed by "://" makes a URI here.
std::string schemeOf(const std::string& uri) {
    // Not g_uri_peek_scheme, which keeps every scheme it was shown for good.
    gchar* parsed = g_uri_parse_scheme(uri.c_str());
    const std::string scheme = ownedText(parsed != nullptr ? g_ascii_strdown(parsed, -1) : nullptr);
    g_free(parsed);
    return uri.compare(scheme.size(), 3, "://") == 0 ? scheme : std::string();
}

// The user information is cut out as written, so that the rest stays as the
// user wrote it.
std::string withoutCredentials(const std::string& uri) {
    const Credentials credentials = credentialsOf(uri);
    if (credentials.user.empty() && credentials.password.empty()) {
        return g_uri_is_valid(uri.c_str(), kUriParts, nullptr) || schemeOf(uri).empty()
                   ? uri
                   : schemeOf(uri) + "://...";
    }
    const std::size_t authority = schemeOf(uri).size() + 3;
    std::size_t end = authority + credentials.user.size();
    bool asRead = uri.compare(authority, credentials.user.size(), credentials.user) == 0;
    if (asRead && end < uri.size() && uri[end] == ':') {
        asRead = uri.compare(end + 1, credentials.password.size(), credentials.password) == 0;
        end += 1 + credentials.password.size();
    }
    if (!asRead || end >= uri.size() || uri[end] != '@') {
        // Nothing more of a URI that GLib reads otherwise than it is
        // written is shown: a password may stand anywhere in it.
        return schemeOf(uri) + "://...";
    }
    return std::string(uri).erase(authority, end + 1 - authority);
}

Credentials credentialsOf(const std::string& uri) {
    gchar* user = nullptr;
    gchar* password = nullptr;
    const bool split =
        !schemeOf(uri).empty() &&
        g_uri_split_with_user(uri.c_str(), kUriParts, nullptr, &user, &password, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr);
    // GLib may have filled in the user before it found the rest wrong, and
    // leaves it to us then too.
    Credentials credentials{ownedText(user), ownedText(password)};
    return split ? credentials : Credentials{};
}

}  // namespace frame_source
