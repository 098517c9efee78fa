// TPlatform: construction, tear-down and the operations that forward to the back end.

#include "core/platform/platform.h"

#include "core/sound/soundmanager.h"

#include <cstdlib>

#include "core/foundation/debug.h"
#include "core/foundation/stringtable.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/assetmanager.h"
#include "core/platform/file.h"
#include "core/platform/gamestate.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"
#include "core/sound/soundmanager.h"
#include "core/text/minivecdraw.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

// Works in a fixed order: defaults, back end, random seed, machine identifier, settings file,
// folders, string tables, product name. A later SetConfig replaces an earlier one, so moving a
// step can change which value wins. The data pointer must not be null.
TPlatform::TPlatform(TPlatformData* data) {
    mPlatform = this;
    SetConfig("memorymax", "100000000");
    SetConfig("texturememorymax", "100000000");
    // Keeps the UTF-8 mode as it was set before the engine started, since settings.xml may replace
    // it below.
    SetConfig("utf8modeinit", GetConfig(kUTF8Mode, ""));

    mData = data;
    unsigned long keys[4];
    for (unsigned long& key : keys) {
        uint32_t a = static_cast<uint32_t>(rand());
        uint32_t b = static_cast<uint32_t>(rand());
        uint32_t c = static_cast<uint32_t>(rand());
        // The sum wraps to 32 bits even where unsigned long is wider. With a = 3, b = 5 and c = 17
        // the word is 120 + 2 = 122.
        key = static_cast<uint32_t>(a * b * 8u + (c >> 3));
    }
    mData->SeedArray(keys, 4);

    if (mData->mWindowManager) mData->mWindowManager->AttachWindowScript(new TWindowScript(nullptr));
    // Must come before settings.xml is read: SetConfig compares with this value when the file
    // supplies the encryption key or cheat code, and setting the identifier later would not run
    // that check again.
    SetConfig(kComputerId, kxGetComputerId());

    TXmlNode root;
    root.ParseFile("::assets/settings.xml");
    // Each child element becomes one setting, its name the key and its content the value; of two
    // with the same name the later wins.
    if (TXmlNode* settings = root.GetChild("settings")) {
        settings->ResetChildren();
        str name;
        TXmlNode* child = nullptr;
        while (settings->GetNextChild(&name, &child)) SetConfig(child->GetName(), child->GetContent());
    }

    TFile::mUserDir = mData->GetUserDir();
    TFile::mCommonDir = mData->GetCommonDir();
    TFile::mDesktopDir = mData->GetDesktopDir();
    if (GetConfig(kEarlyView, "").to_int() != 0) TFile::mEarlyView = true;
    TFile::ScanForResources();

    TStringTable* strings = mData->mStringTable;
    if (strings && strings->LoadStringTable("strings.xml") && mData->mWindowManager)
        mData->mWindowManager->EnableStringTable(true);
    for (const str& folder : {str("user:"), str("common:")}) {
        str file;
        // The folder prefix is cut off before the name is tested: "user:strings_de.xml" gives
        // "strings_de.xml" and is merged, while "user:mystrings.xml" is passed over. Without a
        // string table the loop does not start.
        while (strings && TFile::GetNextFile(folder, &file, false)) {
            str base = file.substr(folder.length());
            if (base.substr(0, 6) == "string" && base.find(".xml") >= 0) strings->MergeStringTable(file);
        }
    }

    mData->Init();
    str product = mData->GetProductName();
    str version = mData->GetVersion();
    WriteDbg("%s, version %s.", product.c_str(), version.c_str());
    // Stored after the settings file, so these replace any game name and version it gave.
    SetConfig(kGameName, product);
    SetConfig(kGameVersion, version);
}

// Clears each manager's pointer right after deleting it, so the getters then return null and not a
// dead address. The window manager goes first, while the tasks, the sound manager and the renderer
// still exist.
TPlatform::~TPlatform() {
    delete mData->mWindowManager;
    mData->mWindowManager = nullptr;
    mData->GetTaskList()->DestroyAll();
    delete mData->mSoundManager;
    mData->mSoundManager = nullptr;
    // Before the renderer goes: the rasteriser holds its vertex batch and any target.
    delete mData->mGlyphRasteriser;
    mData->mGlyphRasteriser = nullptr;
    TRenderer::ShutDown();
    mPlatform = nullptr;
    TGameState::DestroyInstance();
    TStringTable::DestroyInstance();
    TAssetManager::DestroyInstance();
    mData->mStringTable = nullptr;
    mData->mAssetManager = nullptr;
    delete mData;
    mData = nullptr;
    ClearConfig();
    TFile::ShutDownFileSystem();
}

void TPlatform::GetEvent(TEvent* event) { mData->GetEvent(event); }
void TPlatform::Exit(int code) { mData->Exit(code); }

TWindowManager* TPlatform::GetWindowManager() const { return mData->mWindowManager; }
TAssetManager* TPlatform::GetAssetManager() const { return mData->mAssetManager; }
TStringTable* TPlatform::GetStringTable() const { return mData->mStringTable; }
TSoundManager* TPlatform::GetSoundManager() const { return mData->mSoundManager; }
TTaskList* TPlatform::GetTaskList() const { return mData->GetTaskList(); }
void TPlatform::AdoptTask(TTask* task) { mData->GetTaskList()->AdoptTask(task); }
bool TPlatform::OrphanTask(TTask* task) { return mData->GetTaskList()->OrphanTask(task); }

bool TPlatform::InitSound() {
    // The manager and its volume hooks are set up once; a later call only runs Init again. The
    // manager stays even when Init returns false, so a non-null GetSoundManager does not mean that
    // sound works.
    if (!mData->mSoundManager) {
        mData->mSoundManager = new TSoundManager();
        // "mute" in the game state saves and restores the master volume.
        TGameState::SetVolumeControl({[] {
                                          // Looked up at each call and not captured, since the
                                          // platform deletes the manager before it destroys the
                                          // game state. With none, the volume reads as 1.0 and
                                          // setting it does nothing.
                                          TSoundManager* m = TSoundManager::GetInstance();
                                          return m ? m->GetVolume(-1) : 1.0f;
                                      },
                                      [](float v) {
                                          if (TSoundManager* m = TSoundManager::GetInstance()) m->SetVolume(v);
                                      }});
    }
    return mData->mSoundManager->Init();
}

void TPlatform::SetWindowTitle(str title) { mData->SetWindowTitle(title.c_str()); }
void TPlatform::CreateApplicationWindow() { mData->CreateApplicationWindow(); }
bool TPlatform::IsForeground() const { return mData->IsForeground(); }
bool TPlatform::IsFullscreen() const { return mData->IsFullscreen(); }
bool TPlatform::SetFullscreen(bool on) { return mData->SetFullscreen(on); }

void TPlatform::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const {
    mData->GetDisplay(width, height, fullscreen);
}

void TPlatform::SetDisplay(unsigned width, unsigned height, bool fullscreen) {
    TWindowManager* wm = mData->mWindowManager;
    // Only a call that finds no screen makes one and gives it this size; later calls leave the
    // screen's size alone here.
    if (wm && !wm->GetScreen()) {
        TScreen* screen = new TScreen();
        wm->SetScreen(screen);
        screen->SetWindowSize(width, height);
    }
    mData->SetDisplay(width, height, fullscreen);
    TRenderer::GetInstance()->SetClippingRectangle(TURect(0, 0, width, height));
}

void TPlatform::SetCursor(std::shared_ptr<TTexture> texture, TPoint hotSpot, bool flag) {
    mData->SetCursor(std::move(texture), hotSpot, flag);
}
void TPlatform::ShowCursor(bool show) { mData->ShowCursor(show); }

bool TPlatform::StringToClipboard(str text) { return mData->StringToClipboard(text); }
str TPlatform::StringFromClipboard() { return mData->StringFromClipboard(); }
void TPlatform::OpenBrowser(const char* url) { mData->OpenBrowser(url); }
