// The game's record of the game it plays: written beside the save as the game goes, it
// replays to the board on screen, and holds the end of the game once it is over.
#include "ScreenFixture.h"

#include "game/rules/KoGameRecord.h"
#include "game/rules/KoGameRecorder.h"
#include "game/rules/KoRulesBoard.h"
#include "game/rules/KoSavedGame.h"
#include "game/screens/KoGameReplay.h"
#include "tools/sim/SimReplay.h"
#include "tests/game/rules/rules_test_support.h"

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
    // Recognised after 21 points, lifted 7 points on: the next tile was shown coming in (its
    // cell drawn), and the gesture fails; no move, and its draw belongs to no move.
    const std::string before = screentest::boardText(grid);
    swipe(-28, 0);
    EXPECT_EQ(screentest::boardText(grid), before);
    swipe(KoGrid::Up); // a drag: the entry cell is drawn while the finger moves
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

TEST_F(GameRecord, AReplayShowsTheRecordedGameAtItsOwnPaceAndLeavesThePlayersGameAlone) {
    // A record made on the rules board, one move every half second from the first second.
    KoGameRecord record;
    record.start = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    record.deck = {2, 2};
    record.next = 3;
    nbtest::KeptDraws draws(9);
    KoRulesBoard rules(draws);
    ASSERT_TRUE(rules.setPosition(record.start, record.deck, record.next));
    for (int d : {KoGrid::Right, KoGrid::Up, KoGrid::Left, KoGrid::Down})
        record.moves.push_back(
            nbtest::playRecorded(rules, draws, d, 1000 + 500 * static_cast<int64_t>(record.moves.size())));
    const std::string recordText = record.write();
    std::ofstream(dir + "/" + KoGameRecorder::kFileName) << recordText;
    storeGame("0,6,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "1", 2);
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setIntegerForKey("GameBestScore", 77);
    store->flush();

    KoGameReplay::setPending(std::make_shared<KoGameRecord>(record));
    launch();
    KoGameView* view = game();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(screentest::boardText(view->getGrid()), KoSavedGame::joinNumbers(record.start));
    EXPECT_TRUE(view->isReplaying());
    key(eng::KeyCode::Right); // the player's keys wait while the replay plays
    EXPECT_EQ(screentest::boardText(view->getGrid()), KoSavedGame::joinNumbers(record.start));
    advance(1.1f);
    EXPECT_NE(screentest::boardText(view->getGrid()), KoSavedGame::joinNumbers(record.start)) << "the first move came";
    EXPECT_TRUE(view->isReplaying());
    advance(2);
    EXPECT_FALSE(view->isReplaying());
    const std::vector<int> end(rules.getCells(), rules.getCells() + KoRulesBoard::kCells);
    EXPECT_EQ(screentest::boardText(view->getGrid()), KoSavedGame::joinNumbers(end));
    EXPECT_EQ(view->getGrid()->getNextTile()->getValue(), rules.getNextTile());
    app->onEnterBackground();
    app->onEnterForeground();
    EXPECT_EQ(store->getStringForKey("GameSimpleGrid"), "0,6,0,0,0,0,0,0,0,0,0,0,0,0,0,0") << "the replay saved nothing";
    EXPECT_EQ(store->getIntegerForKey("GameBestScore", 0), 77);
    std::ifstream in(dir + "/" + KoGameRecorder::kFileName);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), recordText) << "the replay recorded nothing over its own record";
}
