#include "core/foundation/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
TDbgSink& Sink() {
    static TDbgSink sink;
    return sink;
}
}  // namespace

void WriteDbg(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = nullptr;
    int n = vasprintf(&text, format, args);
    va_end(args);
    if (n < 0 || !text) return;
    if (Sink()) {
        Sink()(text);
    } else {
        fputs(text, stderr);
        fputc('\n', stderr);
        fflush(stderr);
    }
    free(text);
}

void ResetDbg(const char*) {}
unsigned long kxGetTotalAllocated() { return 0; }
unsigned long kxGetMaxAllocated() { return 0; }

TDbgSink SetDbgSink(TDbgSink sink) {
    TDbgSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

void TFailure::Failure(const char* message, int line, const char* file) {
    WriteDbg("%s(%d): %s", file, line, message);
}
