#include "core/window/windowmanager.h"

#include "core/platform/platform.h"
#include "core/window/screen.h"
#include "core/window/windowscript.h"

TWindowManager::~TWindowManager() { delete mScreen; }

TWindowManager* TWindowManager::GetInstance() {
    TPlatform* p = TPlatform::GetInstance();
    return p ? p->GetWindowManager() : nullptr;
}

void TWindowManager::SetScreen(TScreen* screen) {
    mScreen = screen;
    InvalidateScreen();
}

void TWindowManager::AttachWindowScript(TWindowScript* script) {
    mScript = script;
    if (TPlatform* p = TPlatform::GetInstance()) p->AdoptTask(script);
}

bool TWindowManager::EnableStringTable(bool enable) {
    return mScript ? mScript->EnableStringTable(enable) : false;
}
