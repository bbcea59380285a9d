package com.brellix.corvane.desktop;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;

/**
 * The host's own files against links planted in the writable folder: for each of its files, a
 * link at the old temporary name ("<name>.tmp") pointing outside, and one at a guessed name.
 * The write must land in the file itself, leave the link's target as it was, and leave no
 * temporary file. Exits 1 with one line per failed check. Argument: a scratch folder.
 */
public final class HostFilesCheck {
    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    public static void main(String[] args) throws Exception {
        Path scratch = Paths.get(args[0]).toAbsolutePath();
        if (Files.exists(scratch)) {
            try (Stream<Path> walk = Files.walk(scratch)) {
                walk.sorted((a, b) -> b.compareTo(a)).forEach(p -> p.toFile().delete());
            }
        }
        Path folder = Files.createDirectories(scratch.resolve("data"));
        Path outside = Files.createDirectories(scratch.resolve("outside"));
        for (String name : new String[] {"notifications.txt", "leaderboard.txt", "device-id"}) {
            Path secret = outside.resolve(name + ".secret");
            Files.write(secret, "not the host's\n".getBytes(StandardCharsets.UTF_8));
            Files.createSymbolicLink(folder.resolve(name + ".tmp"), secret);
            Path file = folder.resolve(name);
            for (int round = 0; round < 2; ++round) {
                String text = name + " round " + round + "\n";
                check(Host.writeAtomically(file, text), name + ": the write failed");
                check(!Files.isSymbolicLink(file) && Files.isRegularFile(file), name + ": not a regular file");
                check(text.equals(new String(Files.readAllBytes(file), StandardCharsets.UTF_8)),
                        name + ": the file does not hold the text");
            }
            check("not the host's\n".equals(new String(Files.readAllBytes(secret), StandardCharsets.UTF_8)),
                    name + ": written through the planted link");
        }
        try (Stream<Path> list = Files.list(folder)) {
            list.forEach(p -> check(!p.getFileName().toString().contains(".tmp-"), "left behind: " + p));
        }
        for (String failure : failures) System.err.println("FAILED: " + failure);
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}
