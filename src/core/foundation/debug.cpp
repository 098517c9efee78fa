/*
 * Formats each debug line into a heap string and hands it to the installed sink, or to standard
 * error when the sink is empty. WriteDbgOnce first checks the finished text against a locked set,
 * which SetDbgSink empties when it replaces the sink.
 */
#include "core/foundation/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace {
// Built on first use, so logging also works from the constructors of other static objects.
TDbgSink& Sink() {
    static TDbgSink sink;
    return sink;
}

// The lines WriteDbgOnce has said (saves may run on a thread of their own).
struct TSaidLines {
    std::mutex lock;
    std::set<std::string> lines;
};
TSaidLines& Said() {
    static TSaidLines said;
    return said;
}

// The line, to be freed; null when it cannot be made.
char* Format(const char* format, va_list args) {
    char* text = nullptr;
    // On failure vasprintf may leave text undefined, so that pointer must not reach free.
    return vasprintf(&text, format, args) < 0 ? nullptr : text;
}

void Say(const char* text) {
    if (Sink()) {
        Sink()(text);
    } else {
        fputs(text, stderr);
        fputc('\n', stderr);
        fflush(stderr);
    }
}
}  // namespace

void WriteDbg(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = Format(format, args);
    va_end(args);
    if (text) Say(text);
    free(text);
}

void WriteDbgOnce(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = Format(format, args);
    va_end(args);
    if (!text) return;
    bool first;
    {
        // The finished text is the key, so one format with two file names is said twice. The lock
        // ends before Say, so a sink may itself call WriteDbgOnce.
        std::lock_guard<std::mutex> hold(Said().lock);
        first = Said().lines.insert(text).second;
    }
    if (first) Say(text);
    free(text);
}

void ResetDbg(const char*) {}
unsigned long kxGetTotalAllocated() { return 0; }
unsigned long kxGetMaxAllocated() { return 0; }

TDbgSink SetDbgSink(TDbgSink sink) {
    {
        std::lock_guard<std::mutex> hold(Said().lock);
        Said().lines.clear();
    }
    TDbgSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

void TFailure::Failure(const char* message, int line, const char* file) {
    WriteDbg("%s(%d): %s", file, line, message);
}
