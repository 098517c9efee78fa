/*
 * Looks a key up in the platform's string table, or in the shared one when the platform has none,
 * before settling for the fallback.
 */
#include "game/shell/gametext.h"

#include "core/foundation/stringtable.h"
#include "core/platform/platform.h"

str GameText(const char* key, const char* fallback) {
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings =
        platform && platform->GetStringTable() ? platform->GetStringTable() : TStringTable::GetInstance();
    str text = strings ? strings->GetString(key) : str();
    return text.empty() || text == "#####" ? str(fallback) : text;
}
