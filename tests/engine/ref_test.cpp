/*
 * Exercises reference counting through objects that count their live instances, so a leak or an
 * early delete shows up as a wrong number. Objects start with one reference owned by the current
 * pool; retain() and RefPtr add more, and draining the pool takes its own away.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

namespace stage {
namespace {

struct Probe : Ref {
    static inline int alive = 0;
    Probe() { ++alive; }
    ~Probe() override {
        --alive;
        // Destructors may hand objects to the pool while it drains.
        if (spawnOnDeath) (new Probe())->autorelease();
    }
    // Receives the arguments given to createAutoreleased, which is how a test asks for the
    // spawning behaviour.
    bool init(bool spawn = false) {
        spawnOnDeath = spawn;
        return true;
    }
    bool spawnOnDeath = false;
};

struct FailingInit : Ref {
    static inline int alive = 0;
    FailingInit() { ++alive; }
    ~FailingInit() override { --alive; }
    bool init() { return false; }
};

class RefTest : public ::testing::Test {
protected:
    // The counter is static and would otherwise carry over from one test to the next.
    void SetUp() override { Probe::alive = 0; }
};

TEST_F(RefTest, PoolDrainReleasesOneReferenceEach) {
    AutoreleasePool pool;
    Probe* kept = createAutoreleased<Probe>();
    Probe* dropped = createAutoreleased<Probe>();
    kept->retain();
    EXPECT_TRUE(pool.contains(dropped));
    pool.clear();
    // The drain takes kept from two references to one and dropped from one to zero.
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(RefTest, PoolsNestAndDrainWhatTheirDestructorsAutorelease) {
    AutoreleasePool outer;
    createAutoreleased<Probe>();
    {
        AutoreleasePool inner;
        EXPECT_EQ(&AutoreleasePool::current(), &inner);
        createAutoreleased<Probe>(true);  // leaves another Probe behind when it dies
    }
    // The Probe spawned during the inner drain must be gone too, leaving only the one in outer.
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(&AutoreleasePool::current(), &outer);
    outer.clear();
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(RefTest, FailedInitLeavesNothing) {
    AutoreleasePool pool;
    EXPECT_EQ(createAutoreleased<FailingInit>(), nullptr);
    EXPECT_EQ(FailingInit::alive, 0);
    EXPECT_EQ(pool.size(), 0u);
}

TEST_F(RefTest, RefPtrHoldsExactlyOneReference) {
    AutoreleasePool pool;
    Probe* p = createAutoreleased<Probe>();
    {
        RefPtr<Probe> a(p);
        RefPtr<Probe> b = a;             // copy: +1
        RefPtr<Probe> c = std::move(b);  // move: no change
        // One reference belongs to the pool, one to a and one to c; b was emptied by the move.
        EXPECT_EQ(p->getReferenceCount(), 3u);
        EXPECT_FALSE(b);
        a = c;  // self-same object: no change
        EXPECT_EQ(p->getReferenceCount(), 3u);
        c.reset();
        EXPECT_EQ(p->getReferenceCount(), 2u);
    }
    EXPECT_EQ(p->getReferenceCount(), 1u);
    pool.clear();
    EXPECT_EQ(Probe::alive, 0);
}

}  // namespace
}  // namespace stage
