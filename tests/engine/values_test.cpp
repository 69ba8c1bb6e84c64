#include <gtest/gtest.h>

#include <utility>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Scalar.h"
#include "engine/base/String.h"

namespace stage {
namespace {

// Containers hold one reference per entry and drop it when the entry goes.
TEST(ValuesTest, ArrayRetainsItsEntries) {
    AutoreleasePool pool;
    String* s = String::create("x");
    RefPtr<Array> array(Array::create());
    array->addObject(s);
    array->addObject(s);
    array->insertObject(Integer::create(3), 0);
    EXPECT_EQ(s->getReferenceCount(), 3u);  // the pool's and two entries
    EXPECT_EQ(array->indexOfObject(s), 1);
    array->replaceObjectAtIndex(1, s);  // replacing with itself keeps it alive
    EXPECT_EQ(s->getReferenceCount(), 3u);
    array->removeObject(s);
    EXPECT_EQ(s->getReferenceCount(), 2u);
    EXPECT_EQ(array->at<Integer>(0)->getValue(), 3);
    EXPECT_EQ(array->at<String>(0), nullptr);
    EXPECT_EQ(array->objectAtIndex(9), nullptr);
    array->removeAllObjects();
    EXPECT_EQ(s->getReferenceCount(), 1u);
}

TEST(ValuesTest, DictionaryReplacesAndReleases) {
    AutoreleasePool pool;
    String* first = String::create("first");
    String* second = String::create("second");
    RefPtr<Dictionary> dict(Dictionary::create());
    dict->setObject(first, "k");
    dict->setObject(first, "k");  // the same object again under its key
    EXPECT_EQ(first->getReferenceCount(), 2u);
    dict->setObject(second, "k");
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(dict->stringForKey("k"), second);
    dict->setObject(Integer::create(7), "n");
    EXPECT_EQ(dict->intForKey("n"), 7);
    EXPECT_EQ(dict->intForKey("missing", -1), -1);
    EXPECT_EQ(dict->valueForKey("n"), "7");
    EXPECT_EQ(dict->stringForKey("n"), nullptr);
    // Reals read as text keep every digit; one outside int's range has no int value.
    dict->setObject(Double::create(1234567.25), "real");
    dict->setObject(Float::create(0.1f), "float");
    dict->setObject(Double::create(1e300), "huge");
    EXPECT_EQ(dict->valueForKey("real"), "1234567.25");
    EXPECT_EQ(dict->valueForKey("float"), "0.1");
    EXPECT_EQ(dict->intForKey("real"), 1234567);
    EXPECT_EQ(dict->intForKey("huge", -1), -1);
    RefPtr<String> keep(second);
    dict.reset();
    pool.clear();  // frees the dictionary, which lets go of its entries
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

// The game's hit tests take a point on a box's edge as a hit.
// A flag stored as text is false only when empty, "0" or "false".
TEST(ValuesTest, StringFlags) {
    AutoreleasePool pool;
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"0", false},   {"false", false}, {"NO", true}, {"no", true}, {"False", true},
        {"1", true}, {"true", true}, {"YES", true},    {" ", true},  {"00", true}, {"false ", true},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(String::create(text)->boolValue(), expected) << '"' << text << '"';
    }
}

TEST(ValuesTest, RectContainsItsEdgesAndTouchingRectsIntersect) {
    const Rect r(10, 20, 30, 40);
    const struct {
        Point p;
        bool inside;
    } cases[] = {{{10, 20}, true},     {{40, 60}, true},     {{10, 60}, true},
                 {{25, 40}, true},     {{9.99f, 30}, false}, {{40.01f, 30}, false},
                 {{20, 19.9f}, false}, {{20, 60.1f}, false}};
    for (const auto& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));  // corner to corner
    EXPECT_FALSE(r.intersectsRect(Rect(40.5f, 60, 5, 5)));
    EXPECT_EQ(r.unionWithRect(Rect(0, 0, 1, 1)), Rect(0, 0, 40, 60));
}

}  // namespace
}  // namespace stage
