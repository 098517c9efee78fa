/*
 * Keeps the one score manager and fills its constants from the settings file. GetScoreMgr creates
 * it and resets it at once, so callers get it with the settings already read. The time-save bonus
 * also depends on the mode held by SavableGameData.
 */
#include "game/hiddenobject/scoremanager.h"

#include "core/foundation/xmlnode.h"
#include "game/hiddenobject/savablegamedata.h"

namespace {
ScoreManager* gScoreManager = nullptr;
}

ScoreManager* ScoreManager::GetScoreMgr() {
    if (!gScoreManager) {
        gScoreManager = new ScoreManager();
        gScoreManager->ResetToDefault();
    }
    return gScoreManager;
}

void ScoreManager::ResetInstance() {
    delete gScoreManager;
    gScoreManager = nullptr;
}

void ScoreManager::ResetToDefault(const char* settingsFile) {
    TXmlNode doc;
    doc.ParseFile(settingsFile);
    // Without a "settings" element the constants and hints keep their values, while the totals
    // below are still zeroed.
    if (TXmlNode* settings = doc.HasChildren() ? doc.GetChild("settings") : nullptr) {
        mHintCount = settings->GetChildContent("HintCount").to_int();
        mPenaltyScore = settings->GetChildContent("PenaltyScore").to_int();
        mPenaltyTime = settings->GetChildContent("PenaltyTime").to_int();
        mBonusScore = settings->GetChildContent("BonusScore").to_int();
        mBonusTimeLimit = settings->GetChildContent("BonusTimeLimitPercentage").to_int();
        mTimeSaveBonusScore = settings->GetChildContent("TimeSaveBonusScore").to_int();
    }
    mTotalScore = 0;
    mTotalTime = 0;
}

int ScoreManager::GetTimeSaveBonusScore() const {
    return SavableGameData::GetInstance()->GetTimelessMode() ? 0 : mTimeSaveBonusScore;
}

// Only the top is bounded: 999 stays 999, 1000 becomes 999, and a negative count is stored as
// given.
void ScoreManager::SetHintCount(int count) { mHintCount = count >= kMaxHints + 1 ? kMaxHints : count; }

void ScoreManager::DecrementHintCount() {
    if (mHintCount > 0) --mHintCount;
}
