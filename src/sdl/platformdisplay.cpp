// TPlatformData on Linux: the window, its OpenGL context, the frame hooks, the cursor, the
// title, the clipboard and the browser.

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/imageloader.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/render/texturedata.h"
#include "core/text/minivecdraw.h"
#include "core/text/textgraphic.h"
#include "core/window/windowmanager.h"
#include "gl/gldisplayhandler.h"
#include "sdl/platformdatastate.h"
#include "sdl/sdldrawablesize.h"

extern char** environ;

namespace {

const unsigned char kSystemCursorPng[] = {
#include "sdl/systemcursor.inc"
};

std::string& BrowserProgram() {
    static std::string program = "xdg-open";
    return program;
}

[[noreturn]] void FatalDisplayError(const char* what) {
    fprintf(stderr, "%s: %s\n", what, SDL_GetError());
    exit(-2);
}

// SDL falls back to drivers that draw nowhere (off-screen, dummy) when no display can be
// opened; a player would see nothing while the program runs on. Tests ask for them with
// KX_ALLOW_OFFSCREEN=1.
bool DrawsNowhere(const char* driver) {
    return driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
}

[[noreturn]] void NoDisplay(const char* why) {
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    WriteDbg("No display could be opened (%s)", why);
    fprintf(stderr,
            "No display could be opened (%s; DISPLAY=%s, WAYLAND_DISPLAY=%s). Run the program on an X or "
            "Wayland desktop, or under a virtual X server (xvfb-run).\n",
            why, display ? display : "(unset)", wayland ? wayland : "(unset)");
    exit(1);
}

// The window's class names the game's desktop entry, so that a task bar shows the window
// under the menu entry's name and icon (X11's WM_CLASS, Wayland's app id). Read by SDL when
// video starts; a class set in the environment is left as it is.
void NameWindowClass() {
    str id = TPlatform::GetConfig(TPlatform::kDesktopId, "");
    if (id.empty()) return;
    setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
}

// A picture file's pixels: blue, green, red, alpha bytes in rows of `side` pixels, to be
// freed with EzPngFreeImage; null when it cannot be read.
uint8_t* LoadPicture(const char* name, unsigned* w, unsigned* h, unsigned* side) {
    uint8_t* pixels = nullptr;
    return EzPngLoadImage(name, &pixels, w, h, side, nullptr) ? pixels : nullptr;
}

void SetWindowIcon(SDL_Window* window) {
    size_t size = 0;
    const unsigned char* png = TPlatform::GetWindowIcon(&size);
    if (!png) return;
    const char* name = "__windowicon__.png";
    TFile::AddMemoryFile(name, png, static_cast<unsigned long>(size));
    unsigned w = 0, h = 0, side = 0;
    uint8_t* pixels = LoadPicture(name, &w, &h, &side);
    if (!pixels) {
        WriteDbg("The window icon cannot be read");
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, static_cast<int>(w), static_cast<int>(h), 32,
                                                           static_cast<int>(side * 4), SDL_PIXELFORMAT_BGRA32);
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    EzPngFreeImage(pixels);
}

// The cursor picture as the system's colour cursor; false where it cannot be (the frames
// then draw it). The picture is read from its file as the texture was.
bool MakeColorCursor(TPlatformDataState& s, const TTexture& texture, TPoint hotSpot) {
    const TTextureData* data = texture.GetData();
    if (!s.videoReady || !data || data->mFileName.empty()) {
        s.colorCursor.Release();
        return false;
    }
    std::string name = data->mFileName.c_str();
    unsigned w = 0, h = 0, side = 0;
    uint8_t* pixels = LoadPicture(name.c_str(), &w, &h, &side);
    if (!pixels && name.find('.') == std::string::npos) pixels = LoadPicture((name + ".png").c_str(), &w, &h, &side);
    const bool made = pixels && s.colorCursor.Make(pixels, static_cast<int>(w), static_cast<int>(h),
                                                   static_cast<int>(side * 4), hotSpot, s.scale);
    if (pixels) EzPngFreeImage(pixels);
    if (!made) s.colorCursor.Release();
    return made;
}

TGLDisplayHandler* Handler() {
    TRenderer::GetInstance();
    return TGLDisplayHandler::GetInstance();
}

}  // namespace

const unsigned char* SystemCursorPng(size_t* size) {
    *size = sizeof(kSystemCursorPng);
    return kSystemCursorPng;
}

void TPlatformData::SetDisplay(unsigned width, unsigned height, bool fullscreen) {
    TPlatformDataState& s = *mState;
    if (!s.window) {
        if (!s.videoReady) {
            NameWindowClass();
            // A desktop-sized full-screen window stays as it is when another window takes
            // the focus: the window manager stacks the focused one over it.
            SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) NoDisplay(SDL_GetError());
            const char* driver = SDL_GetCurrentVideoDriver();
            const char* allow = getenv("KX_ALLOW_OFFSCREEN");
            if (DrawsNowhere(driver) && !(allow && strcmp(allow, "1") == 0)) {
                std::string why = std::string("only SDL's \"") + driver + "\" video driver is available";
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                NoDisplay(why.c_str());
            }
            // Keep the GL library loaded for the life of the process (SDL would unload it
            // with the last GL window, and the driver with it).
            if (SDL_GL_LoadLibrary(nullptr) != 0) FatalDisplayError("SDL_GL_LoadLibrary");
            s.videoReady = true;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // Frames are drawn straight into the window when it shows the playfield at its own
        // size: it needs what the off-screen frame has, alpha and a depth buffer.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        s.window = SDL_CreateWindow(mWindowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    static_cast<int>(width), static_cast<int>(height),
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!s.window) FatalDisplayError("SDL_CreateWindow");
        SetWindowIcon(s.window);
        if (s.systemCursorVisible && IsMouseInContent()) {
            SDL_ShowCursor(SDL_DISABLE);
            s.systemCursorVisible = false;
        }
    }

    // Full screen is a borderless desktop-sized window with the playfield letterboxed.
    s.width = width;
    s.height = height;
    if (fullscreen) {
        SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // A window on the screen that already has this mode stays where it is. Centring it
        // again would move it: the window manager places a new window's frame where SDL
        // asked for the window (the playfield lands a border lower), while a later move
        // places the playfield itself there.
        int shownW = 0, shownH = 0;
        SDL_GetWindowSize(s.window, &shownW, &shownH);
        const bool placed = s.shown && !s.fullscreen && shownW == static_cast<int>(width) &&
                            shownH == static_cast<int>(height);
        SDL_SetWindowFullscreen(s.window, 0);
        if (!placed) {
            SDL_SetWindowSize(s.window, static_cast<int>(width), static_cast<int>(height));
            SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    s.fullscreen = fullscreen;
    if (s.shown) ShowWindow();

    if (!s.context) {
        s.context = SDL_GL_CreateContext(s.window);
        if (!s.context) FatalDisplayError("SDL_GL_CreateContext");
    }
    if (SDL_GL_MakeCurrent(s.window, s.context) != 0) FatalDisplayError("SDL_GL_MakeCurrent");
    s.partialPresent.Attach(s.window);
    SDL_GL_SetSwapInterval(1);  // where the driver allows
    // Frames are paced to the display's refresh by the event loop too, for the drivers on
    // which the swap interval has no effect.
    SDL_DisplayMode mode;
    SetRefreshRate(SDL_GetWindowDisplayMode(s.window, &mode) == 0 ? mode.refresh_rate : 0);

    UpdateLetterbox();
    SDL_WarpMouseInWindow(s.window, s.offsetX + s.boxW / 2, s.offsetY + s.boxH / 2);

    Handler()->SetDisplay(width, height, fullscreen, false, false, false);
    ApplyPresentation();
    if (mWindowManager) mWindowManager->InvalidateScreen();

    if (!s.filledAtStartup) {
        // The frame starts out cleared, but is not shown: the first frame a player sees is
        // the first screen's, not a black one before it.
        s.filledAtStartup = true;
        TPlatform* platform = TPlatform::GetInstance();
        if (platform) platform->ShowCursor(false);
        TRenderer* r = TRenderer::GetInstance();
        r->BeginDraw(false);
        r->Begin2d();
        r->FillRect(TURect(0, 0, width, height), TColor(0, 0, 0, 0));
        r->End2d();
        r->EndDraw(false);
        if (platform) platform->ShowCursor(true);
    }
    if (!s.cursorInited) {
        s.cursorInited = true;
        TFile::AddMemoryFile("__systemcursor__.png", kSystemCursorPng, sizeof(kSystemCursorPng));
        SetCursor(TTexture::GetSimple("__systemcursor__.png"), TPoint(1, 1), false);
    }
    TRenderer::GetInstance()->SetClippingRectangle(TURect(0, 0, width, height));
    if (!mGlyphRasteriser) {
        mGlyphRasteriser = new TKxMiniVecDraw();
        mGlyphRasteriser->Calibrate();
        TRenderer::SetHudTextDrawer(&TTextGraphic::DrawHudText);
    }
}

void TPlatformData::ShowWindow() {
    TPlatformDataState& s = *mState;
    s.shown = true;
    SDL_ShowWindow(s.window);
    SDL_RaiseWindow(s.window);
    if (s.fullscreen) SdlCoverDisplayWithoutWindowManager(s.window);
    if (s.fullscreen && s.systemCursorVisible && IsMouseInContent()) {
        SDL_ShowCursor(SDL_DISABLE);
        s.systemCursorVisible = false;
    }
    s.colorCursor.Sync(IsMouseInContent(), mCursorShown, &s.systemCursorVisible);
}

bool TPlatformData::UpdateLetterbox() {
    TPlatformDataState& s = *mState;
    if (!s.window) return false;
    int dw = 0, dh = 0;
    SdlDrawableSize(s.window, &dw, &dh);
    if (dw <= 0 || dh <= 0) {
        dw = static_cast<int>(s.width);
        dh = static_cast<int>(s.height);
    }
    TSdlLetterbox box = SdlLetterbox(s.width, s.height, dw, dh);
    bool changed = dw != s.drawableW || dh != s.drawableH || box.scale != s.scale || box.offsetX != s.offsetX ||
                   box.offsetY != s.offsetY;
    s.drawableW = dw;
    s.drawableH = dh;
    s.scale = box.scale;
    s.offsetX = box.offsetX;
    s.offsetY = box.offsetY;
    s.boxW = box.width;
    s.boxH = box.height;
    if (changed) WriteDbg("Display: %dx%d window, the playfield at %dx%d+%d+%d", dw, dh, box.width, box.height,
                          box.offsetX, box.offsetY);
    ApplyPresentation();
    s.colorCursor.Rescale(s.scale);
    return changed;
}

void TPlatformData::WindowChanged() {
    UpdateLetterbox();
    if (mWindowManager) mWindowManager->InvalidateScreen();
    if (TGLDisplayHandler* h = TGLDisplayHandler::GetInstance()) h->InvalidateWindow();
}

void TPlatformData::ApplyPresentation() {
    const TPlatformDataState& s = *mState;
    TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    if (!h || !s.context) return;
    SDL_GL_MakeCurrent(s.window, s.context);
    h->RetainFrames(s.retainFrames);
    h->SetPresentation(s.drawableW, s.drawableH, s.offsetX, s.offsetY, s.boxW, s.boxH);
}

void TPlatformData::RetainFrames(bool retain) {
    mState->retainFrames = retain;
    ApplyPresentation();
}

bool TPlatformData::SetFullscreen(bool on) {
    if (mState->fullscreen == on) return true;
    SetDisplay(mState->width, mState->height, on);
    return true;
}

bool TPlatformData::IsFullscreen() const { return mState->fullscreen; }

void TPlatformData::SwapDisplayMode() {
    TPlatformDataState& s = *mState;
    if (!s.fullscreen || !s.window) return;
    bool takenOver = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (takenOver) {
        SDL_SetWindowFullscreen(s.window, 0);
    } else {
        SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowWindow(s.window);
        SdlCoverDisplayWithoutWindowManager(s.window);
        if (s.systemCursorVisible && IsMouseInContent()) {
            SDL_ShowCursor(SDL_DISABLE);
            s.systemCursorVisible = false;
        }
    }
    WindowChanged();
    s.colorCursor.Sync(IsMouseInContent(), mCursorShown, &s.systemCursorVisible);
}

void TPlatformData::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const {
    if (TGLDisplayHandler* h = TGLDisplayHandler::GetInstance()) {
        h->GetDisplay(width, height, nullptr);
    } else {
        if (width) *width = mState->width;
        if (height) *height = mState->height;
    }
    if (fullscreen) *fullscreen = mState->fullscreen;
}

bool TPlatformData::GetViewPortScale(float* scale) const {
    *scale = 1.0f;
    return false;
}

bool TPlatformData::BeginDraw(bool copyFront) {
    TPlatformDataState& s = *mState;
    if (!s.context) return false;  // nothing is drawn before the first display change
    SDL_GL_MakeCurrent(s.window, s.context);
    return TRenderer::GetInstance()->GetDisplayHandler()->BeginDraw(copyFront);
}

void TPlatformData::EndDraw(bool drawCursor) {
    // A capture texture set on the renderer receives a copy of this frame (before the
    // cursor is drawn) and is then cleared.
    TRenderer* renderer = TRenderer::GetInstance();
    if (std::shared_ptr<TTexture> capture = renderer->GetCaptureTexture()) {
        if (TGLDisplayHandler* h = TGLDisplayHandler::GetInstance()) h->CaptureFrame(capture);
        renderer->SetCaptureTexture(nullptr);
    }
    renderer->GetDisplayHandler()->EndDraw(drawCursor);

    TPlatformDataState& s = *mState;
    if (s.showFps < 0) s.showFps = getenv("FERNHOLLOW_SHOWFPS") ? 1 : 0;
    if (!s.showFps) return;
    uint32_t now = Timer();
    s.frameTimes[s.frameIndex] = now;
    s.frameIndex = (s.frameIndex + 1) % 15;
    if (s.frameIndex == 0 && now - s.lastFpsLog > 1000) {
        s.lastFpsLog = now;
        uint32_t span = now - s.frameTimes[0];
        // Fifteen frames within one millisecond: no rate to report.
        if (span > 0)
            WriteDbg("fps: %f; window pixels shown a frame: %.0f", 15000.0 / static_cast<double>(span),
                     static_cast<double>(s.shownPixels) / std::max<uint32_t>(s.shownFrames, 1));
        s.shownPixels = 0;
        s.shownFrames = 0;
    }
}

void TPlatformData::SwapBuffers() {
    TPlatformDataState& s = *mState;
    if (!s.window || !s.context) return;
    TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    if (h) {
        // Parts are shown only in a window on the screen, which shows the frames before.
        h->SetPartialPresent(s.shown && s.partialPresent.Available());
        if (s.swapWholeAgain) h->InvalidateWindow();
        TRect part;
        if (h->PresentFrame(&part)) {
            s.partialPresent.Show(part, s.drawableH);
            s.shownPixels += static_cast<uint64_t>(std::max(part.Width(), 0)) * static_cast<uint64_t>(std::max(part.Height(), 0));
            ++s.shownFrames;
            return;
        }
    }
    s.shownPixels += static_cast<uint64_t>(std::max(s.drawableW, 0)) * static_cast<uint64_t>(std::max(s.drawableH, 0));
    ++s.shownFrames;
    // The first frame: the window comes up with it, its back buffer already drawn (mapping
    // waits until the window is on the screen, so the swap is not lost). A size the window
    // manager grants late comes as a window event, and the screen is drawn again then.
    if (!s.shown) ShowWindow();
    // The driver's buffers take the window's new size from the frame after a swap on (frames
    // shown in part are not swapped): the first frame swapped after the window was resized
    // may go out at the old size, leaving the rest of the window as it was. The next frame
    // is then drawn and swapped whole as well. (The first frame's buffers were made at the
    // size the window had when they were bound.)
    s.swapWholeAgain = s.swappedW > 0 && (s.drawableW != s.swappedW || s.drawableH != s.swappedH);
    s.swappedW = s.drawableW;
    s.swappedH = s.drawableH;
    if (s.swapWholeAgain && mWindowManager) mWindowManager->InvalidateScreen();
    SDL_GL_SwapWindow(s.window);
}

void TPlatformData::FillRect(int x, int y, int width, int height, const TColor& color,
                             std::shared_ptr<TTexture> target) {
    TRenderer::GetInstance()->GetDisplayHandler()->FillRect(x, y, x + width, y + height, color, std::move(target));
}

uint32_t TPlatformData::Timer() const { return TPlatform::Timer(); }

void TPlatformData::SetCursor(std::shared_ptr<TTexture> texture, TPoint hotSpot, bool flag) {
    if (flag || !texture) return;
    TPlatformDataState& s = *mState;
    if (MakeColorCursor(s, *texture, hotSpot)) {
        // The window system draws it over the window: the frames do not.
        if (TGLDisplayHandler* h = TGLDisplayHandler::GetInstance()) h->SetCursor(nullptr, hotSpot, flag);
        s.colorCursor.Sync(IsMouseInContent(), mCursorShown, &s.systemCursorVisible);
        return;
    }
    if (s.systemCursorVisible && IsMouseInContent()) {
        SDL_ShowCursor(SDL_DISABLE);
        s.systemCursorVisible = false;
    }
    if (TGLDisplayHandler* h = TGLDisplayHandler::GetInstance()) h->SetCursor(std::move(texture), hotSpot, flag);
}

void TPlatformData::ShowCursor(bool show) {
    mCursorShown = show;
    TPlatformDataState& s = *mState;
    if (!s.videoReady) return;
    bool inContent = IsMouseInContent();
    if (show && !s.systemCursorVisible && !inContent) {
        SDL_ShowCursor(SDL_ENABLE);
        s.systemCursorVisible = true;
    } else if (!show && s.systemCursorVisible && inContent) {
        SDL_ShowCursor(SDL_DISABLE);
        s.systemCursorVisible = false;
    }
    s.colorCursor.Sync(inContent, show, &s.systemCursorVisible);
}

TPoint TPlatformData::GetMouse() const {
    const TPlatformDataState& s = *mState;
    if (!s.videoReady) return TPoint(0, 0);
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    // Rounded down as the event positions are.
    return SdlWindowToPlayfield(x, y, s.scale, s.offsetX, s.offsetY);
}

void TPlatformData::InvalidateCursor() {
    TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    if (!h || !mWindowManager) return;
    mWindowManager->InvalidateArea(h->GetShownCursorArea());
    if (IsCursorShown() && IsMouseInContent()) mWindowManager->InvalidateArea(h->CursorArea(GetMouse()));
}

bool TPlatformData::IsMouseInContent() const {
    const TPlatformDataState& s = *mState;
    if (!s.window || (SDL_GetMouseFocus() != s.window && !mPointerOverWindow)) return false;
    TPoint p = GetMouse();
    TRect vp(0, 0, static_cast<int>(s.width), static_cast<int>(s.height));
    if (TRenderer* r = TRenderer::GetInstance()) r->GetViewport(&vp);
    return p.x >= vp.left && p.x < vp.right && p.y >= vp.top && p.y < vp.bottom;
}

void TPlatformData::SetWindowTitle(const char* title) {
    mWindowTitle = title ? title : "";
    // Titles come from UTF-8 string tables and SDL takes UTF-8.
    if (mState->window) SDL_SetWindowTitle(mState->window, mWindowTitle.c_str());
}

bool TPlatformData::StringToClipboard(str text) {
    if (!mState->videoReady) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

str TPlatformData::StringFromClipboard() {
    if (!mState->videoReady || !SDL_HasClipboardText()) return str();
    char* text = SDL_GetClipboardText();
    str result(text ? text : "");
    SDL_free(text);
    return result;
}

void TPlatformData::SetBrowserProgram(const char* program) { BrowserProgram() = program ? program : "xdg-open"; }

void TPlatformData::OpenBrowser(const char* url) {
    if (!url) return;
    // No shell: the address is the program's one argument, whatever characters it holds.
    std::string program = BrowserProgram();
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        WriteDbg("OpenBrowser: cannot start %s (error %d)", program.c_str(), err);
        return;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

bool TPlatformData::ReadFrame(std::vector<uint32_t>& pixels, unsigned* width, unsigned* height) const {
    const TPlatformDataState& s = *mState;
    TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    if (!s.context || !h) return false;
    SDL_GL_MakeCurrent(s.window, s.context);
    return h->ReadFrame(pixels, width, height);
}
