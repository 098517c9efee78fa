// The engine entry on Linux.

#include "core/platform/kestrelixexec.h"

#include <cstdio>

#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"

// Builds the platform around its data, then the window and the sound, before running gameMain on
// this thread; the return value is the exit code held in the data.
int KestrelixExec(int argc, char** argv, TKestrelixMain gameMain, bool unused) {
    int status = 0;
    try {
        TPlatformData* data = new TPlatformData(argc, argv, unused);
        TPlatform* platform = new TPlatform(data);
        TRenderer::GetInstance();
        data->SetGameMain(gameMain);
        data->SetCommandLine(KestrelixCommandLine(argc, argv));

        str quarnel = TPlatform::GetConfig("QuarnelUnicode", "");
        // With neither setting present both globals keep their values; UTF-8 mode alone sets
        // gbQuarnelUnicode to false.
        if (!quarnel.empty() || TPlatform::IsEnabled(TPlatform::kUTF8Mode)) {
            gbQuarnelUnicode = !quarnel.empty();
            gbKXUnicode = TPlatform::IsEnabled(TPlatform::kUTF8Mode);
        }

        platform->CreateApplicationWindow();
        platform->InitSound();
        if (gameMain) gameMain(platform, data->GetCommandLine().c_str());
        // Read while the platform, which was given data, still exists.
        status = data->GetExitCode();
        delete platform;
    } catch (...) {
        fprintf(stderr, "Unhandled exception\n");
        return 1;
    }
    return status;
}
