// numbrook-sim's outputs. Depends on: SimRun, nlohmann-json; gnuplot at run time.
#include "tools/sim/SimReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that gnuplot gets
// this process's environment.
extern char** environ;

namespace nbsim {

namespace {

using json = nlohmann::json;

// Takes the score at the nearest rank and never averages two. The list must be in ascending order;
// an empty one gives 0. For ten scores and p = 0.25 the index is 0.25 * 9 + 0.5 = 2.75, cut to 2,
// the third smallest. For four scores the median is at 0.5 * 3 + 0.5 = 2, the upper of the middle
// two.
int percentile(const std::vector<int>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t index = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

// Keeps the games in the order they came in.
std::vector<GameResult> ofPolicy(const std::vector<GameResult>& results, KoPlayPolicy policy) {
    std::vector<GameResult> mine;
    for (const GameResult& r : results)
        if (r.policy == policy) mine.push_back(r);
    return mine;
}

// The depth is named only for Expectimax; mergeSlices likewise ignores a different depth when that
// policy is not in the study.
std::string policyLabel(const Settings& s, KoPlayPolicy policy) {
    std::string label = KoPlayPolicies::name(policy);
    if (policy == KoPlayPolicy::Expectimax) label += " depth " + std::to_string(s.depth);
    return label;
}

// A gnuplot string in single quotes, in which a quote is written twice.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Always false, so a caller can set the message and leave in one statement. A null `problem` drops
// the message.
bool fail(std::string* problem, const std::string& why) {
    if (problem) *problem = why;
    return false;
}

} // namespace

// Prints one block per policy, in the order of the settings. `seconds` is matched to the policies
// by position, and a policy beyond its end gets no time.
void printReport(FILE* out, const Settings& s, const std::vector<GameResult>& results,
                 const std::vector<double>& seconds) {
    for (size_t p = 0; p < s.policies.size(); ++p) {
        const KoPlayPolicy policy = s.policies[p];
        const std::vector<GameResult> games = ofPolicy(results, policy);
        // Besides leaving out an empty block, this keeps the divisions and the front() and back()
        // calls below away from an empty list.
        if (games.empty()) continue;
        std::string range;
        // Only a slice that starts after game 0 shows its range: 50 games from game 100 on print
        // as "(100 to 149)".
        if (s.firstGame > 0)
            range = " (" + std::to_string(s.firstGame) + " to " + std::to_string(s.firstGame + s.games - 1) + ")";
        std::fprintf(out, "numbrook-sim: %ld games%s, seed %llu, policy %s, board %s", s.games, range.c_str(),
                     static_cast<unsigned long long>(s.seed), policyLabel(s, policy).c_str(), boardName(s.board));
        if (s.board == Board::Scene) std::fprintf(out, ", frame %.3f s", s.frame);
        std::fprintf(out, "\n");
        std::vector<int> scores;
        // Being a map, it lists the tiles in ascending order in the table at the end.
        std::map<int, long> largest;
        long moves = 0, unfinished = 0;
        double mean = 0;
        for (const GameResult& r : games) {
            scores.push_back(r.score);
            ++largest[r.largest];
            moves += r.moves;
            mean += r.score;
            if (!r.finished) ++unfinished;
        }
        // percentile, front() and back() all rely on this order.
        std::sort(scores.begin(), scores.end());
        mean /= static_cast<double>(scores.size());
        const double n = static_cast<double>(games.size());
        // A merged report has no time: its slices ran apart.
        std::fprintf(out, "moves: %ld committed, %.1f per game", moves, static_cast<double>(moves) / n);
        // A measured time of zero prints 0 moves/s instead of dividing by it.
        if (p < seconds.size())
            std::fprintf(out, "; %.2f s, %.0f moves/s, %d threads", seconds[p],
                         seconds[p] > 0 ? static_cast<double>(moves) / seconds[p] : 0.0, s.threads);
        std::fprintf(out, "\n");
        std::fprintf(out, "final score: min %d, p10 %d, p25 %d, median %d, p75 %d, p90 %d, max %d, mean %.1f\n",
                     scores.front(), percentile(scores, 0.10), percentile(scores, 0.25), percentile(scores, 0.5),
                     percentile(scores, 0.75), percentile(scores, 0.90), scores.back(), mean);
        std::fprintf(out, "best score: %d\n", scores.back());
        if (unfinished > 0) std::fprintf(out, "games that did not end: %ld\n", unfinished);
        std::fprintf(out, "largest tile:\n");
        for (const auto& [value, count] : largest)
            std::fprintf(out, "  %6d  %7ld games  %5.1f%%\n", value, count, 100.0 * static_cast<double>(count) / n);
    }
}

// readJson takes this layout back, so a key renamed or a value retyped here must change there too.
// The games have to be grouped by policy, in the order of the settings, or readJson refuses the
// file.
bool writeJson(const std::string& path, const Settings& s, const std::vector<GameResult>& results,
               std::string* problem) {
    // In the order people read it: the settings first, then the games.
    nlohmann::ordered_json doc;
    nlohmann::ordered_json& settings = doc["settings"];
    settings["board"] = boardName(s.board);
    nlohmann::ordered_json policies = nlohmann::ordered_json::array();
    for (KoPlayPolicy p : s.policies)
        policies.push_back(KoPlayPolicies::name(p));
    settings["policies"] = policies;
    settings["depth"] = s.depth;
    settings["seed"] = s.seed;
    settings["first_game"] = s.firstGame;
    settings["games"] = s.games;
    // The frame as typed (0.1, not the float's 0.10000000149...).
    char frame[32];
    // Six significant digits are kept, so a frame typed with more is rounded. readJson turns the
    // number back into a float, and mergeSlices then compares such floats exactly.
    std::snprintf(frame, sizeof frame, "%.6g", static_cast<double>(s.frame));
    settings["frame"] = std::strtod(frame, nullptr);
    nlohmann::ordered_json games = nlohmann::ordered_json::array();
    for (const GameResult& r : results)
        games.push_back({{"policy", KoPlayPolicies::name(r.policy)}, {"game", r.game}, {"seed", r.seed},
                         {"moves", r.moves}, {"score", r.score}, {"largest", r.largest}, {"finished", r.finished}});
    doc["games"] = games;
    std::ofstream out(path);
    out << doc.dump(1) << "\n";
    // Closing writes out what is still buffered, so the test below also sees a write that fails
    // only at the end, as on a full disk.
    out.close();
    if (!out) return fail(problem, "cannot write " + path + ": " + std::strerror(errno));
    return true;
}

// Everything is read into locals and handed over only after the last check, so a refused file
// leaves `s` and `results` as they were.
bool readJson(const std::string& path, Settings& s, std::vector<GameResult>& results, std::string* problem) {
    std::ifstream in(path);
    if (!in) return fail(problem, "cannot read " + path + ": " + std::strerror(errno));
    // The last argument turns off exceptions for bad syntax, which then gives a discarded value. A
    // missing key or a wrong type still throws, and the catch below turns that into a message.
    const json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) return fail(problem, path + " is not JSON");
    try {
        Settings read;
        const json& settings = doc.at("settings");
        if (!parseBoard(settings.at("board").get<std::string>().c_str(), read.board))
            return fail(problem, path + ": unknown board");
        // Drops any policies a new Settings starts with, so that only those in the file count.
        read.policies.clear();
        for (const json& p : settings.at("policies")) {
            KoPlayPolicy policy;
            if (!KoPlayPolicies::parse(p.get<std::string>().c_str(), policy))
                return fail(problem, path + ": unknown policy");
            read.policies.push_back(policy);
        }
        read.depth = settings.at("depth").get<int>();
        read.seed = settings.at("seed").get<uint64_t>();
        read.firstGame = settings.at("first_game").get<long>();
        read.games = settings.at("games").get<long>();
        read.frame = settings.at("frame").get<float>();
        // This must come before the order check below, which divides by the number of games.
        if (read.policies.empty() || read.games < 1 || read.firstGame < 0)
            return fail(problem, path + ": settings without games");
        std::vector<GameResult> games;
        for (const json& g : doc.at("games")) {
            GameResult r;
            if (!KoPlayPolicies::parse(g.at("policy").get<std::string>().c_str(), r.policy))
                return fail(problem, path + ": unknown policy in a game");
            r.game = g.at("game").get<long>();
            r.seed = g.at("seed").get<uint64_t>();
            r.moves = g.at("moves").get<long>();
            r.score = g.at("score").get<int>();
            r.largest = g.at("largest").get<int>();
            r.finished = g.at("finished").get<bool>();
            games.push_back(r);
        }
        // Each policy's games, in order, from the slice's first game on.
        if (games.size() != read.policies.size() * static_cast<size_t>(read.games))
            return fail(problem, path + ": holds " + std::to_string(games.size()) + " games, not " +
                                     std::to_string(read.policies.size() * static_cast<size_t>(read.games)));
        // The position alone tells which game must stand there. With two policies of 3 games from
        // game 10 on, entry 4 has p = 4 / 3 = 1 and index = 10 + 4 % 3 = 11: the second policy's
        // game 11. A missing, repeated or swapped game fails here even when the total is right.
        for (size_t i = 0; i < games.size(); ++i) {
            const size_t p = i / static_cast<size_t>(read.games);
            const long index = read.firstGame + static_cast<long>(i % static_cast<size_t>(read.games));
            if (games[i].policy != read.policies[p] || games[i].game != index)
                return fail(problem, path + ": game " + std::to_string(i) + " is out of order");
        }
        // Replaces all the settings, so those the file does not hold, such as the thread count,
        // fall back to their defaults.
        s = read;
        results = std::move(games);
    } catch (const json::exception& e) {
        return fail(problem, path + ": " + e.what());
    }
    return true;
}

bool writeCsv(const std::string& path, const std::vector<GameResult>& results, std::string* problem) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return fail(problem, "cannot write " + path + ": " + std::strerror(errno));
    std::fprintf(out, "policy,game,seed,moves,score,largest,finished\n");
    for (const GameResult& r : results)
        std::fprintf(out, "%s,%ld,%llu,%ld,%d,%d,%d\n", KoPlayPolicies::name(r.policy), r.game,
                     static_cast<unsigned long long>(r.seed), r.moves, r.score, r.largest, r.finished ? 1 : 0);
    // The flush pushes the last rows out before the verdict, and ferror remembers a failure in any
    // earlier row.
    const bool ok = std::fflush(out) == 0 && !std::ferror(out);
    std::fclose(out);
    if (!ok) return fail(problem, "cannot write " + path);
    return true;
}

// Joins slices of one study into a single run, with the games in the order readJson asks for. The
// slices may come in any order and are taken by value because they get sorted. On a refusal
// `merged` may already hold the first slice's settings, so it counts only when the result is true.
bool mergeSlices(std::vector<Slice> slices, Settings& merged, std::vector<GameResult>& results,
                 std::string* problem) {
    if (slices.empty()) return fail(problem, "no slices to merge");
    std::sort(slices.begin(), slices.end(),
              [](const Slice& a, const Slice& b) { return a.settings.firstGame < b.settings.firstGame; });
    const Settings& first = slices.front().settings;
    merged = first;
    // The game number at which the coming slice must start. Slices of 50 games from 0 and from 50
    // take it from 0 to 50 to 100. A second slice starting at 40 would be an overlap, one at 60 a
    // gap.
    long next = first.firstGame;
    for (const Slice& slice : slices) {
        const Settings& s = slice.settings;
        // The depth matters only if Expectimax is among the policies; otherwise slices with
        // different depths still merge, and the first slice's depth is kept.
        if (s.board != first.board || s.policies != first.policies || s.seed != first.seed ||
            s.frame != first.frame ||
            (s.depth != first.depth && std::count(s.policies.begin(), s.policies.end(), KoPlayPolicy::Expectimax)))
            return fail(problem, slice.path + " is a slice of another study (board, policies, depth, seed or frame)");
        if (s.firstGame != next)
            return fail(problem, slice.path + " starts at game " + std::to_string(s.firstGame) + ", not " +
                                     std::to_string(next) + (s.firstGame < next ? " (overlap)" : " (gap)"));
        next += s.games;
    }
    merged.games = next - first.firstGame;
    // Grouped by policy first and by slice second. As the slices are sorted by first game, each
    // policy's games come out in ascending order if they are so within each slice.
    results.clear();
    for (KoPlayPolicy policy : merged.policies)
        for (const Slice& slice : slices)
            for (const GameResult& r : slice.results)
                if (r.policy == policy) results.push_back(r);
    return true;
}

// Writes a score file per policy, one tile table for all and a script into a scratch folder, then
// has gnuplot draw both charts side by side into `path`. Once the folder exists, the returns below
// remove it first.
bool writePlot(const std::string& path, const Settings& s, const std::vector<GameResult>& results,
               std::string* problem) {
    std::error_code ec;
    // mkdtemp replaces the six X's in this very string and returns a pointer into it, so the
    // buffer must be writable and is copied to `base` afterwards.
    std::string dirTemplate = (std::filesystem::temp_directory_path(ec) / "numbrook-plot-XXXXXX").string();
    const char* dir = ec ? nullptr : ::mkdtemp(dirTemplate.data());
    if (!dir) return fail(problem, std::string("cannot make a scratch folder: ") + std::strerror(errno));
    const std::string base(dir);
    auto cleanUp = [&] {
        // With an error code, remove_all reports trouble there instead of throwing, so a failed
        // removal does not change the result of the plot.
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    };
    // Data files of our own naming in a scratch folder; nothing the user typed reaches the
    // script, and the folder's name goes in quoted.
    std::map<int, std::vector<long>> tiles; // largest tile -> games per policy
    std::string scorePlots, tilePlots;
    for (size_t p = 0; p < s.policies.size(); ++p) {
        std::vector<int> scores;
        for (const GameResult& r : results) {
            if (r.policy != s.policies[p]) continue;
            scores.push_back(r.score);
            std::vector<long>& counts = tiles[r.largest];
            // The first game to reach a tile makes room for all the policies, so one that never
            // reaches it keeps a 0 and the columns stay aligned. With two policies, a tile of 512
            // reached three times by the second alone gives the row "512 0 3".
            counts.resize(s.policies.size(), 0);
            ++counts[p];
        }
        std::sort(scores.begin(), scores.end());
        const std::string file = base + "/scores" + std::to_string(p) + ".dat";
        std::ofstream out(file);
        // Each line pairs a score with the share of games at or below it: sorted scores 10, 20,
        // 30, 40 get 0.25, 0.5, 0.75 and 1. Scores under 1 are drawn at 1, because the logarithmic
        // axis has no place for zero or less.
        for (size_t i = 0; i < scores.size(); ++i)
            out << std::max(scores[i], 1) << " " << static_cast<double>(i + 1) / static_cast<double>(scores.size())
                << "\n";
        const std::string label = policyLabel(s, s.policies[p]);
        scorePlots += (p ? ", " : "") + quoted(file) + " using 1:2 with steps lw 2 title " + quoted(label);
        // Column 1 of the table is the tile, so policy p is in column p + 2. Only the first series
        // names the tiles on the axis, since all of them share it.
        tilePlots += (p ? ", " : "") + quoted(base + "/tiles.dat") + " using " + std::to_string(p + 2) +
                     (p ? "" : ":xtic(1)") + " title " + quoted(label);
    }
    {
        // The block closes the file at its end, which writes out the buffer before gnuplot reads
        // it. The script below is closed the same way.
        std::ofstream out(base + "/tiles.dat");
        for (const auto& [value, counts] : tiles) {
            out << value;
            for (size_t p = 0; p < s.policies.size(); ++p)
                out << " " << (p < counts.size() ? counts[p] : 0);
            out << "\n";
        }
    }
    const std::string script = base + "/chart.gp";
    {
        std::ofstream out(script);
        // gnuplot keeps its settings from one plot to the next, so the second half has to undo the
        // logarithmic axis and replace the titles, labels and y range of the first.
        out << "set terminal pngcairo size 1200,500 font 'sans,10'\n"
            << "set multiplot layout 1,2 title 'numbrook-sim: " << s.games << " games per policy, seed " << s.seed
            << ", " << boardName(s.board) << " board'\n"
            << "set title 'final score'\nset logscale x\nset xlabel 'final score'\n"
            << "set ylabel 'share of games with at most this score'\nset yrange [0:1]\nset grid\n"
            << "set key left top\nplot " << scorePlots << "\n"
            << "unset logscale x\nset title 'largest tile'\nset xlabel 'largest tile'\nset ylabel 'games'\n"
            << "set yrange [0:*]\nset style data histograms\nset style histogram clustered gap 1\n"
            << "set style fill solid 0.8 border -1\nset boxwidth 0.9\nset xtics rotate by -45\n"
            << "plot " << tilePlots << "\nunset multiplot\n";
    }
    // gnuplot writes the picture to its standard output, which is the file we opened.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        cleanUp();
        return fail(problem, "cannot write " + path + ": " + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 stays open in gnuplot, while the original descriptor closes there by
    // its O_CLOEXEC flag.
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    std::string program = "gnuplot";
    // The list must end in a null pointer, and the strings behind it must live until the spawn
    // call returns.
    char* argv[] = {program.data(), const_cast<char*>(script.c_str()), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value and not in errno, so the message below is made from
    // `spawned`.
    const int spawned = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
    int status = 0;
    // gnuplot reads the scratch files while it runs, so the wait has to come before cleanUp.
    // Without a child there is no pid to wait for.
    if (spawned == 0) ::waitpid(pid, &status, 0);
    cleanUp();
    if (spawned != 0)
        return fail(problem, std::string("cannot run gnuplot (install gnuplot-nox): ") + std::strerror(spawned));
    // An exit code exists only after a normal exit, so a gnuplot ended by a signal counts as
    // failed too. Opening `path` has already emptied it, so a picture that was there before is
    // gone even then.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fail(problem, "gnuplot failed on " + path);
    return true;
}

} // namespace nbsim
