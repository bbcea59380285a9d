// Headless players of the rules board. Depends on: KoRulesBoard, KoPlayPolicy, KoTileValue.
#include "game/rules/KoRulesPlayer.h"

#include "game/rules/KoTileValue.h"

#include <algorithm>
#include <vector>

namespace {

// Lies far below what the line ratings can add up to, so stuck outcomes dominate an average: a
// one-in-four chance of a stuck board already costs 2.5 million.
constexpr double kStuck = -1.0e7;

// A cell as 5 bits: 0 empty, 1 and 2 themselves, 3 * 2^k as k + 3.
int codeOf(int value) { return value <= 2 ? value : std::min(31, KoRulesBoard::levelOf(value) + 2); }
// Reverses codeOf for codes that were not capped at 31: 12 has level 3 and code 5, and code 5
// gives level 3 and 12 again.
int valueOfCode(int code) { return code <= 2 ? code : KoTileValue::valueForLevel(code - 2); }

// The rating of one line (a row or a column, in either order: it is symmetric), for every
// line of four codes. Empty cells and neighbours that combine keep a board alive; large
// tiles in order along the line keep it mergeable.
struct LineRatings {
    // Indexed by four 5-bit codes packed into 20 bits, the first cell in the lowest bits. rate
    // must pack its keys the same way.
    std::vector<float> of;
    LineRatings() : of(1u << 20) {
        for (unsigned key = 0; key < of.size(); ++key) {
            int v[4], rank[4];
            for (int i = 0; i < 4; ++i) {
                v[i] = valueOfCode(static_cast<int>((key >> (5 * i)) & 31u));
                // Empty cells, 1s and 2s all have rank 0, so a gap between two large tiles counts
                // as a fall and a rise.
                rank[i] = KoRulesBoard::levelOf(v[i]);
            }
            double empty = 0, merges = 0, up = 0, down = 0, small = 0;
            for (int i = 0; i < 4; ++i) {
                if (v[i] == 0) empty += 1;
                if (i + 1 < 4 && v[i] && v[i + 1] && KoRulesBoard::combines(v[i], v[i + 1])) merges += 1;
                if (i + 1 < 4) {
                    // Squared ranks make a step between large tiles weigh more than one between
                    // small tiles. Ranks 1, 2, 3, 4 give up 15 and down 0; ranks 4, 1, 3, 2 give
                    // down 20 and up 8.
                    const double a = rank[i] * rank[i], b = rank[i + 1] * rank[i + 1];
                    if (a > b) down += a - b;
                    else up += b - a;
                }
                // Two 1s or two 2s side by side wait for a partner that cannot reach them.
                if (i + 1 < 4 && v[i] && v[i] == v[i + 1] && v[i] <= 2) small += 1;
            }
            of[key] = static_cast<float>(10.0 * empty + 6.0 * merges - 1.0 * std::min(up, down) - 2.0 * small);
        }
    }
};

const LineRatings& lineRatings() {
    // Built on the first call and only read afterwards; the language makes other threads wait
    // while one builds it.
    static const LineRatings table;
    return table;
}

} // namespace

// The lower clamp matters: the search ends where depth equals 1, so a start at 0 would count past
// that test.
KoRulesPlayer::KoRulesPlayer(KoPlayPolicy policy, uint64_t seed, int depth)
    : _policy(policy), _random(KoPlayPolicies::playerSeed(seed)), _depth(std::clamp(depth, 1, kMaxDepth)) {}

// Adds the table ratings of the four rows and four columns. Each cell lies in two lines, so an
// empty one earns 20, not 10.
double KoRulesPlayer::rate(const int* cells) {
    if (KoRulesBoard::isStuck(cells)) return kStuck;
    const LineRatings& t = lineRatings();
    int code[16];
    for (int i = 0; i < 16; ++i)
        code[i] = codeOf(cells[i]);
    double sum = 0;
    for (int k = 0; k < 4; ++k) {
        const unsigned row = static_cast<unsigned>(code[k * 4] | code[k * 4 + 1] << 5 | code[k * 4 + 2] << 10 |
                                                   code[k * 4 + 3] << 15);
        const unsigned column =
            static_cast<unsigned>(code[k] | code[4 + k] << 5 | code[8 + k] << 10 | code[12 + k] << 15);
        sum += t.of[row] + t.of[column];
    }
    return sum;
}

// The expected value of one move: averages over the entry cells and, when more depth remains, over
// the next draw, handing each resulting board to bestValue with depth - 1. bestValue calls it only
// for directions that move something.
double KoRulesPlayer::moveValue(const int* cells, int next, const DeckCounts& deck, int direction,
                                int depth) const {
    SKoRulesSlide slid;
    KoRulesBoard::slide(cells, direction, slid);
    int cellForDraw[4];
    KoRulesBoard::entryCells(slid.cells, direction, cellForDraw);
    // Taken from the board before the slide plus the entering tile, so a tile merged by this very
    // move does not raise the bonus odds. The committed move likewise draws before its merge pass.
    int maxLevel = KoRulesBoard::levelOf(next);
    for (int i = 0; i < 16; ++i)
        maxLevel = std::max(maxLevel, KoRulesBoard::levelOf(cells[i]));
    double sum = 0;
    for (int r = 0; r < 4; ++r) {
        // Remainders that lead to the same cell are one outcome, weighed by their number.
        bool seen = false;
        for (int q = 0; q < r; ++q)
            seen = seen || cellForDraw[q] == cellForDraw[r];
        if (seen) continue;
        // With entry cells 3, 7, 3, 7, r = 0 and r = 1 each get weight 2 and the later two are
        // skipped. The weights add up to 4, hence the division at the end.
        int weight = 0;
        for (int q = r; q < 4; ++q)
            weight += cellForDraw[q] == cellForDraw[r];
        int board[16];
        std::copy(slid.cells, slid.cells + 16, board);
        const int entry = cellForDraw[r];
        double value = 0;
        if (entry < 0) {
            // No tile enters: the same next tile waits, nothing is drawn.
            value = depth == 1 || KoRulesBoard::isStuck(board) ? rate(board)
                                                               : bestValue(board, next, deck, depth - 1, nullptr);
        } else {
            board[entry] = next;
            if (depth == 1 || KoRulesBoard::isStuck(board)) {
                value = rate(board);
            } else {
                // The next tile is drawn from the deck as it stands, or from a refill.
                DeckCounts from = deck;
                double bonusChance = 0;
                if (from.total == 0) {
                    from.of[1] = from.of[2] = from.of[3] = 4;
                    from.of[4] = 0;
                    from.total = 12;
                    // Level 4 is the value 24, so a refill can hold a bonus only once a 24 is on
                    // the board or entering.
                    bonusChance = maxLevel > 3 ? 0.5 : 0;
                }
                // Sums over the entry kinds, each weighed by its share of the deck, and scales by
                // `chance` so that the results for two possible decks can simply be added. Needs a
                // deck with total above 0.
                auto drawn = [&](const DeckCounts& d, double chance) {
                    double v = 0;
                    for (int e = 1; e <= 4; ++e) {
                        if (d.of[e] == 0) continue;
                        DeckCounts after = d;
                        --after.of[e];
                        --after.total;
                        const double p = chance * d.of[e] / d.total;
                        if (e <= 3) {
                            v += p * bestValue(board, e, after, depth - 1, nullptr);
                        } else if (maxLevel / 2 == 0) {
                            v += p * bestValue(board, 3, after, depth - 1, nullptr);
                        } else {
                            // The bonus tile is equally likely to be any level from 2 up to
                            // maxLevel / 2 + 1: a highest level of 7 gives 6, 12 or 24.
                            const int levels = maxLevel / 2;
                            for (int l = 0; l < levels; ++l)
                                v += p / levels *
                                     bestValue(board, KoTileValue::valueForLevel(2 + l), after, depth - 1, nullptr);
                        }
                    }
                    return v;
                };
                value = drawn(from, 1 - bonusChance);
                if (bonusChance > 0) {
                    // Thirteen entries at chance 0.5 give each of the values 1 to 3 a share of 0.5
                    // * 4 / 13, and the bonus 0.5 / 13.
                    DeckCounts withBonus = from;
                    withBonus.of[4] = 1;
                    withBonus.total = 13;
                    value += drawn(withBonus, bonusChance);
                }
            }
        }
        sum += weight * value;
    }
    return sum / 4;
}

// Alternates with moveValue, which lowers the depth. When nothing moves it returns kStuck and
// reports direction -1.
double KoRulesPlayer::bestValue(const int* cells, int next, const DeckCounts& deck, int depth,
                                int* direction) const {
    double best = kStuck;
    int bestDirection = -1;
    for (int d = 0; d < 4; ++d) {
        if (!KoRulesBoard::moves(cells, d)) continue;
        const double value = moveValue(cells, next, deck, d, depth);
        // The first possible direction is taken whatever its value, so a move is still reported
        // when each one leads to a stuck board. Ties keep the lower direction.
        if (bestDirection < 0 || value > best) {
            best = value;
            bestDirection = d;
        }
    }
    if (direction) *direction = bestDirection;
    return best;
}

int KoRulesPlayer::chooseDirection(const KoRulesBoard& board) {
    const int* cells = board.getCells();
    switch (_policy) {
    case KoPlayPolicy::Random: {
        int order[4];
        // Uses the player's own generator, so choosing a direction takes no draw from the board's
        // source.
        KoPlayPolicies::shuffleDirections(_random, order);
        for (int d : order)
            if (KoRulesBoard::moves(cells, d)) return d;
        return -1;
    }
    case KoPlayPolicy::Greedy: {
        // Starting at -1 lets a slide that merges nothing, worth 0 points, still be chosen. Ties
        // keep the lower direction.
        int best = -1, bestPoints = -1;
        SKoRulesSlide slid;
        for (int d = 0; d < 4; ++d) {
            KoRulesBoard::slide(cells, d, slid);
            if (slid.moved && slid.points > bestPoints) {
                bestPoints = slid.points;
                best = d;
            }
        }
        return best;
    }
    case KoPlayPolicy::Expectimax: {
        DeckCounts deck;
        for (int i = 0; i < board.getDeckCount(); ++i) {
            // Only the number of each entry is kept; the order in which the deck will be drawn
            // does not reach the search.
            ++deck.of[board.getDeckEntries()[i]];
            ++deck.total;
        }
        int direction = -1;
        bestValue(cells, board.getNextTile(), deck, _depth, &direction);
        return direction;
    }
    }
    return -1;
}

long KoRulesPlayer::playGame(KoRulesBoard& board, long maxMoves, const std::function<void(int)>& afterMove) {
    long moves = 0;
    while (!board.isFinished() && moves < maxMoves) {
        const int direction = chooseDirection(board);
        // A refused move ends the game loop, since asking again on an unchanged board might never
        // finish.
        if (direction < 0 || !board.move(direction)) break;
        ++moves;
        if (afterMove) afterMove(direction);
    }
    return moves;
}
