// The game's record of the game it plays: written beside the save as the game goes, it
// replays to the board on screen, and holds the end of the game once it is over.
#include "ScreenFixture.h"

#include "game/rules/KoGameRecord.h"
#include "game/rules/KoGameRecorder.h"
#include "game/rules/KoSavedGame.h"
#include "tools/sim/SimReplay.h"

#include <fstream>
#include <sstream>

namespace {

class GameRecord : public screentest::ScreenTest {
protected:
    KoGameRecord readRecord() {
        std::ifstream in(dir + "/" + KoGameRecorder::kFileName);
        EXPECT_TRUE(in.good()) << "no record beside the save";
        std::ostringstream text;
        text << in.rdbuf();
        KoGameRecord record;
        std::string problem;
        EXPECT_TRUE(KoGameRecord::parse(text.str(), record, &problem)) << problem << "\n" << text.str();
        return record;
    }
};

} // namespace

TEST_F(GameRecord, EveryCommittedMoveIsRecordedAndReplaysToTheBoardOnScreen) {
    storeGame("0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0", "2,2", 3);
    launch();
    ASSERT_NE(game(), nullptr);
    KoGrid* grid = game()->getGrid();
    key(eng::KeyCode::Left); // the 1 stands at the wall: no move, so none of the record
    advance(0.3f);
    key(eng::KeyCode::Right);
    advance(0.3f);
    swipe(KoGrid::Up);
    key(eng::KeyCode::Left);
    advance(0.3f);
    const KoGameRecord record = readRecord();
    EXPECT_EQ(KoSavedGame::joinNumbers(record.start), "0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(record.deck, (std::vector<int>{2, 2}));
    EXPECT_EQ(record.next, 3);
    ASSERT_EQ(record.moves.size(), 3u);
    EXPECT_EQ(record.moves[0].direction, KoGrid::Right);
    EXPECT_EQ(record.moves[0].tile, 2) << "the deck's first entry came next";
    EXPECT_EQ(record.moves[1].direction, KoGrid::Up);
    EXPECT_EQ(record.moves[2].direction, KoGrid::Left);
    EXPECT_LE(record.moves[0].milliseconds, record.moves[2].milliseconds);
    EXPECT_FALSE(record.ended);

    nbsim::ReplayEnd end;
    ASSERT_TRUE(nbsim::replayOnRules(record, end)) << end.disagreement;
    EXPECT_EQ(KoSavedGame::joinNumbers(end.cells), screentest::boardText(grid));
    EXPECT_EQ(end.deck, grid->getTileQueue());
    EXPECT_EQ(end.next, grid->getNextTile()->getValue());
}

TEST_F(GameRecord, TheEndOfTheGameIsRecordedAndANewGameStartsANewRecord) {
    storeGame("1,2,6,12,12,3,6,12,3,6,12,6,6,12,3,12", "1,2,3", 3);
    launch();
    ASSERT_NE(game(), nullptr);
    swipe(KoGrid::Left);
    ASSERT_TRUE(game()->getGrid()->isFinishGame());
    advance(0.6f);
    KoGameRecord record = readRecord();
    ASSERT_EQ(record.moves.size(), 1u);
    EXPECT_TRUE(record.ended);
    EXPECT_EQ(record.score, game()->getGrid()->getFinalScore());
    nbsim::ReplayEnd end;
    ASSERT_TRUE(nbsim::replayOnRules(record, end)) << end.disagreement;
    EXPECT_TRUE(end.finished);
    EXPECT_EQ(end.score, record.score);

    // Counted, then played again: the record starts over.
    tap({160, 120});
    tap({160, 120});
    advance(3);
    tapNode(game()->getReplayButton());
    advance(0.6f);
    record = readRecord();
    EXPECT_TRUE(record.moves.empty());
    EXPECT_FALSE(record.ended);
    EXPECT_EQ(KoSavedGame::joinNumbers(record.start), screentest::boardText(game()->getGrid()));
}
