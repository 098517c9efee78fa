// Where the platform's folders live on Linux.

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "core/platform/file.h"

namespace {
std::string Env(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

std::string Home() {
    std::string home = Env("HOME");
    if (home.empty()) {
        struct passwd* pw = getpwuid(getuid());
        if (pw && pw->pw_dir) home = pw->pw_dir;
    }
    return home.empty() ? "/tmp" : home;
}

std::string DataHome() {
    std::string data = Env("XDG_DATA_HOME");
    return data.empty() ? Home() + "/.local/share" : data;
}

// Creates a folder and the folders above it.
void MakeFolders(const std::string& path, mode_t mode) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        mkdir(part.c_str(), mode);
        if (slash == std::string::npos) break;
    }
}

bool IsDir(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Chosen(const char* override, const std::string& fallback) {
    std::string value = Env(override);
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value.empty() ? fallback : value;
}
}  // namespace

TFileFolders TFile::LocateFolders(str gameName) {
    std::string game = gameName.empty() ? "kestrelix" : gameName.c_str();
    std::string user = Chosen("KESTRELIX_USER_DIR", DataHome() + "/" + game);
    // A system games folder shared by every account when the install made one writable,
    // otherwise a folder of this account beside (never inside) the user folder.
    std::string system = "/var/games/" + game;
    std::string shared = access(system.c_str(), R_OK | W_OK | X_OK) == 0 ? system : DataHome() + "/" + game + "-common";
    std::string common = Chosen("KESTRELIX_COMMON_DIR", shared);
    std::string desktop = Chosen("KESTRELIX_DESKTOP_DIR", Chosen("XDG_DESKTOP_DIR", Home() + "/Desktop"));
    MakeFolders(user, 0755);
    MakeFolders(common, 0777);
    return {user.c_str(), common.c_str(), desktop.c_str()};
}

str TFile::LocateResourceFolder(str gameName) {
    std::string chosen = Chosen("KESTRELIX_RESOURCE_DIR", "");
    if (!chosen.empty()) return chosen.c_str();
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return str();
    exe[n] = 0;
    std::string folder = exe;
    folder = folder.substr(0, folder.rfind('/'));
    // The build tree keeps "assets" beside the program or a few folders up.
    std::string up = folder;
    for (int level = 0; level < 4 && !up.empty(); ++level) {
        if (IsDir(up + "/assets")) return up.c_str();
        up = up.substr(0, up.rfind('/'));
    }
    // An install keeps it under the prefix's share folder.
    std::string shared = folder.substr(0, folder.rfind('/')) + "/share/" + (gameName.empty() ? "kestrelix" : gameName.c_str());
    if (IsDir(shared + "/assets")) return shared.c_str();
    return str();
}
