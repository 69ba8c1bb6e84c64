#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace stage {

class String;

// String-keyed map of retained objects, kept in key order so that written
// property lists are stable.
class Dictionary : public Ref {
public:
    static Dictionary* create();
    ~Dictionary() override;

    size_t count() const { return items_.size(); }
    Ref* objectForKey(const std::string& key) const;
    // The String under key, or null when absent or of another type.
    String* stringForKey(const std::string& key) const;
    // Text of the value under key: a String's text, a number's decimal form, or "".
    std::string valueForKey(const std::string& key) const;
    int intForKey(const std::string& key, int fallback = 0) const;

    void setObject(Ref* obj, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::vector<std::string> allKeys() const;

    template <class T>
    T* get(const std::string& key) const {
        return dynamic_cast<T*>(objectForKey(key));
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    Dictionary() = default;
    std::map<std::string, Ref*> items_;
};

}  // namespace stage
