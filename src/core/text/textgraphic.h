#pragma once
// TTextGraphic: laid-out marked-up text.

class TTextGraphic {
public:
    // Wrap lines the old way (set by the configuration key "legacylinewrap").
    static bool mLegacyLineWrap;
};
