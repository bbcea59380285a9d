// Fixtures of the puzzle-rule tests: board texts and random sources that a test controls.
#pragma once

#include "game/rules/KoGameRecord.h"
#include "game/rules/KoRandomSource.h"
#include "game/rules/KoRulesBoard.h"
#include "game/rules/KoSavedGame.h"
#include "game/rules/KoSeededRandomSource.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace nbtest {

// "0,3,0,0,..." to numbers; a malformed fixture fails the test that uses it.
inline std::vector<int> board(const std::string& text) {
    std::vector<int> numbers;
    EXPECT_TRUE(KoSavedGame::splitNumbers(text, numbers)) << "bad fixture " << text;
    return numbers;
}

inline std::string text(const std::vector<int>& numbers) {
    return KoSavedGame::joinNumbers(numbers);
}

// Returns the scripted numbers in order, then `fallback` for ever; counts the draws.
class ScriptedRandom : public KoRandomSource {
public:
    explicit ScriptedRandom(std::vector<uint32_t> script = {}, uint32_t fallback = 0)
        : _script(script.begin(), script.end()), _fallback(fallback) {}
    uint32_t next() override {
        ++draws;
        if (_script.empty()) return _fallback;
        uint32_t v = _script.front();
        _script.pop_front();
        return v;
    }
    void push(uint32_t v) { _script.push_back(v); }
    int draws = 0;

private:
    std::deque<uint32_t> _script;
    uint32_t _fallback;
};

// Passes a seeded source's numbers on and keeps them, as a game record keeps a move's draws.
class KeptDraws : public KoRandomSource {
public:
    explicit KeptDraws(uint64_t seed) : _source(seed) {}
    uint32_t next() override {
        const uint32_t v = _source.next();
        kept.push_back(v);
        return v;
    }
    std::vector<uint32_t> kept;

private:
    KoSeededRandomSource _source;
};

// Plays `direction` on a rules board drawing from `draws` and returns the move as the game
// records it, at `milliseconds`.
inline SKoRecordedMove playRecorded(KoRulesBoard& board, KeptDraws& draws, int direction, int64_t milliseconds) {
    draws.kept.clear();
    SKoRecordedMove m;
    EXPECT_TRUE(board.move(direction)) << "direction " << direction;
    m.milliseconds = milliseconds;
    m.direction = direction;
    m.entry = board.getLastEntryCell();
    m.tile = m.entry < 0 ? 0 : board.getNextTile();
    m.draws = draws.kept;
    return m;
}

// Installs a source for the scope of a test and puts the previous one back.
class UseRandom {
public:
    explicit UseRandom(KoRandomSource* source) : _previous(KoRandomSource::setCurrent(source)) {}
    ~UseRandom() { KoRandomSource::setCurrent(_previous); }
    UseRandom(const UseRandom&) = delete;
    UseRandom& operator=(const UseRandom&) = delete;

private:
    KoRandomSource* _previous;
};

} // namespace nbtest
