// Leaks inside system libraries that the engine cannot free: the desktop-bus client that
// SDL loads and the GL driver. The leak checker asks for this list itself.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n";
}
