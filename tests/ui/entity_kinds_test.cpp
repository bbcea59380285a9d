// An entity tells units, entities and renders among its children by their type: more kinds
// than it remembers at once, in every order, must each be told right every time.
#include "tests/ui/UiProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Eleven kinds of child: plain nodes, plain units (a base at a varying offset), entities
// and renders.
template <int N> struct Plain : eng::Node {
    char pad[N * 8 + 1] = {};
};
template <int N> struct PaddedUnit : eng::Node {
    char pad[N * 8 + 1] = {};
};
template <int N> struct Unit : PaddedUnit<N>, LuInterfaceUnit {};
template <int N> struct Entity : LuEntity {
    char pad[N * 8 + 1] = {};
};

template <class T> T* make() {
    auto* node = new T();
    node->init();
    node->autorelease();
    return node;
}

struct Kind {
    eng::Node* (*create)();
    bool unit;
};

TEST(EntityKinds, EveryKindOfChildIsToldRightWhateverCameBefore) {
    uitest::StageFixture stage;
    const std::vector<Kind> kinds = {
        {[]() -> eng::Node* { return make<Plain<0>>(); }, false},
        {[]() -> eng::Node* { return make<Unit<0>>(); }, true},
        {[]() -> eng::Node* { return make<Entity<0>>(); }, true},
        {[]() -> eng::Node* { return make<Plain<1>>(); }, false},
        {[]() -> eng::Node* { return make<Unit<3>>(); }, true},
        {[]() -> eng::Node* { return make<Entity<2>>(); }, true},
        {[]() -> eng::Node* { return make<Plain<2>>(); }, false},
        {[]() -> eng::Node* { return make<Unit<5>>(); }, true},
        {[]() -> eng::Node* { return make<Plain<3>>(); }, false},
        {[]() -> eng::Node* { return uitest::ProbeRender::create(4, 4); }, true},
        {[]() -> eng::Node* { return uitest::ProbeUnit::create(); }, true},
    };
    LuEntity* parent = LuEntity::create();
    uint32_t seed = 12345;
    for (int round = 0; round < 200; ++round) {
        seed = seed * 1664525u + 1013904223u;
        const Kind& kind = kinds[(seed >> 8) % kinds.size()];
        eng::Node* child = kind.create();
        const size_t before = parent->getUnits().size();
        parent->addChild(child);
        ASSERT_EQ(parent->getUnits().size(), before + (kind.unit ? 1 : 0)) << "round " << round;
        if (kind.unit) {
            // The registered pointer is the child's own unit base, not a shifted address.
            auto* unit = dynamic_cast<LuInterfaceUnit*>(child);
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(parent->getUnits().back(), unit) << "round " << round;
        }
        if ((seed & 3) == 0) {
            parent->removeChild(child, true);
            if (kind.unit) {
                const auto& units = parent->getUnits();
                EXPECT_EQ(std::find(units.begin(), units.end(), dynamic_cast<LuInterfaceUnit*>(child)), units.end());
            }
            EXPECT_EQ(parent->getUnits().size(), before);
        }
    }
    // A pause reaches every unit child once: the entities count it, the others are forced.
    parent->pause();
    for (eng::Node* child : parent->getChildren()) {
        if (auto* entity = dynamic_cast<LuEntity*>(child)) {
            EXPECT_EQ(entity->getPauseCount(), 1);
        }
    }
    parent->resume();
}

} // namespace
