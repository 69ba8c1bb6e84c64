#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/FileUtils.h"

// A writable folder of the fuzzer's own, emptied before each input, with the
// input as the one file a store reads.
class StoreFolder {
public:
    StoreFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "salon-fuzz-XXXXXX").string();
        path_ = std::string(mkdtemp(pattern.data())) + "/";
        stage::FileUtils::getInstance()->setWritablePath(path_);
    }
    const std::string& path() const { return path_; }
    void reset(const std::string& file, const unsigned char* data, size_t size) {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            std::filesystem::remove_all(entry.path());
        std::ofstream(path_ + file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    std::string path_;
};
