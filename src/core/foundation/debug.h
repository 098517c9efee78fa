#pragma once
// The debug log: one printf-style line per call on the standard error stream.

#include <functional>

void WriteDbg(const char* format, ...) __attribute__((format(printf, 1, 2)));
// As WriteDbg, but a line already said this run is not said again: for a state that every
// try meets again (a file in the way of each save), said once and true for the whole run.
// The lines said are forgotten when the sink changes, so that a listener hears each once.
void WriteDbgOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ResetDbg(const char* name);
unsigned long kxGetTotalAllocated();
unsigned long kxGetMaxAllocated();

// Where finished debug lines go (without their line end). An empty sink restores the
// standard error stream. Returns the previous sink. Tests capture the log through this.
using TDbgSink = std::function<void(const char* line)>;
TDbgSink SetDbgSink(TDbgSink sink);

// A failure reporter; the default writes "%s(%d): %s" (file, line, message) to the log.
class TFailure {
public:
    virtual ~TFailure() = default;
    virtual void Failure(const char* message, int line, const char* file);
};
