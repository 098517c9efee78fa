#pragma once
// TWindowScript: the window system's script, run as a task of the platform task list.
// Minimal stand-in until the script host exists: it counts close requests and does nothing
// on its passes.

#include "core/foundation/task.h"

struct lua_State;

class TWindowScript : public TTask {
public:
    explicit TWindowScript(lua_State*) {}
    void CloseRequested() { ++mCloseRequests; }
    bool EnableStringTable(bool enable) {
        mStringTable = enable;
        return true;
    }
    bool DoTask() override { return true; }
    int CloseRequestCount() const { return mCloseRequests; }

private:
    int mCloseRequests = 0;
    bool mStringTable = false;
};
