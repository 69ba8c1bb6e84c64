#pragma once

#include <string>

namespace stage {

class Ref;

// Writes engine values as an XML property list (with the usual DOCTYPE):
// String, Integer, Float, Double, Bool, Dictionary and Array, nested. A value of
// any other type makes the whole write fail, so a file is never half-written.
class PlistWriter {
public:
    static bool toXml(Ref* root, std::string& out);
    // Writes atomically (temporary file renamed over the target).
    static bool writeFile(Ref* root, const std::string& fullPath);
};

}  // namespace stage
