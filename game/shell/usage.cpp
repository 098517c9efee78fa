/*
 * Scans the command line for an information switch and writes the matching answer to the given
 * stream, leaving it to the caller to end the program.
 */
#include "game/shell/usage.h"

#include <cstring>

namespace {

// Adjacent literals join into one string, which fputs writes as it stands, so a percent sign here
// would need no escaping.
const char kUsage[] =
    "Usage: fernhollow [windowed=1] [--developer]\n"
    "A hidden-object game: find the listed objects in the rooms of an old house.\n"
    "\n"
    "  windowed=1     play in an 800 x 600 window instead of full screen\n"
    "                 (also taken from the environment; Alt+Enter switches while playing)\n"
    "  --developer    the developer keys: 1 finishes a room, 2 marks the objects,\n"
    "                 3 gives free hints, 4 opens a grid of every screen\n"
    "  --help         show this help and end\n"
    "  --version      show the version and end\n"
    "\n"
    "Each player's progress is saved in ~/.local/share/fernhollow/, the high scores in\n"
    "~/.local/share/fernhollow-common/. See the manual page fernhollow(6).\n";

}  // namespace

bool AnswerInfoSwitch(int argc, char** argv, FILE* out) {
    // Starts at 1 to pass over the program name. The first match wins: "--version --help" prints
    // only the version.
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            fputs(kUsage, out);
            return true;
        }
        if (strcmp(argv[i], "--version") == 0) {
            fprintf(out, "fernhollow %s\n", KX_PRODUCT_VERSION);
            return true;
        }
    }
    return false;
}
