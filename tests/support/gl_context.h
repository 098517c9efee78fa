#pragma once
// A headless OpenGL context for pixel tests: Mesa's surfaceless EGL platform with a
// compatibility profile (fixed function). Made current on construction.

namespace kxtest {

class GLContext {
public:
    GLContext();
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;
    // False when no context could be made (the test should skip).
    bool Ok() const { return mContext != nullptr; }
    const char* Error() const { return mError; }

private:
    void* mDisplay = nullptr;
    void* mContext = nullptr;
    const char* mError = "";
};

}  // namespace kxtest
