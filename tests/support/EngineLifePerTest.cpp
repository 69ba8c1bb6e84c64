// Every test is a run of its own: an owner that ended the engine in an earlier
// test leaves it closed, and the next test may make objects on demand again.
#include <gtest/gtest.h>

#include "engine/base/Singleton.h"

namespace {

// A suite's own set-up (a GL context for all its tests) is a start too.
class OpenEngineAtEachTest : public ::testing::EmptyTestEventListener {
    void OnTestSuiteStart(const ::testing::TestSuite&) override { stage::openInstances(); }
    void OnTestStart(const ::testing::TestInfo&) override { stage::openInstances(); }
};

const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new OpenEngineAtEachTest);
    return true;
}();

}  // namespace
