// The engine's sample program: a scripted screen that opens a dialog (a text field, a
// slider, a picture and two buttons), waits for its answer and shows it. The screen's
// "Dialog" button opens the dialog again, "Quit" ends the program, as do a close request
// (window close, SIGINT, SIGTERM) and a quit event. A music track loops meanwhile.
//
// The scripts lie in assets/sample/. Each answer is written to the debug log as a line
// "sample: dialog answered ...". With KESTRELIX_SAMPLE_FRAME set to a path the sample
// writes the frame drawn after each answer there as a binary PPM (for the headless check).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/foundation/debug.h"
#include "core/platform/event.h"
#include "core/platform/kestrelixexec.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"
#include "core/script/lpcd.h"
#include "core/sound/sound.h"
#include "core/sound/soundinstance.h"
#include "core/text/textgraphic.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/slider.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "sample_effect.h"

namespace {

unsigned gFramesDrawn = 0;
unsigned gSnapshotFrame = 0;  // the frame to write out; 0: none

// Two blocks of marked-up text in the game's serif and sans faces, at two sizes, over every
// frame: a yellow title at (40, 112) and a white line with an orange word at (40, 450).
void DrawTexts() {
    using TBlock = std::unique_ptr<TTextGraphic, decltype(&TTextGraphic::Destroy)>;
    static TBlock title(TTextGraphic::Create("<font color='#ffff00'>Fernhollow</font>", 600, 60, 0,
                                             "HiddenObject/UI/Font/times.mvec", 48, TColor(1, 1, 1, 1)),
                        &TTextGraphic::Destroy);
    static TBlock line(TTextGraphic::Create("Marked-up <b>text</b> in <font color='#ff8000'>two</font> faces",
                                            600, 40, 0, "HiddenObject/UI/Font/arial.mvec", 24, TColor(1, 1, 1, 1)),
                       &TTextGraphic::Destroy);
    TBegin2d block;
    title->Draw(TVec2(40, 112), 60);
    line->Draw(TVec2(40, 450), 40);
}

// The spark fountain in the bottom-right corner, moved on by the time between frames; it
// keeps the screen redrawing while it plays.
std::unique_ptr<TLuaParticleSystem> gSparks;
uint32_t gLastFrameTime = 0;

void DrawSparks() {
    if (!gSparks) return;
    uint32_t now = TPlatform::Timer();
    int ms = gLastFrameTime ? static_cast<int>(now - gLastFrameTime) : 0;
    gLastFrameTime = now;
    // A stall (a busy machine) moves the fountain on by a tenth of a second at most: taken
    // whole, a step longer than a spark's life and a half would clear it and leave only
    // sparks just made.
    if (ms > 100) ms = 100;
    TBegin2d block;
    UpdateAndDrawSampleEffect(*gSparks, ms, 660, 520);
    TWindowManager::GetInstance()->InvalidateScreen();  // the next frame moves the sparks on
}

void CountFrame() {
    DrawSparks();
    DrawTexts();
    ++gFramesDrawn;
}

// SampleLog(text): a line in the debug log.
void SampleLog(str text) { WriteDbg("sample: %s", text.c_str()); }

// SampleSliderPercent(name): the value of a slider of the top layer, in percent.
int SampleSliderPercent(str name) {
    TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
    TSlider* slider = TWindow::GetCast<TSlider>(top ? top->GetChildWindow(name, -1) : nullptr);
    return slider ? static_cast<int>(slider->GetValue() * 100 + 0.5f) : 0;
}

// SampleSnapshot(): the next frame drawn is written out (when a path is given).
void SampleSnapshot() { gSnapshotFrame = gFramesDrawn + 1; }

bool WriteFrame(TPlatform* platform, const char* path) {
    std::vector<uint32_t> pixels;
    unsigned w = 0, h = 0;
    if (!platform->GetData()->ReadFrame(pixels, &w, &h)) return false;
    std::string temp = std::string(path) + ".part";
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return false;
    fprintf(f, "P6\n%u %u\n255\n", w, h);
    for (uint32_t p : pixels) {
        unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                static_cast<unsigned char>(p)};
        fwrite(rgb, 1, 3, f);
    }
    return fclose(f) == 0 && rename(temp.c_str(), path) == 0;
}

void SampleMain(TPlatform* platform, const char*) {
    platform->SetWindowTitle(TPlatform::GetConfig("samplegreeting", "Kestrelix sample"));
    platform->SetDisplay(800, 600, false);
    TWindowManager* wm = platform->GetWindowManager();
    wm->GetScreen()->mBackground = TColor(0.1f, 0.2f, 0.4f, 1);
    // The sample's labels are its own words, not labels of the game's string table.
    wm->EnableStringTable(false);
    TWindowScript* script = wm->GetScript();
    LPCD::Register(script->GetLuaState(), "SampleLog", &SampleLog);
    LPCD::Register(script->GetLuaState(), "SampleSnapshot", &SampleSnapshot);
    LPCD::Register(script->GetLuaState(), "SampleSliderPercent", &SampleSliderPercent);
    // KESTRELIX_SAMPLE_STILL: no spark fountain, so that nothing moves on the screen.
    const char* still = getenv("KESTRELIX_SAMPLE_STILL");
    if (!still || !*still) gSparks = CreateSampleEffect();
    gPostDrawFunc = CountFrame;

    std::shared_ptr<TSound> music = TSound::Get("sample/music.ogg", true, 1001);
    if (music) music->Play(true);
    // A screen script that failed leaves nothing to answer the buttons: the sample ends
    // with status 1 rather than show a dead screen.
    bool started = script->RunScript("sample/main.lua");
    if (!started) WriteDbg("sample: the screen script did not start");

    const char* dump = getenv("KESTRELIX_SAMPLE_FRAME");
    // A frame is written after it was shown: the display keeps it.
    if (dump) platform->GetData()->RetainFrames(true);
    for (;;) {
        if (!started || script->HasFailed()) {
            WriteDbg("sample: the screen script failed; leaving");
            platform->Exit(1);
            break;
        }
        TEvent e;
        platform->GetEvent(&e);
        if (e.type == TEvent::kQuit || e.type == TEvent::kClose) break;
        wm->HandleEvent(&e);
        if (gSnapshotFrame && gFramesDrawn >= gSnapshotFrame) {
            gSnapshotFrame = 0;
            if (dump && WriteFrame(platform, dump)) WriteDbg("sample: frame written to %s", dump);
        }
    }
    gPostDrawFunc = nullptr;
    gSparks.reset();
}

}  // namespace

int main(int argc, char** argv) { return KestrelixExec(argc, argv, SampleMain, false); }
