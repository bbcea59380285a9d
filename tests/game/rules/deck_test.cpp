// The next-tile deck and the random sources it draws from.
#include "game/rules/KoTileDeck.h"

#include "game/rules/KoSeededRandomSource.h"

#include "rules_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using nbtest::ScriptedRandom;
using nbtest::UseRandom;

// Treats the deck as a plain list of values that the caller owns: a draw refills the list when it
// is empty, takes out one entry at a random index, and reports the value, the level and whether a
// refill took place. Scripted random sources fix the exact numbers a draw consumes and their
// order, while seeded ones check totals over many decks. A source becomes current through a guard
// object declared after it, so the source outlives the guard. An entry of 4 in the list is the
// bonus, which gets its size only when it is drawn.
TEST(Deck, CreatePseudorandomListsCountsInOrder) {
    EXPECT_EQ(KoTileDeck::createPseudorandom({4, 4, 4}),
              (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
    EXPECT_EQ(KoTileDeck::createPseudorandom({4, 4, 4, 1}).back(), 4);
    EXPECT_EQ(KoTileDeck::createPseudorandom({4, 4, 4, 1}).size(), 13u);
    EXPECT_TRUE(KoTileDeck::createPseudorandom({}).empty());
}

TEST(Deck, TwelveDrawsGiveFourOfEachThenANewDeck) {
    KoSeededRandomSource random(99);
    UseRandom use(&random);
    for (int maxLevel : {0, 3}) { // no 24 on the board: never a bonus
        std::vector<int> queue;
        for (int round = 0; round < 20; ++round) {
            std::map<int, int> seen;
            for (int i = 0; i < 12; ++i) {
                SKoDeckDraw d = KoTileDeck::draw(queue, maxLevel);
                // The queue is carried over between rounds, so it is empty exactly at the first
                // draw of each round. The twelfth draw empties it again, and the refill waits for
                // the next draw.
                EXPECT_EQ(d.refilled, i == 0);
                EXPECT_EQ(d.level, 0);
                ++seen[d.value];
            }
            EXPECT_EQ(seen, (std::map<int, int>{{1, 4}, {2, 4}, {3, 4}}));
            EXPECT_TRUE(queue.empty());
        }
    }
}

TEST(Deck, DrawTakesTheEntryAtTheDrawnIndex) {
    ScriptedRandom random({5}); // 5 mod 6 = index 5
    UseRandom use(&random);
    std::vector<int> queue{1, 3, 2, 2, 3, 1};
    SKoDeckDraw d = KoTileDeck::draw(queue, 0);
    EXPECT_EQ(d.value, 1);
    EXPECT_FALSE(d.refilled);
    // Removal goes by index, not by value: the equal 1 at the front stays and the one at the end
    // is gone.
    EXPECT_EQ(queue, (std::vector<int>{1, 3, 2, 2, 3}));
    EXPECT_EQ(random.draws, 1);
}

// The bonus entry joins a refill only when the board holds a 24 (level 4) and the extra
// draw's lowest bit is 0.
TEST(Deck, BonusOnlyOnARefillWithA24OnTheBoard) {
    struct Case {
        int maxLevel;
        uint32_t bonusBit;
        size_t deckSize;
    } cases[] = {{3, 0, 12}, {4, 1, 12}, {4, 0, 13}, {9, 2, 13}};
    for (const Case& c : cases) {
        // On a refill with a 24 on the board the first number decides the bonus and the second
        // picks the entry. The last case uses 2 to show that just the lowest bit counts, not
        // whether the number is zero.
        ScriptedRandom random({c.bonusBit, 0});
        UseRandom use(&random);
        std::vector<int> queue;
        KoTileDeck::draw(queue, c.maxLevel);
        // The draw has already taken one entry, so the refilled size is what remains plus one.
        EXPECT_EQ(queue.size() + 1, c.deckSize) << "max level " << c.maxLevel;
    }
    // A non-empty deck is never topped up, whatever the board.
    ScriptedRandom random({0});
    UseRandom use(&random);
    std::vector<int> queue{2, 2};
    KoTileDeck::draw(queue, 10);
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(random.draws, 1);
}

TEST(Deck, BonusEntryIsSizedByTheBoardWhenDrawn) {
    struct Case {
        int maxLevel;
        uint32_t levelDraw;
        int value, level;
    } cases[] = {
        {0, 0, 3, 0}, {1, 7, 3, 0}, // halving gives 0: a plain 3
        {4, 0, 0, 2}, {4, 1, 0, 3}, // 24 on the board: a 6 or a 12
        {5, 3, 0, 3}, {6, 2, 0, 4}, // 96: 6, 12 or 24
        {8, 3, 0, 5},
    };
    for (const Case& c : cases) {
        // The first number picks the only entry in the queue, the second picks the bonus size. The
        // rows fit level = 2 + draw mod (maxLevel / 2): for level 6 and a draw of 2, 2 + 2 mod 3 =
        // 4.
        ScriptedRandom random({0, c.levelDraw});
        UseRandom use(&random);
        std::vector<int> queue{4};
        SKoDeckDraw d = KoTileDeck::draw(queue, c.maxLevel);
        EXPECT_EQ(d.value, c.value) << "max level " << c.maxLevel;
        EXPECT_EQ(d.level, c.level) << "max level " << c.maxLevel;
    }
}

TEST(RandomSource, SameSeedSameNumbersAndArc4RandomIsTheDefault) {
    KoSeededRandomSource a(7), b(7), c(8);
    std::vector<uint32_t> sa, sb, sc;
    for (int i = 0; i < 64; ++i) {
        sa.push_back(a.next());
        sb.push_back(b.next());
        sc.push_back(c.next());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // After 64 numbers the same seed must start the sequence over, not continue it.
    a.reseed(7);
    EXPECT_EQ(a.next(), sa[0]);

    KoRandomSource* product = KoRandomSource::getCurrent();
    {
        UseRandom use(&a);
        EXPECT_EQ(KoRandomSource::getCurrent(), &a);
    }
    EXPECT_EQ(KoRandomSource::getCurrent(), product);
    // Passing null brings the default source back, so the current source is never left empty here.
    KoRandomSource::setCurrent(nullptr);
    EXPECT_EQ(KoRandomSource::getCurrent(), product);
}

TEST(Deck, WithA24OnTheBoardAboutHalfTheDecksHoldABonus) {
    KoSeededRandomSource random(5);
    UseRandom use(&random);
    int bonusDecks = 0;
    for (int deck = 0; deck < 400; ++deck) {
        // A fresh queue for each deck makes the first draw a refill, with its own bonus decision.
        std::vector<int> queue;
        std::vector<SKoDeckDraw> draws{KoTileDeck::draw(queue, 4)};
        bonusDecks += queue.size() == 12; // 13 entries less the one just drawn
        while (!queue.empty()) draws.push_back(KoTileDeck::draw(queue, 4));
        // Drawn at the same board, the bonus is a 6 or a 12.
        for (const SKoDeckDraw& d : draws) {
            EXPECT_TRUE(d.level == 0 || d.level == 2 || d.level == 3) << d.level;
        }
    }
    // With an even chance 200 of the 400 decks are expected. The limits leave 40 on either side,
    // and the fixed seed makes the count repeatable.
    EXPECT_GT(bonusDecks, 160);
    EXPECT_LT(bonusDecks, 240);
}
