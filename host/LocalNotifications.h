#pragma once

#include <string>
#include <vector>

namespace salon_host {

// The local notifications the game asks for, kept in a file in the writable
// folder as a phone keeps them across starts; the host lists them at start.
class LocalNotifications {
public:
    struct Entry {
        std::string text;
        double due = 0;  // seconds since the epoch
        std::string flag;
        std::string extra;
    };

    explicit LocalNotifications(std::string file) : file_(std::move(file)) {}

    // From the game's "text|seconds|flag|extra"; false for a malformed one.
    bool add(const std::string& arg, double now);
    void clear();
    // What the file holds; an unreadable file reads as none, with one log line.
    std::vector<Entry> entries() const;
    // One line per entry: "due in 3600 s (2026-12-24 10:00:00): text".
    std::vector<std::string> describe(double now) const;

private:
    void write(const std::vector<Entry>& all) const;
    std::string file_;
};

}  // namespace salon_host
