package com.brellix.corvane.desktop;

import java.nio.file.Path;
import java.util.Map;
import java.util.TreeMap;

/**
 * The desktop's leaderboard and achievements: the best score of each leaderboard and the
 * highest progress of each achievement reported on this computer, kept in "leaderboard.txt"
 * in the writable folder ("score <id> <value>" and "achievement <id> <percent>" lines).
 */
public final class LocalScores {
    private LocalScores() {}

    private static final String FILE = "leaderboard.txt";
    private static Map<String, Long> scores;          // guarded by the class; null until loaded
    private static Map<String, Float> achievements;

    /** Keeps the score when it beats the best of its leaderboard; true when it was kept. */
    public static synchronized boolean reportScore(String id, long score) {
        load();
        Long best = scores.get(id);
        if (best != null && best >= score) return false;
        scores.put(id, score);
        return save();
    }

    public static synchronized boolean reportAchievement(String id, float percent) {
        load();
        Float best = achievements.get(id);
        if (best != null && best >= percent) return false;
        achievements.put(id, percent);
        return save();
    }

    /** The best scores as lines of text, for the leaderboard dialog. */
    public static synchronized String scoresText() {
        load();
        if (scores.isEmpty()) return "No scores yet on this computer.";
        StringBuilder text = new StringBuilder("Best scores on this computer:\n");
        for (Map.Entry<String, Long> e : scores.entrySet())
            text.append('\n').append(label(e.getKey())).append(": ").append(e.getValue());
        return text.toString();
    }

    public static synchronized String achievementsText() {
        load();
        if (achievements.isEmpty()) return "No achievements yet on this computer.";
        StringBuilder text = new StringBuilder("Achievements on this computer:\n");
        for (Map.Entry<String, Float> e : achievements.entrySet())
            text.append('\n').append(label(e.getKey())).append(": ").append(Math.round(e.getValue())).append(" %");
        return text.toString();
    }

    private static String label(String id) {
        return id.isEmpty() ? "Best score" : id;
    }

    private static void load() {
        if (scores != null) return;
        scores = new TreeMap<>();
        achievements = new TreeMap<>();
        Path path = Host.file(FILE);
        for (String line : Host.readLines(path)) {
            // The id is the text between the first and the last blank; it may be empty.
            int first = line.indexOf(' ');
            int last = line.lastIndexOf(' ');
            if (first < 0 || last < first) continue;
            String kind = line.substring(0, first);
            String id = first == last ? "" : line.substring(first + 1, last);
            String value = line.substring(last + 1);
            try {
                if (kind.equals("score")) scores.put(id, Long.parseLong(value));
                else if (kind.equals("achievement")) achievements.put(id, Float.parseFloat(value));
            } catch (NumberFormatException e) {
                Host.warn("%s: a malformed line skipped", path);
            }
        }
    }

    private static boolean save() {
        StringBuilder text = new StringBuilder();
        for (Map.Entry<String, Long> e : scores.entrySet())
            text.append("score ").append(clean(e.getKey())).append(' ').append(e.getValue()).append('\n');
        for (Map.Entry<String, Float> e : achievements.entrySet())
            text.append("achievement ").append(clean(e.getKey())).append(' ').append(e.getValue()).append('\n');
        return Host.writeAtomically(Host.file(FILE), text.toString());
    }

    private static String clean(String id) {
        return id.replace('\n', ' ').replace('\r', ' ');
    }
}
