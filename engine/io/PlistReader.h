#pragma once

#include <string>

namespace stage {

class Ref;
class Dictionary;
class Array;

// How deep containers may nest in a property list (the root value is level 0),
// for reading and writing alike: deeper than any real file, and whatever loads
// can be saved again.
inline constexpr int kPlistMaxDepth = 200;

// Reads XML property lists into engine values: dict -> Dictionary, array ->
// Array, string -> String, integer -> Integer, real -> Double, true/false ->
// Bool; date and data keep their text as a String. Results are autoreleased.
// Anything malformed gives null and one log line naming the source.
class PlistReader {
public:
    // The root value of a property list held in memory. When whyNot is given
    // the caller reports the fault and nothing is logged here.
    static Ref* parse(const std::string& xml, const std::string& sourceName,
                      std::string* whyNot = nullptr);
    // Reads a file (a full path or a resource name found through FileUtils).
    static Ref* readFile(const std::string& path);
    // As readFile, but the root must be of the given kind.
    static Dictionary* readDictionary(const std::string& path);
    static Array* readArray(const std::string& path);
};

}  // namespace stage
