/*
 * Fills a laid-out window from an XML list and opens the chosen address in the browser. The
 * constructor registers SetupXSell and LaunchGameLink with the window script, bound to this
 * object. SetupXSell stores the addresses while it sets the texts, and LaunchGameLink reads them
 * back through GetLink, so until the setup has run every link is empty and opens nothing. The
 * children must exist before the setup, because one that is not found is passed over silently.
 */
#include "game/movies/xsellwindow.h"

#include "core/foundation/debug.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/platform.h"
#include "core/script/lpcd.h"
#include "core/window/text.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

TWindow* TXSellWindowDynamicCreate() { return new TXSellWindow(); }
TClassId TXSellWindow::ClassId() { return KX_CLASS_ID_OF(TXSellWindowDynamicCreate); }

TXSellWindow::TXSellWindow() {
    if (TWindowManager* wm = TWindowManager::GetInstance())
        if (TWindowScript* script = wm->GetScript()) {
            LPCD::Register(script->GetLuaState(), "SetupXSell", this, &TXSellWindow::SetupXSell);
            LPCD::Register(script->GetLuaState(), "LaunchGameLink", this, &TXSellWindow::LaunchGameLink);
        }
}

TXSellWindow::~TXSellWindow() = default;

str TXSellWindow::GetLink(int n) const {
    if (n == 0) return mSiteLink;
    // Games are numbered from 1 and the array from 0: game 3 is mGameLinks[2].
    if (n >= 1 && n <= kLinks) return mGameLinks[n - 1];
    return str();
}

void TXSellWindow::HideChild(const str& name) {
    // Only the enabled bit is cleared and the other flags are kept; the child itself is not
    // removed.
    if (TWindow* w = GetChildWindow(name, -1)) w->SetFlags(w->GetFlags() & ~TWindow::kWindowEnabled);
}

void TXSellWindow::SetupXSell() {
    TXmlNode file;
    file.ParseFile("xsell/xsell.xml");
    TXmlNode* root = file.GetChild("xsell");
    int count = 0;
    if (root) {
        root->ResetChildren();
        str name;
        TXmlNode* child = nullptr;
        while (root->GetNextChild(&name, &child)) {
            if (name != "gameinfo") continue;
            // Only "gameinfo" elements are counted, so other elements between them do not shift
            // the numbering: the third one fills "descrip3" and mGameLinks[2].
            ++count;
            if (TText* text = TWindow::GetCast<TText>(GetChildWindow(str::getFormatted("descrip%d", count), -1))) {
                str description = child->GetAttribute("description");
                str linkText = child->GetAttribute("linktext");
                if (linkText.length()) {
                    // The anchor's id repeats the name of the entry's button, "xsellbutton2" for
                    // the second game. An entry without link text shows its description alone.
                    description += str(" <u><font color=\"003cff\"><a id='") + str::getFormatted("xsellbutton%d", count) +
                                   "'>" + linkText + "</a></font></u>";
                }
                text->SetText(description);
            }
            // Seven links are kept; the texts of later entries still show, without one.
            if (count <= kLinks) mGameLinks[count - 1] = child->GetAttribute("link");
        }
        if (TXmlNode* site = root->GetChild("sitelink")) mSiteLink = site->GetAttribute("link");
        else HideChild("gamesite");
        if (TXmlNode* centre = root->GetChild("centertext")) {
            if (TText* t = TWindow::GetCast<TText>(GetChildWindow("centertext1", -1))) t->SetText(centre->GetAttribute("text1"));
            if (TText* t = TWindow::GetCast<TText>(GetChildWindow("centertext2", -1))) t->SetText(centre->GetAttribute("text2"));
        }
    } else {
        WriteDbg("xsell/xsell.xml: missing or without \"xsell\"; no games listed");
    }
    if (count <= kLinks) {
        // Hides the places that got no entry. With 5 games m runs from 6 to 8, and with no usable
        // file from 1 to 8; the eighth name is included because the list may fill a text beyond
        // the last link.
        for (int m = count + 1; m <= kLinks + 1; ++m) {
            HideChild(str::getFormatted("descrip%d", m));
            HideChild(str::getFormatted("xsellbutton%d", m));
        }
    }
    // Each button and logo is centred on the place the layout gave it.
    auto centre = [this](const str& name) {
        TWindow* w = GetChildWindow(name, -1);
        if (!w) return;
        const TRect& r = w->GetRect();
        // The layout's left and top are taken as the centre: a button 100 wide placed at 400 moves
        // to 350. The shift starts from the present position, so a second run would move it again.
        w->SetWindowPos(r.left - (r.right - r.left) / 2, r.top - (r.bottom - r.top) / 2);
    };
    for (int i = 1; i <= kLinks; ++i) centre(str::getFormatted("xsellbutton%d", i));
    centre("sitelogo");
    centre("kestrelixlogo");
    centre("gamesite");
}

void TXSellWindow::LaunchGameLink(int n) {
    // 0 passes the check because it stands for the site link.
    if (n < 0 || n > kLinks) {
        WriteDbg("LaunchGameLink: no link %d", n);
        return;
    }
    str link = GetLink(n);
    if (link.empty()) {
        WriteDbg("LaunchGameLink: link %d is empty", n);
        return;
    }
    if (TPlatform* p = TPlatform::GetInstance()) p->OpenBrowser(link.c_str());
}
