#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

// A fresh directory under the system temp folder, removed with its contents.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "salon-test-XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? tmpl + "/" : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Ends in '/'.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Collects the engine's log lines while alive.
class LogCapture {
public:
    LogCapture() {
        previous_ = stage::setLogSink([this](const std::string& l) { lines.push_back(l); });
        stage::setLogToStderr(false);
    }
    ~LogCapture() {
        stage::setLogSink(previous_);
        stage::setLogToStderr(true);
    }
    std::vector<std::string> lines;

private:
    stage::LogSink previous_;
};

}  // namespace testsupport
