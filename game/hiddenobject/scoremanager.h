#pragma once
// ScoreManager: the running score, the elapsed level time, the hints the player holds and
// the scoring constants of "settings.xml" (HintCount, PenaltyScore, PenaltyTime,
// BonusScore, BonusTimeLimitPercentage, TimeSaveBonusScore).

class ScoreManager {
public:
    static constexpr int kMaxHints = 999;

    // Built on first use, then ResetToDefault().
    static ScoreManager* GetScoreMgr();
    // Deletes the instance (tests); the next GetScoreMgr builds a fresh one.
    static void ResetInstance();

    // Reads the constants and the hint count from the settings file (a missing file or
    // element changes nothing), then zeroes the total score and time.
    void ResetToDefault(const char* settingsFile = "settings.xml");

    int GetTotalScore() const { return mTotalScore; }
    void SetTotalScore(int score) { mTotalScore = score; }
    int GetTotalTime() const { return mTotalTime; }
    void SetTotalTime(int ms) { mTotalTime = ms; }
    void UpdatePreviousScore() { mPreviousScore = mTotalScore; }
    int GetPreviousScore() const { return mPreviousScore; }
    // Total score += the quick-find bonus score.
    void AwardBonus() { mTotalScore += mBonusScore; }

    int GetBonusScore() const { return mBonusScore; }
    int GetBonusTimeLimit() const { return mBonusTimeLimit; }
    int GetPenaltyTime() const { return mPenaltyTime; }
    int GetPenaltyScore() const { return mPenaltyScore; }
    // 0 in the untimed mode.
    int GetTimeSaveBonusScore() const;
    // The time-save bonus of the settings file, whatever the mode.
    int GetTimeSaveBonusSetting() const { return mTimeSaveBonusScore; }

    // 1000 or more is stored as 999.
    void SetHintCount(int count);
    int GetHintCount() const { return mHintCount; }
    // Only above 0.
    void DecrementHintCount();

private:
    ScoreManager() = default;

    int mPenaltyScore = 0;
    int mPreviousScore = 0;
    int mTotalScore = 0;
    int mTotalTime = 0;
    int mPenaltyTime = 0;
    int mBonusScore = 0;
    int mBonusTimeLimit = 0;
    int mTimeSaveBonusScore = 0;
    int mHintCount = 0;
};
