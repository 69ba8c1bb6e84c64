#pragma once

#include <map>
#include <memory>
#include <string>

// A registry of configuration records keyed by string, built by T::InitData()
// on first use and rebuilt by it when the language it was built for changes.
// The registry owns the records.
template <class T>
class ConfigDataTemplate {
public:
    static std::map<std::string, std::unique_ptr<T>> mapdata;
    static bool isInstance;
    static std::string lastLoadLanguage;

    // The record for the key, or null. Valid until the next rebuild.
    static T* Tem(std::string key) {
        T::InitData();
        auto it = mapdata.find(key);
        return it == mapdata.end() ? nullptr : it->second.get();
    }

    static bool Has(const std::string& key) {
        T::InitData();
        return mapdata.count(key) != 0;
    }

    // Deletes every record and empties the map.
    static void clear() { mapdata.clear(); }

    // Keeps the first record of a key; a duplicate is deleted.
    static void insert(std::unique_ptr<T> record) {
        std::string key = record->key;
        mapdata.emplace(std::move(key), std::move(record));
    }
};

template <class T>
std::map<std::string, std::unique_ptr<T>> ConfigDataTemplate<T>::mapdata;
template <class T>
bool ConfigDataTemplate<T>::isInstance = false;
template <class T>
std::string ConfigDataTemplate<T>::lastLoadLanguage;
