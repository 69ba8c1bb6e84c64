#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace stage {
namespace {

// Runs `body` on a thread of its own; a body that deadlocks fails the run
// instead of hanging it.
void withinSeconds(int seconds, std::function<void()> body) {
    auto done = std::async(std::launch::async, std::move(body));
    if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::timeout) {
        ADD_FAILURE() << "deadlocked";
        std::_Exit(1);
    }
    done.get();
}

// Restores the default log set-up after each test.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { setLogToStderr(false); }
    void TearDown() override {
        setLogSink({});
        setLogToStderr(true);
        setLogLevel(LogLevel::Info);
    }
};

TEST_F(LogTest, SinkThatLogsOrReplacesItself) {
    std::vector<std::string> seen;
    withinSeconds(10, [&] {
        setLogSink([&](const std::string& line) {
            seen.push_back(line);
            log("the sink reports on %s", line.c_str());  // stderr only
        });
        log("first");
        setLogSink([&](const std::string& line) {
            seen.push_back(line);
            setLogSink({});  // a one-shot sink
        });
        log("second");
        log("third");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

// Several threads log while another flips the stderr flag and replaces the
// sink: every line reaches a sink whole and once (and the sanitizers see no race).
TEST_F(LogTest, ThreadsLogWholeLines) {
    constexpr int kThreads = 4, kLines = 200;
    std::vector<std::string> first, second;
    setLogSink([&](const std::string& l) { first.push_back(l); });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) logTagged("T", "thread %d line %d", t, i);
        });
    }
    for (int i = 0; i < 100; ++i) setLogToStderr(false);
    LogSink old = setLogSink([&](const std::string& l) { second.push_back(l); });
    EXPECT_TRUE(static_cast<bool>(old));
    for (auto& th : threads) th.join();
    setLogSink({});

    EXPECT_EQ(first.size() + second.size(), size_t{kThreads * kLines});
    for (const auto* lines : {&first, &second}) {
        for (const auto& l : *lines) EXPECT_EQ(l.rfind("T: thread ", 0), 0u) << l;
    }
}

// What reaches stderr, from each threshold: the lines at it and above. The
// sink gets every line whatever the threshold (tests read the game's trace).
TEST_F(LogTest, StderrShowsLinesFromTheThresholdUpAndTheSinkAll) {
    const std::pair<LogLevel, std::string> cases[] = {
        {LogLevel::Debug, "d\ni\nw\nT: e\n"},
        {LogLevel::Info, "i\nw\nT: e\n"},
        {LogLevel::Warning, "w\nT: e\n"},
        {LogLevel::Error, "T: e\n"},
    };
    for (const auto& [threshold, shown] : cases) {
        std::vector<std::string> seen;
        setLogSink([&](const std::string& l) { seen.push_back(l); });
        setLogToStderr(true);
        setLogLevel(threshold);
        std::fflush(stderr);
        std::FILE* capture = std::tmpfile();
        ASSERT_NE(capture, nullptr);
        const int saved = ::dup(2);
        ::dup2(::fileno(capture), 2);
        logAt(LogLevel::Debug, "d");
        log("i");
        logAt(LogLevel::Warning, "w");
        logTaggedAt(LogLevel::Error, "T", "e");
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        std::rewind(capture);
        std::string text;
        for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
        std::fclose(capture);
        EXPECT_EQ(text, shown) << static_cast<int>(threshold);
        EXPECT_EQ(seen, (std::vector<std::string>{"d", "i", "w", "T: e"}));
    }
}

}  // namespace
}  // namespace stage
