package com.brellix.corvane.control;

import com.brellix.corvane.testing.Recorder;

/** A host whose game manager has its instance but none of the leaderboard methods. */
public final class GameManager {
    private static final GameManager instance = new GameManager();
    private GameManager() {}
    public static GameManager getInstance() { Recorder.enter(); return instance; }
}
