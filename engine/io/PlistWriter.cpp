/*
 * Turns a tree of engine values into XML property list text by building a libxml2 document and
 * dumping it. Builder adds one node per value and recurses into containers; the first value it
 * cannot express ends the walk with a reason. Both public calls share build() and differ in where
 * the text goes and how a failure is worded in the log.
 */
#include "engine/io/PlistWriter.h"

#include <libxml/tree.h>

#include <memory>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/base/Scalar.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"

namespace stage {

namespace {

const xmlChar* X(const char* s) {
    return reinterpret_cast<const xmlChar*>(s);
}

// Shortest text that reads back to the same value.
template <class T>
std::string realText(T v) {
    // PlistReader refuses an empty <real>, so a number that yields no text is written as 0.
    std::string text = shortestNumberText(v);
    return text.empty() ? std::string("0") : text;
}

// Text XML 1.0 can carry: valid UTF-8 without control characters other than
// tab, newline and carriage return. Anything else would be written but never read back.
bool isWritableText(const std::string& s) {
    // xmlCheckUTF8 stops at the first NUL, so a string with one inside could pass on its first
    // part alone; the search covers the full length.
    if (xmlCheckUTF8(X(s.c_str())) == 0 || s.find('\0') != std::string::npos) return false;
    for (unsigned char c : s)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

struct Builder {
    std::string error;

    bool text(xmlNode* parent, const char* name, const std::string& s) {
        if (!isWritableText(s)) {
            error = "text that XML cannot hold";
            return false;
        }
        // Unlike xmlNewChild, xmlNewTextChild escapes markup characters, so "a & b" can be passed
        // as it is.
        xmlNewTextChild(parent, nullptr, X(name), X(s.c_str()));
        return true;
    }

    bool value(xmlNode* parent, Ref* v, int depth) {
        // Also stops a container that holds itself.
        if (depth > kPlistMaxDepth) {
            error = "nesting deeper than " + std::to_string(kPlistMaxDepth) + " levels";
            return false;
        }
        if (auto* s = dynamic_cast<String*>(v)) return text(parent, "string", s->getString());
        if (auto* i = dynamic_cast<Integer*>(v))
            return text(parent, "integer", std::to_string(i->getValue()));
        if (auto* f = dynamic_cast<Float*>(v)) return text(parent, "real", realText(f->getValue()));
        if (auto* d = dynamic_cast<Double*>(v))
            return text(parent, "real", realText(d->getValue()));
        if (auto* b = dynamic_cast<Bool*>(v)) {
            xmlNewChild(parent, nullptr, X(b->getValue() ? "true" : "false"), nullptr);
            return true;
        }
        if (auto* d = dynamic_cast<Dictionary*>(v)) {
            xmlNode* node = xmlNewChild(parent, nullptr, X("dict"), nullptr);
            // Each key is written just before its value, the sibling order PlistReader expects.
            // The || ends the loop at the first failure; nodes already added belong to the
            // document and are freed with it.
            for (const auto& [key, item] : *d)
                if (!text(node, "key", key) || !value(node, item, depth + 1)) return false;
            return true;
        }
        if (auto* a = dynamic_cast<Array*>(v)) {
            xmlNode* node = xmlNewChild(parent, nullptr, X("array"), nullptr);
            for (Ref* item : *a)
                if (!value(node, item, depth + 1)) return false;
            return true;
        }
        // dynamic_cast of null gives null, so a null value fails every test above and ends here.
        error = v ? "a value of a type property lists cannot hold" : "a null value";
        return false;
    }
};

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// Fills `out`, or says why not in `error`.
bool build(Ref* root, std::string& out, std::string& error) {
    std::unique_ptr<xmlDoc, DocFree> doc(xmlNewDoc(X("1.0")));
    xmlCreateIntSubset(doc.get(), X("plist"), X("-//Apple//DTD PLIST 1.0//EN"),
                       X("http://www.apple.com/DTDs/PropertyList-1.0.dtd"));
    xmlNode* plist = xmlNewNode(nullptr, X("plist"));
    xmlNewProp(plist, X("version"), X("1.0"));
    // From here the document owns the plist node and frees it on each return path.
    xmlDocSetRootElement(doc.get(), plist);
    Builder b;
    // On failure `out` is left untouched, since it is assigned only after the dump.
    if (!b.value(plist, root, 0)) {
        error = b.error;
        return false;
    }
    xmlChar* mem = nullptr;
    int size = 0;
    // The last argument asks for indentation; PlistReader steps over that whitespace between
    // elements. The buffer is allocated by libxml and must go back through xmlFree.
    xmlDocDumpFormatMemoryEnc(doc.get(), &mem, &size, "UTF-8", 1);
    if (!mem) {
        error = "out of memory";
        return false;
    }
    out.assign(reinterpret_cast<const char*>(mem), static_cast<size_t>(size));
    xmlFree(mem);
    return true;
}

}  // namespace

bool PlistWriter::toXml(Ref* root, std::string& out) {
    std::string error;
    if (build(root, out, error)) return true;
    log("PlistWriter: cannot write a property list holding %s", error.c_str());
    return false;
}

// The whole text is built before the file is touched, so an unsupported value leaves an existing
// file as it was.
bool PlistWriter::writeFile(Ref* root, const std::string& fullPath) {
    std::string xml, error;
    if (!build(root, xml, error)) {
        log("PlistWriter: cannot write %s: it holds %s", fullPath.c_str(), error.c_str());
        return false;
    }
    return FileUtils::getInstance()->writeStringToFile(xml, fullPath);
}

}  // namespace stage
