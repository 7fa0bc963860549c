// A hook that tells on its standard output what it was started with: its
// open descriptors, as /proc/self/fd lists them, and the settings variables
// it sees.

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
    DIR* listing = opendir("/proc/self/fd");
    if (listing == nullptr) {
        return 1;
    }
    std::string descriptors;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != std::to_string(dirfd(listing))) {
            descriptors += " " + name;
        }
    }
    closedir(listing);
    std::printf("descriptors:%s\n", descriptors.c_str());
    for (const char* variable :
         {"BRELK_WATCH_OPTIONS", "CREDENTIALS_DIRECTORY", "HOOK_TEST_KEPT"}) {
        const char* value = std::getenv(variable);
        std::printf("%s=%s\n", variable, value != nullptr ? value : "(unset)");
    }
    return 0;
}
