// Game records: their text reads back to the same game, damaged texts are refused with the
// line at fault, and a replay on both boards agrees with a record, or says where not.
#include "game/rules/KoGameRecord.h"
#include "game/rules/KoRulesBoard.h"
#include "game/rules/KoRulesPlayer.h"
#include "game/rules/KoSeededRandomSource.h"
#include "tools/sim/SimReplay.h"

#include "tests/engine/storage_test_support.h"
#include "tests/game/rules/rules_test_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A whole greedy game on the rules board, recorded as the game records it.
KoGameRecord recordedGame(uint64_t seed) {
    // The board takes its random numbers from this source, and the same source is handed to
    // playRecorded below, so each move can be stored with the numbers it used up. The player is
    // built from the seed separately and does not share the source.
    nbtest::KeptDraws draws(seed);
    KoRulesBoard board(draws);
    board.startGame();
    KoGameRecord record;
    // Start cells, deck and next tile have to be copied after startGame and before the first move,
    // because the board changes them as it plays and a replay begins from exactly this state.
    record.start.assign(board.getCells(), board.getCells() + KoRulesBoard::kCells);
    record.deck = board.getDeck();
    record.next = board.getNextTile();
    KoRulesPlayer player(KoPlayPolicy::Greedy, seed);
    while (!board.isFinished()) {
        // The time is worked out before the move is appended, so the moves are stamped 0, 250, 500
        // and so on. Times are in milliseconds and never go backwards, which the parser insists
        // on.
        record.moves.push_back(nbtest::playRecorded(board, draws, player.chooseDirection(board),
                                                    250 * static_cast<int64_t>(record.moves.size())));
    }
    record.ended = true;
    record.score = board.getFinalScore();
    return record;
}

// Writes the record to path and returns the status of replaying that file: 0 when the boards agree
// with it, 1 when they differ. The stream is a temporary, so the file is flushed and closed before
// replayFile opens it. The report goes to a temporary file that vanishes on fclose.
int replay(const KoGameRecord& record, const std::string& path) {
    std::ofstream(path) << record.write();
    FILE* out = std::tmpfile();
    const int status = nbsim::replayFile(path, out);
    std::fclose(out);
    return status;
}

} // namespace

TEST(GameRecordText, WrittenRecordsReadBackToTheSameGame) {
    const KoGameRecord record = recordedGame(3);
    // Guards against a trivially short game, which would make the comparison below prove little.
    ASSERT_GT(record.moves.size(), 20u);
    KoGameRecord back;
    std::string problem;
    ASSERT_TRUE(KoGameRecord::parse(record.write(), back, &problem)) << problem;
    EXPECT_TRUE(back == record);
    EXPECT_EQ(back.write(), record.write());
    // An empty deck, a move without an entry, a game that goes on.
    KoGameRecord small;
    small.start.assign(16, 0);
    small.start[5] = 3;
    small.next = 1;
    // Written out, 1500 becomes "1.500", direction 3 "down", and the entry cell -1 and tile 0 both
    // become "-".
    small.moves.push_back({1500, 3, -1, 0, {7}});
    ASSERT_TRUE(KoGameRecord::parse(small.write(), back, &problem)) << problem;
    EXPECT_TRUE(back == small);
    EXPECT_NE(small.write().find("deck -\n"), std::string::npos);
    EXPECT_NE(small.write().find("move 1.500 down enter - tile - draws 7\n"), std::string::npos);
}

TEST(GameRecordText, RefusesDamagedTextsAndNamesTheLine) {
    const std::string head = "numbrook-record 1\nstart 0,3,0,0,1,2,0,6,0,0,12,0,0,0,0,3\ndeck 1,3\nnext 2\n";
    struct Case {
        std::string text;
        const char* line;
    } cases[] = {
        {"", "line 1"},
        {"numbrook-record 2\nstart 0\ndeck -\nnext 1\n", "line 1"},
        {"numbrook-record 1\nstart 0,3\ndeck -\nnext 1\n", "line 2"},
        {"numbrook-record 1\nstart 0,5,0,0,0,0,0,0,0,0,0,0,0,0,0,0\ndeck -\nnext 1\n", "line 2"},
        {"numbrook-record 1\nstart 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-3\ndeck -\nnext 1\n", "line 2"},
        {"numbrook-record 1\nstart 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\ndeck 5\nnext 1\n", "line 3"},
        {"numbrook-record 1\nstart 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\ndeck 1,1,1,1,1,1,1,1,1,1,1,1,1,1\nnext 1\n", "line 3"},
        {"numbrook-record 1\nstart 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\ndeck -\nnext 0\n", "line 4"},
        {head + "move 1.5 left enter 3 tile 2 draws 1,2\n", "line 5"},
        {head + "move 1.500 sideways enter 3 tile 2 draws 1,2\n", "line 5"},
        {head + "move 1.500 left enter 16 tile 2 draws 1,2\n", "line 5"},
        {head + "move 1.500 left enter 3 tile - draws 1,2\n", "line 5"},
        {head + "move 1.500 left enter 3 tile 2 draws 1,2,3,4,5\n", "line 5"},
        {head + "move 1.500 left enter 3 tile 2 draws 4294967296\n", "line 5"},
        {head + "move 2.000 left enter 3 tile 2 draws 1\nmove 1.999 up enter 3 tile 2 draws 1\n", "line 6"},
        {head + "end score 12\nmove 2.000 left enter 3 tile 2 draws 1\n", "line 6"},
        {head + "move 1.500 left enter 03 tile 2 draws 1\n", "line 5"},
        {head + "hello\n", "line 5"},
        {head + "move 1.500 left enter 3 tile 2 draws 1\r\n", "line 1"},
    };
    for (const Case& c : cases) {
        KoGameRecord record;
        // None of the texts holds -9, so a parse that stored the next tile before failing would
        // show.
        record.next = -9;
        std::string problem;
        EXPECT_FALSE(KoGameRecord::parse(c.text, record, &problem)) << c.text;
        // rfind with position 0 only matches at the start, so the message has to begin with the
        // line number.
        EXPECT_EQ(problem.rfind(c.line, 0), 0u) << c.text << ": " << problem;
        EXPECT_EQ(record.next, -9) << "a refused text leaves the record alone";
    }
}

TEST(SimReplay, BothBoardsAgreeWithARecordedGameAndFindWhereADamagedOneDiffers) {
    nbtest::TempDir dir;
    const std::string path = dir / "game.txt";
    for (uint64_t seed : {5ULL, 6ULL}) {
        const KoGameRecord record = recordedGame(seed);
        EXPECT_EQ(replay(record, path), 0) << "seed " << seed;
        nbsim::ReplayEnd rules, scene;
        std::string problem;
        // The two replays report differently: replayOnRules returns false on a disagreement, while
        // replayOnScene still returns true and leaves the difference in the disagreement text.
        ASSERT_TRUE(nbsim::replayOnRules(record, rules)) << rules.disagreement;
        ASSERT_TRUE(nbsim::replayOnScene(record, scene, &problem)) << problem;
        EXPECT_EQ(scene.disagreement, "");
        EXPECT_TRUE(rules.sameState(scene));
        EXPECT_TRUE(rules.finished);
        EXPECT_EQ(rules.score, record.score);

        // A move that draws another tile, a number too few, a wrong end score.
        KoGameRecord tile = record;
        // Picks 1 if the recorded tile is 3 and otherwise 3, so the value always changes. Index 3
        // is the fourth move, hence "move 4:" below.
        tile.moves[3].tile = tile.moves[3].tile == 3 ? 1 : 3;
        EXPECT_EQ(replay(tile, path), 1);
        ASSERT_FALSE(nbsim::replayOnRules(tile, rules));
        EXPECT_EQ(rules.disagreement.rfind("move 4:", 0), 0u) << rules.disagreement;
        ASSERT_TRUE(nbsim::replayOnScene(tile, scene, &problem));
        EXPECT_EQ(scene.disagreement.rfind("move 4:", 0), 0u) << scene.disagreement;
        KoGameRecord fewer = record;
        // Needs a third move that drew at least one number, since pop_back on an empty list is
        // undefined.
        fewer.moves[2].draws.pop_back();
        EXPECT_EQ(replay(fewer, path), 1);
        KoGameRecord score = record;
        // Every move still replays here; only the final score differs.
        score.score += 3;
        EXPECT_EQ(replay(score, path), 1);
    }
    // A file that cannot be parsed or opened gives 2, apart from the 1 of a readable record that
    // disagrees.
    std::ofstream(path) << "not a record\n";
    EXPECT_EQ(nbsim::replayFile(path, stdout), 2);
    EXPECT_EQ(nbsim::replayFile(dir / "missing.txt", stdout), 2);
}
