/*
 * Exercises adding, posting to and removing observers on the shared notification center. Observers
 * are keyed by target address and name, so the fixture uses the addresses of three ints as
 * targets. TearDown removes what is left on them; otherwise lambdas that capture a finished test
 * would remain registered and a later post could call them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scalar.h"
#include "engine/core/NotificationCenter.h"

using stage::Integer;
using stage::NotificationCenter;
using stage::Ref;

namespace {

class NotificationTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const void* t : {&a, &b, &c}) nc->removeAllObservers(t);
    }
    NotificationCenter* nc = NotificationCenter::getInstance();
    stage::AutoreleasePool pool;
    int a = 0, b = 0, c = 0;  // targets
    std::vector<std::string> heard;
};

TEST_F(NotificationTest, PostReachesObserversOfThatNameWithTheObject) {
    nc->addObserver(&a, "ADMOB_NOTIFICATION", [&](Ref* o) {
        auto* i = dynamic_cast<Integer*>(o);
        heard.push_back("a" + std::to_string(i ? i->getValue() : -1));
    });
    nc->addObserver(&b, "ADMOB_NOTIFICATION", [&](Ref*) { heard.push_back("b"); });
    nc->addObserver(&c, "OTHER", [&](Ref*) { heard.push_back("c"); });
    // The same target and name pair is refused and the first callback stays, so "dup" is never
    // heard.
    EXPECT_FALSE(nc->addObserver(&a, "ADMOB_NOTIFICATION", [&](Ref*) { heard.push_back("dup"); }));

    nc->postNotification("ADMOB_NOTIFICATION", Integer::create(1));
    // Posting without an object passes null, which the first observer records as -1.
    nc->postNotification("ADMOB_NOTIFICATION");
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b", "a-1", "b"}));
}

TEST_F(NotificationTest, RemovalByTargetAndByTargetAndName) {
    nc->addObserver(&a, "X", [&](Ref*) { heard.push_back("aX"); });
    nc->addObserver(&a, "Y", [&](Ref*) { heard.push_back("aY"); });
    nc->addObserver(&b, "X", [&](Ref*) { heard.push_back("bX"); });
    nc->removeObserver(&a, "X");
    nc->postNotification("X");
    nc->postNotification("Y");
    // Returns how many were removed: "X" is already gone, leaving one.
    EXPECT_EQ(nc->removeAllObservers(&a), 1u);
    nc->postNotification("Y");
    EXPECT_EQ(heard, (std::vector<std::string>{"bX", "aY"}));
}

TEST_F(NotificationTest, ObserversChangedFromInsideACallback) {
    // a removes b (not yet called in this post) and itself, and adds c.
    nc->addObserver(&a, "N", [&](Ref*) {
        heard.push_back("a");
        nc->removeAllObservers(&b);
        // The callback goes on using its captures after this removal, so the center has to keep
        // the running lambda alive.
        nc->removeObserver(&a, "N");
        // An observer added during a post is first called by the next one.
        nc->addObserver(&c, "N", [&](Ref*) { heard.push_back("c"); });
    });
    nc->addObserver(&b, "N", [&](Ref*) { heard.push_back("b"); });
    nc->postNotification("N");
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
    nc->postNotification("N");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
}

TEST_F(NotificationTest, PostedObjectOutlivesAnObserverThatDropsIt) {
    Integer* obj = Integer::create(5);
    obj->retain();
    pool.clear();  // only our reference is left
    int seen = 0;
    nc->addObserver(&a, "N", [&](Ref* o) { o->release(); });  // the last owner lets go
    nc->addObserver(&b, "N", [&](Ref* o) { seen = static_cast<Integer*>(o)->getValue(); });
    // The post needs its own reference while it runs, or b would read a freed object.
    nc->postNotification("N", obj);
    EXPECT_EQ(seen, 5);
}

}  // namespace
