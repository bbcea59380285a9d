// The plain reference for the rules' speed: the board's rules written the plain way on a
// 4 x 4 array of ints, with the random and greedy players, drawing from the same random
// sources in the same order as the real board. A seed plays the same game here as on the
// real board and the rules board, so benchmarks compare like with like. Header only; for any
// benchmark. Depends on: game/rules KoRandomSource, KoSeededRandomSource (the same
// generator), KoTileValue (the merge rule and the points).
#pragma once

#include "game/rules/KoRandomSource.h"
#include "game/rules/KoSeededRandomSource.h"
#include "game/rules/KoTileValue.h"

#include <cstdint>
#include <vector>

namespace nbbench {

class PlainRules {
public:
    enum Policy { Random, Greedy };

    PlainRules(uint64_t seed, Policy policy) : random(seed), player(seed ^ 0x9e3779b97f4a7c15ULL), policy(policy) {
        start();
    }

    // One game: 4 to 6 opening tiles, each drawn from the deck and then placed.
    void start() {
        for (auto& column : cell)
            for (int& v : column)
                v = 0;
        deck.clear();
        finished = false;
        const int n = 4 + static_cast<int>(random.next() % 3u);
        for (int i = 0; i < n; ++i) {
            const int value = drawTile();
            int x = 0, y = 0;
            do {
                x = static_cast<int>(random.next() % 4u);
                y = static_cast<int>(random.next() % 4u);
            } while (cell[x][y] != 0);
            cell[x][y] = value;
        }
        next = drawTile();
    }

    // Chooses and plays one move; false when the game is over.
    bool playOne() {
        if (finished) return false;
        const int d = choose();
        if (d < 0) return false;
        commit(d);
        return true;
    }

    int score() const {
        int sum = 0;
        for (const auto& column : cell)
            for (int v : column)
                sum += KoTileValue::scoreForLevel(level(v));
        return sum;
    }

    int cell[4][4]; // [x][y]
    std::vector<int> deck;
    int next = 0;
    bool finished = false;

private:
    static int level(int v) {
        int l = 0;
        if (v > 2)
            for (int t = 3, k = 1; ; t *= 2, ++k)
                if (t >= v) {
                    l = k;
                    break;
                }
        return l;
    }

    int maxLevel() const {
        int best = 0;
        for (const auto& column : cell)
            for (int v : column)
                if (level(v) > best) best = level(v);
        return best;
    }

    int drawTile() { return drawTile(maxLevel()); }
    int drawTile(int top) {
        if (deck.empty()) {
            for (int v = 1; v <= 3; ++v)
                for (int i = 0; i < 4; ++i)
                    deck.push_back(v);
            if (top > 3 && (random.next() & 1u) == 0) deck.push_back(4);
        }
        const uint32_t index = random.next() % static_cast<uint32_t>(deck.size());
        const int entry = deck[index];
        deck.erase(deck.begin() + index);
        if (entry <= 3) return entry;
        if (top / 2 == 0) return 3;
        const int l = 2 + static_cast<int>(random.next() % static_cast<uint32_t>(top / 2));
        int v = 3;
        for (int i = 1; i < l; ++i)
            v *= 2;
        return v;
    }

    // The slide: tiles nearest the edge first, each as far as it goes; a cell one tile
    // targets takes a second one that combines with it, and then is full.
    struct Slide {
        int after[4][4];
        bool moved;
        int points;
    };
    static void slide(const int (&from)[4][4], int d, Slide& s) {
        static const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
        int count[4][4] = {};
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) {
                s.after[x][y] = from[x][y];
                count[x][y] = from[x][y] != 0;
            }
        s.moved = false;
        s.points = 0;
        bool any = false;
        for (int k = 0; k < 4; ++k) {
            for (int j = 0; j < 4; ++j) {
                // k-th line from the edge the tiles move toward, j-th cell along it.
                int x = 0, y = 0;
                if (d == 0) { x = 3 - k; y = j; }
                if (d == 1) { x = j; y = 3 - k; }
                if (d == 2) { x = k; y = j; }
                if (d == 3) { x = j; y = k; }
                const int v = from[x][y];
                if (v == 0) continue;
                any = true;
                s.after[x][y] = 0;
                count[x][y] = 0;
                while (true) {
                    const int nx = x + dx[d], ny = y + dy[d];
                    if (nx < 0 || nx > 3 || ny < 0 || ny > 3) break;
                    if (count[nx][ny] == 0) {
                        x = nx;
                        y = ny;
                        s.moved = true;
                        continue;
                    }
                    if (count[nx][ny] == 1 && KoTileValue::isMarge(v, s.after[nx][ny])) {
                        x = nx;
                        y = ny;
                        s.moved = true;
                        s.points += KoTileValue::scoreForLevel(level(v) + 1);
                    }
                    break;
                }
                s.after[x][y] += v;
                ++count[x][y];
            }
        }
        if (!any) s.moved = true;
    }

    int choose() {
        Slide s;
        if (policy == Random) {
            int order[4] = {0, 1, 2, 3};
            for (int i = 3; i > 0; --i) {
                const int j = static_cast<int>(player.next() % static_cast<uint32_t>(i + 1));
                const int t = order[i];
                order[i] = order[j];
                order[j] = t;
            }
            for (int d : order) {
                slide(cell, d, s);
                if (s.moved) return d;
            }
            return -1;
        }
        int best = -1, bestPoints = -1;
        for (int d = 0; d < 4; ++d) {
            slide(cell, d, s);
            if (s.moved && s.points > bestPoints) {
                best = d;
                bestPoints = s.points;
            }
        }
        return best;
    }

    void commit(int d) {
        Slide s;
        slide(cell, d, s);
        const int top = maxLevel();
        // The new tile enters on the edge opposite the move, at the drawn free cell.
        const int r = static_cast<int>(random.next() % 4u);
        int ex = -1, ey = -1;
        for (int k = 0; k < 4 && ex < 0; ++k) {
            const int j = (r + k) % 4;
            const int x = d == 0 ? 0 : d == 2 ? 3 : j;
            const int y = d == 1 ? 0 : d == 3 ? 3 : j;
            if (s.after[x][y] == 0) {
                ex = x;
                ey = y;
            }
        }
        if (ex >= 0) {
            s.after[ex][ey] = next;
            next = drawTile(top > level(next) ? top : level(next));
        }
        bool full = true, stuck = true;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) {
                cell[x][y] = s.after[x][y];
                if (cell[x][y] == 0) full = false;
            }
        for (int x = 0; x < 4 && full && stuck; ++x)
            for (int y = 0; y < 4; ++y) {
                if (x < 3 && KoTileValue::isMarge(cell[x][y], cell[x + 1][y])) stuck = false;
                if (y < 3 && KoTileValue::isMarge(cell[x][y], cell[x][y + 1])) stuck = false;
            }
        finished = full && stuck;
    }

    KoSeededRandomSource random;
    KoSeededRandomSource player;
    Policy policy;
};

// Plain games one after another from seed 1 on: each call plays a move and returns the
// moves it committed (a finished game's last one counts), starting the next game as needed.
struct PlainGames {
    explicit PlainGames(PlainRules::Policy policy) : policy(policy), game(1, policy) {}
    long operator()() {
        if (game.playOne() && !game.finished) return 1;
        const long counted = game.finished ? 1 : 0;
        game = PlainRules(++seed, policy);
        return counted;
    }
    PlainRules::Policy policy;
    uint64_t seed = 1;
    PlainRules game;
};

} // namespace nbbench
