#pragma once

#include <string>

// What a message may quote of anything it was given (a command-line
// argument, a file name, a source, a reason naming either): every user and
// password a URI in it carries left out ("rtsp://admin:pw@cam/live" becomes
// "rtsp://cam/live"), wherever the URI stands in the text, and then escaped
// as escapedName() escapes it. A message quotes outside text through this
// alone.
std::string printable(const std::string& text);

// `text` without the user information of any URI in it: from after "://"
// up to the last "@" before the path, whatever lies between (line breaks
// too). A message prints only this; the source library reads the user and
// password it hands the camera on its own.
std::string withoutUserInformation(const std::string& text);
