// The saved-game record on any bytes: stored in a player's preference slot and loaded the
// way the main menu's "continue" does, then checked against a level and saved again.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/platform/prefs.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/shell/settings.h"

namespace {
const char kFlow[] =
    "<GameFlow><Screen><Script>a.lua</Script></Screen><Screen><Script>b.lua</Script></Screen>"
    "<Screen><Script>c.lua</Script></Screen></GameFlow>";

TSettings* Setup() {
    SetDbgSink([](const char*) {});
    TPlatform::SetConfig(TPlatform::kEncryptionKey, "a2VzdHJlbAAA");
    TFile::AddMemoryFile("gameflow.xml", kFlow, sizeof kFlow - 1);
    LevelSelector::GetInstance()->LoadGameFlow();
    TSettings* settings = TSettings::CreateSettings();
    settings->GetPrefs()->SetStr("name", "fuzz", 0, false);
    return settings;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TSettings* settings = Setup();
    SavableGameData* save = SavableGameData::GetInstance();
    save->SetCurrentUserID(0);
    save->SetTimelessMode(size % 2 == 1);
    settings->GetPrefs()->SetBinary(save->GetPreferenceName("SavableGameData"), data, static_cast<unsigned>(size), 0,
                                    false);
    bool loaded = save->LoadGame();
    if (loaded != (size == SavableGameData::kRecordSize && save->IsValid())) abort();
    if (!loaded) return 0;

    // A loaded record is one the game could have written, and writes back unchanged.
    const SavableGameData::Record& r = save->GetRecord();
    if (!r.Plausible(LevelSelector::GetInstance()->GetLevelCount())) abort();
    uint8_t again[SavableGameData::kRecordSize];
    r.Encode(again);
    for (size_t i = 0; i < size; ++i) {
        bool flag = i >= 40 && i < 50;
        if (flag ? (again[i] != 0) != (data[i] != 0) : again[i] != data[i]) abort();
    }
    save->CheckHiddenObjects(data[0]);
    int index[SavableGameData::kObjectCount];
    bool found[SavableGameData::kObjectCount];
    save->GetHiddenObjects(index, found);
    save->SetHiddenObjects(index, found);
    return 0;
}
