#pragma once
// TXSellWindow: a screen that advertises up to seven other games. Its script lays out the
// children ("descrip1".."descrip7", "xsellbutton1".."xsellbutton7", "centertext1",
// "centertext2", "sitelogo", "kestrelixlogo", "gamesite") and calls SetupXSell(), which fills
// them from "xsell/xsell.xml"; LaunchGameLink(n) opens game link n (1 to 7) or, for 0, the
// site link in the user's browser. Entries beyond the seventh keep their texts but have no
// link; numbers out of range and empty addresses open nothing.

#include "core/foundation/str.h"
#include "core/window/window.h"

class TXSellWindow : public TWindow {
    KX_WINDOW_CLASS(TXSellWindow, TWindow)

public:
    static constexpr int kLinks = 7;

    TXSellWindow();
    ~TXSellWindow() override;

    void SetupXSell();
    void LaunchGameLink(int n);

    // The stored address of game n (1 to 7) or of the site (0); empty otherwise.
    str GetLink(int n) const;

private:
    void HideChild(const str& name);

    str mGameLinks[kLinks];
    str mSiteLink;
};

TWindow* TXSellWindowDynamicCreate();
