package com.brellix.corvane.control;

import com.brellix.corvane.testing.Recorder;

/** Test double of the host's leaderboard and achievement service (reached through getInstance). */
public final class GameManager {
    private static final GameManager instance = new GameManager();
    private GameManager() {}

    public static GameManager getInstance() {
        Recorder.enter();
        return Recorder.flag("GameManager.getInstance", true) ? instance : null;
    }
    public void updateLeaderboardScore(String id, long score) { Recorder.enter(id, score); }
    public void showLeaderboard() { Recorder.enter(); }
    public void updateAchievementProgress(String id, float percent) { Recorder.enter(id, percent); }
    public void showAchievements() { Recorder.enter(); }

    public static native void scoreReported(int result);
    public static native void leaderboardViewClosed();
    public static native void achievementViewClosed();
}
