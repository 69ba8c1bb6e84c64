/*
 * Parses property list XML with libxml2 and turns the element tree into engine values by recursive
 * descent. The file readers fetch the text, parse() builds and checks the document, and Walker
 * converts it from the root element down. A null result travels back up through each level, while
 * the reason waits in Walker's error. parse() then logs that reason or hands it to the caller; the
 * file readers take it and send it through LoadFailures, so a repeated failure is not logged again
 * while its line is remembered.
 */
#include "engine/io/PlistReader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Scalar.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "engine/io/LoadFailures.h"

namespace stage {

namespace {

// Walks a parsed document; the first fault is kept in `error` and stops the walk.
struct Walker {
    std::string error;

    static bool is(const xmlNode* n, const char* name) {
        return xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
    }

    // xmlNodeGetContent returns a fresh copy that the caller must free, or null, which is read
    // here as empty text.
    static std::string textOf(const xmlNode* n) {
        xmlChar* c = xmlNodeGetContent(n);
        std::string s = c ? reinterpret_cast<const char*>(c) : "";
        xmlFree(c);
        return s;
    }

    static std::string trimmed(const std::string& s) {
        size_t b = s.find_first_not_of(" \t\r\n");
        if (b == std::string::npos) return {};
        return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
    }

    // Steps over the whitespace text and comments that lie between elements. A node that is
    // already an element is returned as it is, so callers pass n->next to move on.
    static const xmlNode* nextElement(const xmlNode* n) {
        while (n && n->type != XML_ELEMENT_NODE) n = n->next;
        return n;
    }

    // Returns null so that a caller can report and leave in one statement. Without a node the line
    // is given as 0.
    Ref* fail(std::string why, const xmlNode* n) {
        if (error.empty()) error = why + " at line " + std::to_string(n ? n->line : 0);
        return nullptr;
    }

    Ref* integer(const xmlNode* n) {
        std::string t = trimmed(textOf(n));
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise refuse a good number.
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(t.c_str(), &end, 10);
        // "12px" stops at the p and is refused. Empty text stops at its own terminator, which
        // looks like success, hence the separate test.
        if (t.empty() || *end != '\0') return fail("bad integer \"" + t + "\"", n);
        // ERANGE catches what long long cannot hold, the comparisons what int cannot: 2147483648
        // is refused here.
        if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
            return fail("integer out of range \"" + t + "\"", n);
        return Integer::create(static_cast<int>(v));
    }

    Ref* real(const xmlNode* n) {
        std::string t = trimmed(textOf(n));
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        if (t.empty() || *end != '\0') return fail("bad real \"" + t + "\"", n);
        return Double::create(v);
    }

    Ref* dict(const xmlNode* n, int depth) {
        Dictionary* d = Dictionary::create();
        // Keys and values are siblings in turn. Each round takes a pair, and setting k to the
        // value at the end lets the loop step move on to the next key.
        for (const xmlNode* k = nextElement(n->children); k; k = nextElement(k->next)) {
            if (!is(k, "key")) return fail("expected <key> in <dict>", k);
            const xmlNode* v = nextElement(k->next);
            if (!v) return fail("<key> without a value", k);
            Ref* value = this->value(v, depth + 1);
            if (!value) return nullptr;
            // The key is not trimmed: spaces inside <key> belong to the name.
            d->setObject(value, textOf(k));
            k = v;
        }
        return d;
    }

    Ref* array(const xmlNode* n, int depth) {
        Array* a = Array::create();
        for (const xmlNode* c = nextElement(n->children); c; c = nextElement(c->next)) {
            Ref* value = this->value(c, depth + 1);
            if (!value) return nullptr;
            a->addObject(value);
        }
        return a;
    }

    Ref* value(const xmlNode* n, int depth) {
        // Bounds the recursion, and with it the stack a document can use. The root enters at 0, so
        // an element at level 200 is still read and one at 201 fails.
        if (depth > kPlistMaxDepth)
            return fail("nesting deeper than " + std::to_string(kPlistMaxDepth) + " levels", n);
        if (is(n, "dict")) return dict(n, depth);
        if (is(n, "array")) return array(n, depth);
        // Strings keep their surrounding whitespace, unlike numbers, dates and data, which are
        // trimmed.
        if (is(n, "string")) return String::create(textOf(n));
        if (is(n, "integer")) return integer(n);
        if (is(n, "real")) return real(n);
        if (is(n, "true")) return Bool::create(true);
        if (is(n, "false")) return Bool::create(false);
        if (is(n, "date") || is(n, "data")) return String::create(trimmed(textOf(n)));
        return fail(std::string("unknown element <") + reinterpret_cast<const char*>(n->name) + ">",
                    n);
    }

    // Accepts exactly one value under <plist>; a second element beside it is a fault, not ignored.
    Ref* root(const xmlDoc* doc) {
        const xmlNode* top = xmlDocGetRootElement(doc);
        if (!top || !is(top, "plist")) return fail("no <plist> root", top);
        const xmlNode* v = nextElement(top->children);
        if (!v) return fail("empty <plist>", top);
        if (nextElement(v->next)) return fail("more than one value in <plist>", v->next);
        return value(v, 0);
    }
};

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct CtxtFree {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

// libxml ends its messages with a newline, which is stripped so that the line number follows on
// the same log line.
std::string libxmlMessage(xmlParserCtxt* ctxt) {
    const xmlError* e = xmlCtxtGetLastError(ctxt);
    if (!e || !e->message) return "not well-formed XML";
    std::string m = e->message;
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    return m + " at line " + std::to_string(e->line);
}

}  // namespace

namespace {
Ref* failed(const std::string& source, const std::string& why, std::string* whyNot) {
    if (whyNot)
        *whyNot = why;
    else
        log("PlistReader: cannot read %s: %s", source.c_str(), why.c_str());
    return nullptr;
}
}  // namespace

Ref* PlistReader::parse(const std::string& xml, const std::string& sourceName,
                        std::string* whyNot) {
    // The parser takes the length as an int, so a larger size must be refused before the cast
    // below.
    if (xml.size() > static_cast<size_t>(INT_MAX)) return failed(sourceName, "too large", whyNot);
    std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
    if (!ctxt) return nullptr;
    // No network, no external entities, no noise on stderr: a bad file is one log line.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, DocFree> doc(xmlCtxtReadMemory(
        ctxt.get(), xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", options));
    if (!doc) return failed(sourceName, libxmlMessage(ctxt.get()), whyNot);
    Walker w;
    // The values hold their own copies of the text, so they outlive the document, which is freed
    // on return.
    Ref* result = w.root(doc.get());
    return result ? result : failed(sourceName, w.error, whyNot);
}

// A file that cannot be read is asked for again whenever its screen is
// built: its line is said once (LoadFailures).
Ref* PlistReader::readFile(const std::string& path) {
    bool ok = false;
    std::string xml = FileUtils::getInstance()->getStringFromFile(path, &ok);
    if (!ok) {
        LoadFailures::log("PlistReader: cannot open %s", path.c_str());
        return nullptr;
    }
    std::string why;
    // Passing whyNot keeps parse() from logging, so the fault goes through LoadFailures instead of
    // being said at each attempt.
    Ref* root = parse(xml, path, &why);
    if (!root) LoadFailures::log("PlistReader: cannot read %s: %s", path.c_str(), why.c_str());
    return root;
}

Dictionary* PlistReader::readDictionary(const std::string& path) {
    Ref* root = readFile(path);
    auto* d = dynamic_cast<Dictionary*>(root);
    // A null root has already been reported by readFile(), so only a value of another kind is
    // logged here.
    if (root && !d) LoadFailures::log("PlistReader: %s does not hold a dictionary", path.c_str());
    return d;
}

Array* PlistReader::readArray(const std::string& path) {
    Ref* root = readFile(path);
    auto* a = dynamic_cast<Array*>(root);
    if (root && !a) LoadFailures::log("PlistReader: %s does not hold an array", path.c_str());
    return a;
}

}  // namespace stage
