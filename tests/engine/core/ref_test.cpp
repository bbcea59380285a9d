// Reference counts and the deferred-release pool.
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

int gDestroyed = 0;

class Counted : public eng::Ref {
public:
    Counted() = default;
    ~Counted() override {
        ++gDestroyed;
        if (onDestroy) onDestroy();
    }
    std::function<void()> onDestroy;
};

class RefTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool()->drain();
        gDestroyed = 0;
    }
    void TearDown() override { pool()->drain(); }
    static eng::AutoreleasePool* pool() { return eng::AutoreleasePool::getInstance(); }
};

TEST_F(RefTest, OneReferenceAtCreationAndDeleteAtZero) {
    auto* r = new Counted();
    EXPECT_EQ(r->getReferenceCount(), 1u);
    r->retain();
    EXPECT_EQ(r->getReferenceCount(), 2u);
    r->release();
    EXPECT_EQ(gDestroyed, 0);
    r->release();
    EXPECT_EQ(gDestroyed, 1);
}

TEST_F(RefTest, AutoreleaseDropsTheReferenceAtDrain) {
    auto* kept = new Counted();
    auto* dropped = new Counted();
    kept->autorelease();
    dropped->autorelease();
    kept->retain(); // someone takes ownership during the frame
    EXPECT_TRUE(pool()->contains(kept));
    EXPECT_EQ(gDestroyed, 0);
    pool()->drain();
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(pool()->getObjectCount(), 0u);
    kept->release();
    EXPECT_EQ(gDestroyed, 2);
}

TEST_F(RefTest, ObjectsParkedDuringDrainWaitForTheNextDrain) {
    auto* survivor = new Counted();
    survivor->retain(); // count 2: one for us, one for the pool below
    auto* dying = new Counted();
    // The dying object's destructor parks the survivor again and creates a new object.
    Counted* born = nullptr;
    dying->onDestroy = [&] {
        survivor->autorelease();
        born = new Counted();
        born->autorelease();
    };
    survivor->autorelease();
    dying->autorelease();
    pool()->drain();
    ASSERT_NE(born, nullptr);
    EXPECT_EQ(gDestroyed, 1);                      // only `dying`
    EXPECT_EQ(survivor->getReferenceCount(), 1u);  // released once, not twice
    EXPECT_EQ(pool()->getObjectCount(), 2u);
    pool()->drain();
    EXPECT_EQ(gDestroyed, 3); // survivor (its last reference was the pool's) and born
}

TEST_F(RefTest, SafeAssignRetainsNewBeforeReleasingOld) {
    auto* a = new Counted();
    eng::Ref* slot = nullptr;
    eng::safeAssign(slot, static_cast<eng::Ref*>(a));
    EXPECT_EQ(a->getReferenceCount(), 2u);
    eng::safeAssign(slot, slot); // self-assignment keeps it alive
    EXPECT_EQ(a->getReferenceCount(), 2u);
    eng::safeAssign(slot, static_cast<eng::Ref*>(nullptr));
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    EXPECT_EQ(gDestroyed, 1);
}

#ifdef NB_DEBUG
TEST(RefDeathTest, ReleasingThePoolsLastReferenceAborts) {
    EXPECT_DEATH(
        {
            auto* r = new Counted();
            r->autorelease();
            r->release(); // the pool still owns this reference
        },
        "deferred release is pending");
}

TEST(RefDeathTest, ReleasePastZeroAborts) {
    EXPECT_DEATH(
        {
            auto* r = new Counted();
            r->onDestroy = [r] { r->release(); }; // count is 0 inside the destructor
            r->release();
        },
        "no reference left");
}
#endif

} // namespace
