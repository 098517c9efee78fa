// Page addresses as the movie host decodes them: no decoded path steps up out of its folder,
// and no name it would ask the game for leaves the asset tree.

#include <cstdint>
#include <string>

#include "core/foundation/safetext.h"
#include "core/platform/movieprotocol.h"

namespace {
bool HasStepUp(const std::string& path) {
    return path.find("/../") != std::string::npos || path.compare(0, 3, "../") == 0 ||
           (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0) || path == "..";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string address(reinterpret_cast<const char*>(data), size);
    std::string path = MovieSchemeFilePath(address);
    if (HasStepUp(path) || path.find('\0') != std::string::npos) __builtin_trap();
    // The host asks for what follows the asset folder: here, whatever follows "/a/".
    if (path.compare(0, 3, "/a/") == 0) {
        std::string name = path.substr(3);
        if (IsAssetTreeName(name) &&
            (HasStepUp(name) || name[0] == '/' || name.find(':') != std::string::npos || name.find("//") != std::string::npos))
            __builtin_trap();
    }
    LoggableName(address, 40);
    return 0;
}
