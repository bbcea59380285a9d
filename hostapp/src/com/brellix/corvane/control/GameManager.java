package com.brellix.corvane.control;

import com.brellix.corvane.desktop.Dialogs;
import com.brellix.corvane.desktop.Host;
import com.brellix.corvane.desktop.LocalScores;

/**
 * The leaderboard and achievements on the desktop: no online service, so scores and progress
 * are kept on this computer (LocalScores) and shown in a dialog. Every request is logged; a
 * reported score is answered as reported.
 */
public final class GameManager {
    private static final GameManager instance = new GameManager();

    private GameManager() {}

    public static GameManager getInstance() {
        return instance;
    }

    public void updateLeaderboardScore(String id, long score) {
        boolean best = LocalScores.reportScore(id, score);
        Host.log("GameManager.updateLeaderboardScore id=%s score=%d%s", id, score, best ? " (a new best)" : "");
        Host.onEngineThread(() -> scoreReported(1));
    }

    public void showLeaderboard() {
        Host.log("GameManager.showLeaderboard");
        show("Leaderboard", LocalScores.scoresText(), () -> Host.onEngineThread(GameManager::leaderboardViewClosed));
    }

    public void updateAchievementProgress(String id, float percent) {
        LocalScores.reportAchievement(id, percent);
        Host.log("GameManager.updateAchievementProgress id=%s percent=%.1f", id, percent);
    }

    public void showAchievements() {
        Host.log("GameManager.showAchievements");
        show("Achievements", LocalScores.achievementsText(),
             () -> Host.onEngineThread(GameManager::achievementViewClosed));
    }

    // Without a display the text goes to the log and the view counts as closed at once.
    private static void show(String title, String text, Runnable closed) {
        if (Dialogs.available()) {
            Dialogs.inform(title, text, closed);
        } else {
            Host.log("%s: %s", title, text);
            closed.run();
        }
    }

    public static native void scoreReported(int result);
    public static native void leaderboardViewClosed();
    public static native void achievementViewClosed();
}
