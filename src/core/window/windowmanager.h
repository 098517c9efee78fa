#pragma once
// TWindowManager: the window system's manager of the modal stack, focus and drawing.
// Minimal stand-in until the window tree exists: it keeps the screen, the dirty flag, the
// drawing-suspended flag and the attached window script.

class TScreen;
class TWindowScript;

class TWindowManager {
public:
    TWindowManager() = default;
    virtual ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    static TWindowManager* GetInstance();

    void InvalidateScreen() { mDirty = true; }
    // Takes ownership of the screen.
    void SetScreen(TScreen* screen);
    TScreen* GetScreen() const { return mScreen; }
    // The script becomes a task of the platform task list.
    void AttachWindowScript(TWindowScript* script);
    TWindowScript* GetScript() const { return mScript; }
    bool EnableStringTable(bool enable);

    bool mDrawSuspended = false;
    bool mDirty = true;

private:
    TScreen* mScreen = nullptr;
    TWindowScript* mScript = nullptr;
};
