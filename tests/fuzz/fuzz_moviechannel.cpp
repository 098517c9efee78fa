// Bytes from the movie host, as the game's end of the channel reads them: whole messages
// come out, a bad length closes the channel with a reason, and nothing grows without bound.

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "core/platform/movieprotocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
    // A small limit, so that the fuzzer's short inputs reach it.
    movie::TChannel game(ends[0], 64);
    std::vector<movie::TMessage> messages;
    size_t at = 0;
    bool open = true;
    while (open && at < size) {
        ssize_t n = send(ends[1], data + at, size - at, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) at += size_t(n);
        open = game.Receive(&messages);
    }
    close(ends[1]);
    while (game.Receive(&messages)) {
    }
    for (const movie::TMessage& m : messages)
        if (m.payload.size() + 1 > 64) __builtin_trap();
    if (game.Open()) __builtin_trap();
    return 0;
}
