// A random source that gives back the numbers a recorded move drew, so a replay draws what
// the game drew. Asked for more than it holds it gives 0 and notes the overdraw.
// Depends on: KoRandomSource.
#pragma once

#include "game/rules/KoRandomSource.h"

#include <vector>

class KoRecordedDraws : public KoRandomSource {
public:
    // The draws of the next move, in order.
    void load(const std::vector<uint32_t>& draws) {
        _draws = draws;
        _used = 0;
        _overdrawn = false;
    }
    uint32_t next() override {
        if (_used >= _draws.size()) {
            _overdrawn = true;
            return 0;
        }
        return _draws[_used++];
    }
    // Every loaded number was drawn, and no more.
    bool usedExactly() const { return !_overdrawn && _used == _draws.size(); }

private:
    std::vector<uint32_t> _draws;
    size_t _used = 0;
    bool _overdrawn = false;
};
