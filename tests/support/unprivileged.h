#pragma once

// Permissions bind every user but root, and CI runs the suite as root: a
// test of what a permission refuses runs that part as the user nobody
// there, instead of being skipped.

#include <functional>
#include <string>

// Whether a permission test has to give up root for its work.
bool runsAsRoot();

// Hands a file or folder the test made to the user the work runs as, so
// that it may enter or write it; nothing when the test does not run as
// root.
void handToWorker(const std::string& path);

// For a child process the test forked: gives up root for nobody, its group
// and no other; nothing when not root. Ends the child with status 126 when
// that fails.
void becomeWorker();

// Runs `work` in a child process as the user nobody when root, in this
// process otherwise; its result, 0 to 125, or -1 when the child did not end
// with one.
int runAsWorker(const std::function<int()>& work);
