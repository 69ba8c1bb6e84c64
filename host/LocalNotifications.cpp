/*
 * Keeps notifications in a JSON file and nowhere else. add reads the whole list, appends one entry
 * and writes everything back, while describe turns the stored due times into lines for the log.
 * Nothing here delivers a notification.
 */
#include "host/LocalNotifications.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/io/FileUtils.h"

namespace salon_host {

namespace {

// Starts with one empty field, so an empty text gives one field and "a||b" gives three, the middle
// one empty.
std::vector<std::string> splitBars(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '|')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

}  // namespace

bool LocalNotifications::add(const std::string& arg, double now) {
    std::vector<std::string> f = splitBars(arg);
    if (f.size() < 2) return false;
    char* end = nullptr;
    double seconds = std::strtod(f[1].c_str(), &end);
    // The whole field must be a number, so "60s" and an empty field are refused. The negated
    // comparison also catches NaN, and the upper limit catches infinity.
    if (end == f[1].c_str() || *end != '\0' || !(seconds >= 0) || seconds > 1e9) return false;
    std::vector<Entry> all = entries();
    // The delay is stored as an absolute time, so it still holds after a restart: "Hi|60" at 1000
    // is due at 1060, with flag and extra empty.
    all.push_back({f[0], now + seconds, f.size() > 2 ? f[2] : "", f.size() > 3 ? f[3] : ""});
    write(all);
    return true;
}

void LocalNotifications::clear() {
    write({});
}

std::vector<LocalNotifications::Entry> LocalNotifications::entries() const {
    std::error_code ec;
    // No file yet is the normal first run and isn't logged.
    if (!std::filesystem::exists(file_, ec)) return {};
    bool ok = false;
    std::string text = stage::FileUtils::getInstance()->getStringFromFile(file_, &ok);
    // With exceptions turned off, broken JSON gives a discarded value, which fails the array test
    // below.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    std::vector<Entry> out;
    if (!ok || !doc.is_array()) {
        stage::log("salon: host: cannot read the local notifications in %s; taking none",
                   file_.c_str());
        return out;
    }
    for (const auto& e : doc) {
        if (!e.is_object() || !e.value("text", nlohmann::json()).is_string()) continue;
        out.push_back(
            {e.value("text", ""), e.value("due", 0.0), e.value("flag", ""), e.value("extra", "")});
    }
    return out;
}

std::vector<std::string> LocalNotifications::describe(double now) const {
    std::vector<std::string> lines;
    for (const Entry& e : entries()) {
        std::time_t due = static_cast<std::time_t>(e.due);
        char when[32] = "";
        std::tm local{};
        // If the conversion fails, `when` stays empty.
        if (localtime_r(&due, &local))
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
        // An entry due exactly now already counts as due.
        lines.push_back(e.due <= now ? stage::format("due since %s: %s", when, e.text.c_str())
                                     : stage::format("due in %.0f s (%s): %s", e.due - now, when,
                                                     e.text.c_str()));
    }
    return lines;
}

void LocalNotifications::write(const std::vector<Entry>& all) const {
    nlohmann::json doc = nlohmann::json::array();
    for (const Entry& e : all)
        doc.push_back({{"text", e.text}, {"due", e.due}, {"flag", e.flag}, {"extra", e.extra}});
    // Invalid UTF-8 in a text is replaced; by default dump would throw on it.
    if (!stage::FileUtils::getInstance()->writeStringToFile(
            doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace), file_))
        stage::log("salon: host: cannot keep the local notifications in %s", file_.c_str());
}

}  // namespace salon_host
