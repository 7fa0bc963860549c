#pragma once

// Reads the first number of a field's text the way formatted input of "%d"
// does: white space skipped, an optional sign, at least one digit, the rest
// ignored. A number beyond the 32-bit range gives the nearest end of it.
// False, and `value` untouched, when the text does not start with a number.
// Free of Qt.

bool readInteger(const char* text, int* value);
