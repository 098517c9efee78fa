#include <cstring>

#include "core/platform/kestrelixexec.h"
#include "core/platform/platform.h"

str KestrelixCommandLine(int argc, char** argv) {
    str line;
    for (int i = 1; i < argc; ++i) {
        line += argv[i];
        line += ' ';
    }
    for (int i = 1; i < argc; ++i) {
        const char* at = strstr(argv[i], "--cheat");
        if (!at) continue;
        const char* rest = at + strlen("--cheat");
        // One separator character follows "--cheat"; an argument that ends there has no code.
        TPlatform::SetConfig(kCheatCode, *rest ? rest + 1 : "");
    }
    return line;
}
