#pragma once

// What can be told about a network camera or recording before connecting to
// it. Free of Qt.

#include <string>

// Why brelk cannot watch `uri`, in one line that names it without the user
// and password it may carry: a scheme it does not know, a recording that is
// not there. Empty when it can try; whether a camera answers and a file
// holds video is found out by connecting.
std::string problemWithUri(const char* uri);
