/*
 * Checks property lists in both directions: object trees go out through PlistWriter or FileUtils
 * and come back through PlistReader, and hand-written XML goes straight into the reader. A
 * recursive comparison walks two trees in step and names the path of any mismatch. The refusal
 * tests expect a null or false result together with an exact number of captured log lines, so a
 * failure that is silent or reported twice also breaks them. Files live in a directory made for
 * each test, and the objects are held by the fixture's pool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Scalar.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "support/TempDir.h"

using namespace stage;

namespace {

// The tests keep raw pointers from create() and from the reader without releasing them, so the
// pool has to live as long as the test body.
class PlistTest : public ::testing::Test {
protected:
    AutoreleasePool pool;
    testsupport::TempDir dir;
};

// Every type, nested two levels deep, with text a naive writer would mangle.
Dictionary* sampleDocument() {
    Dictionary* root = Dictionary::create();
    root->setObject(String::create("公主的发型 — crème brûlée ✂"), "text");
    // Markup characters have to be escaped on writing; "]]>" is included because XML forbids that
    // sequence in plain character data.
    root->setObject(String::create("<tag> & \"quotes\" 'apos' ]]>"), "markup");
    // An XML parser turns a literal CR LF into a single LF, so the carriage return survives only
    // if it is written as a character reference. The outer spaces must not be trimmed either.
    root->setObject(String::create("  padded\r\n\tlines  "), "spaces");
    root->setObject(String::create(""), "empty");
    // Written as a subtraction because 2147483648 does not fit an int, so negating it directly
    // would give a wider type.
    root->setObject(Integer::create(-2147483647 - 1), "intMin");
    root->setObject(Integer::create(42), "int");
    root->setObject(Double::create(0.1), "real");
    // Far below the range of a float, so it comes back equal only if the full double and its
    // exponent are kept.
    root->setObject(Double::create(-1.5e-300), "tiny");
    root->setObject(Bool::create(true), "yes");
    root->setObject(Bool::create(false), "no");
    Array* list = Array::create();
    list->addObject(String::create("第一"));
    list->addObject(Integer::create(7));
    Dictionary* inner = Dictionary::create();
    inner->setObject(Array::create(), "emptyList");
    inner->setObject(Dictionary::create(), "emptyDict");
    inner->setObject(String::create("ключ"), "ключ");
    list->addObject(inner);
    root->setObject(list, "list");
    return root;
}

// Declared ahead because the two comparison functions call each other.
void expectSameValue(Ref* a, Ref* b, const std::string& where);

void expectSameDict(Dictionary* a, Dictionary* b, const std::string& where) {
    // Comparing the keys first catches entries found on one side only; the loop below walks a's
    // keys alone.
    ASSERT_EQ(a->allKeys(), b->allKeys()) << where;
    // The path grows on the way down: the Cyrillic entry of the sample is reached as "/list", then
    // "/list[2]", then "/list[2]/ключ".
    for (const auto& [k, v] : *a) expectSameValue(v, b->objectForKey(k), where + "/" + k);
}

// The type of a picks the branch and b must match it, so an integer that came back as a string
// fails even if its text is the same. Each ASSERT guards the static_cast after it. It leaves only
// the current call, so the caller goes on to compare the remaining siblings.
void expectSameValue(Ref* a, Ref* b, const std::string& where) {
    ASSERT_NE(b, nullptr) << where;
    if (auto* s = dynamic_cast<String*>(a)) {
        ASSERT_TRUE(dynamic_cast<String*>(b)) << where;
        EXPECT_EQ(s->getString(), static_cast<String*>(b)->getString()) << where;
    } else if (auto* n = dynamic_cast<Integer*>(a)) {
        ASSERT_TRUE(dynamic_cast<Integer*>(b)) << where;
        EXPECT_EQ(n->getValue(), static_cast<Integer*>(b)->getValue()) << where;
    } else if (auto* d = dynamic_cast<Double*>(a)) {
        ASSERT_TRUE(dynamic_cast<Double*>(b)) << where;
        // Exact equality is intended: the written digits must identify the same double, not a near
        // one.
        EXPECT_EQ(d->getValue(), static_cast<Double*>(b)->getValue()) << where;
    } else if (auto* f = dynamic_cast<Bool*>(a)) {
        ASSERT_TRUE(dynamic_cast<Bool*>(b)) << where;
        EXPECT_EQ(f->getValue(), static_cast<Bool*>(b)->getValue()) << where;
    } else if (auto* da = dynamic_cast<Dictionary*>(a)) {
        ASSERT_TRUE(dynamic_cast<Dictionary*>(b)) << where;
        expectSameDict(da, static_cast<Dictionary*>(b), where);
    } else if (auto* aa = dynamic_cast<Array*>(a)) {
        auto* ab = dynamic_cast<Array*>(b);
        ASSERT_TRUE(ab) << where;
        // Must come before the loop, which uses a's count to index both arrays.
        ASSERT_EQ(aa->count(), ab->count()) << where;
        for (size_t i = 0; i < aa->count(); ++i)
            expectSameValue(aa->objectAtIndex(i), ab->objectAtIndex(i),
                            where + "[" + std::to_string(i) + "]");
    } else {
        FAIL() << "unexpected type at " << where;
    }
}

TEST_F(PlistTest, EveryTypeRoundTripsThroughAFile) {
    Dictionary* doc = sampleDocument();
    std::string path = dir.path() + "doc.plist";
    ASSERT_TRUE(FileUtils::getInstance()->writeToFile(doc, path));
    Dictionary* back = FileUtils::getInstance()->createDictionaryWithContentsOfFile(path);
    ASSERT_NE(back, nullptr);
    expectSameDict(doc, back, "");
}

TEST_F(PlistTest, WrittenFileIsTheStandardXmlForm) {
    Dictionary* d = Dictionary::create();
    // Text that looks like a number must stay a string element; the object's type decides the tag,
    // not its content.
    d->setObject(String::create("5"), "photo_wait_1");
    d->setObject(Integer::create(3), "n");
    d->setObject(Bool::create(true), "b");
    std::string xml;
    ASSERT_TRUE(PlistWriter::toXml(d, xml));
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << xml;
    EXPECT_NE(xml.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"),
              std::string::npos);
    EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
    EXPECT_NE(xml.find("<key>photo_wait_1</key>"), std::string::npos);
    EXPECT_NE(xml.find("<string>5</string>"), std::string::npos);
    EXPECT_NE(xml.find("<integer>3</integer>"), std::string::npos);
    EXPECT_NE(xml.find("<true/>"), std::string::npos);
}

TEST_F(PlistTest, FloatsAreWrittenAsRealsThatReadBackAsDoubles) {
    Array* a = Array::create();
    a->addObject(Float::create(0.1f));
    a->addObject(Double::create(std::numeric_limits<double>::infinity()));
    std::string xml;
    ASSERT_TRUE(PlistWriter::toXml(a, xml));
    // The digits must come from the float itself: 0.1f widened to double first would print as
    // 0.10000000149011612.
    EXPECT_NE(xml.find("<real>0.1</real>"), std::string::npos) << xml;
    auto* back = dynamic_cast<Array*>(PlistReader::parse(xml, "mem"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<float>(back->at<Double>(0)->getValue()), 0.1f);
    EXPECT_TRUE(std::isinf(back->at<Double>(1)->getValue()));
}

TEST_F(PlistTest, ReadsFilesWrittenByOtherTools) {
    // The text starts right after the opening parenthesis because an XML declaration is allowed
    // only at the very beginning of a document.
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- a comment -->
<dict>
	<key>maxParticles</key>	<integer> 200 </integer>
	<key>angle</key><real>90.</real>
	<key>speed</key><real>-1.25e2</real>
	<key>name</key><string>a &amp; b &#x516C;</string>
	<key>blank</key><string/>
	<key>data</key><data>
	H4sIAAAA
	</data>
	<key>list</key><array><true/><false/></array>
</dict>
</plist>)";
    auto* d = dynamic_cast<Dictionary*>(PlistReader::parse(xml, "mem"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->get<Integer>("maxParticles")->getValue(), 200);
    EXPECT_EQ(d->get<Double>("angle")->getValue(), 90.0);
    EXPECT_EQ(d->get<Double>("speed")->getValue(), -125.0);
    EXPECT_EQ(d->stringForKey("name")->getString(), "a & b 公");
    EXPECT_EQ(d->stringForKey("blank")->getString(), "");
    // Data elements arrive as strings, with the surrounding whitespace trimmed and the base64 left
    // undecoded.
    EXPECT_EQ(d->stringForKey("data")->getString(), "H4sIAAAA");
    EXPECT_TRUE(d->get<Array>("list")->at<Bool>(0)->getValue());
}

TEST_F(PlistTest, MalformedInputGivesNullAndOneLogLine) {
    const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    const char* bodies[] = {
        "<dict><key>a</key><string>x</string>",     // truncated
        "<dict><key>a</key></dict></plist>",        // key without value
        "<dict><string>x</string></dict></plist>",  // value without key
        "<dict><key>a</key><integer>12x</integer></dict></plist>",
        "<dict><key>a</key><integer>99999999999</integer></dict></plist>",
        "<dict><key>a</key><real></real></dict></plist>",
        "<dict><key>a</key><colour/></dict></plist>",
        "</plist>",
        "<dict/><dict/></plist>",
    };
    for (const char* body : bodies) {
        // A fresh capture for each body, so the count of one belongs to that body alone.
        testsupport::LogCapture log;
        EXPECT_EQ(PlistReader::parse(head + body, "bad.plist"), nullptr) << body;
        ASSERT_EQ(log.lines.size(), 1u) << body;
        EXPECT_NE(log.lines[0].find("bad.plist"), std::string::npos) << log.lines[0];
    }
    // Three different bad texts under one name: no plist root, nothing at all, and bytes that are
    // not UTF-8. Each gets its own line.
    testsupport::LogCapture log;
    EXPECT_EQ(PlistReader::parse("<dict></dict>", "x"), nullptr);
    EXPECT_EQ(PlistReader::parse("", "x"), nullptr);
    EXPECT_EQ(PlistReader::parse("\xff\xfe garbage", "x"), nullptr);
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(PlistTest, ExternalEntitiesAreNotExpanded) {
    std::ofstream(dir.path() + "secret.txt") << "SECRET";
    std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file://" +
                      dir.path() + "secret.txt\">]><plist><string>&x;</string></plist>";
    testsupport::LogCapture log;
    auto* s = dynamic_cast<String*>(PlistReader::parse(xml, "mem"));
    // Either outcome passes, a refused document or a string, as long as the file's content is not
    // in it.
    if (s) {
        EXPECT_EQ(s->getString().find("SECRET"), std::string::npos);
    }
}

TEST_F(PlistTest, RootKindIsChecked) {
    std::string path = dir.path() + "list.plist";
    Array* a = Array::create();
    a->addObject(Integer::create(1));
    ASSERT_TRUE(PlistWriter::writeFile(a, path));
    testsupport::LogCapture log;
    EXPECT_EQ(FileUtils::getInstance()->createDictionaryWithContentsOfFile(path), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    Array* back = FileUtils::getInstance()->createArrayWithContentsOfFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->count(), 1u);
    EXPECT_EQ(FileUtils::getInstance()->createArrayWithContentsOfFile(dir.path() + "none"),
              nullptr);
    // The capture runs on from above: one line for the wrong root kind, none for the good read,
    // one for the absent file.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(PlistTest, UnwritableValuesFailTheWholeWriteAndKeepTheOldFile) {
    std::string path = dir.path() + "keep.plist";
    Dictionary* good = Dictionary::create();
    good->setObject(String::create("old"), "k");
    ASSERT_TRUE(PlistWriter::writeFile(good, path));

    // A dictionary that contains itself has no end, so the writer has to give up rather than
    // follow it.
    Dictionary* selfNested = Dictionary::create();
    selfNested->setObject(selfNested, "me");
    // XML 1.0 has no way to carry U+0007, not even as a character reference.
    Dictionary* control = Dictionary::create();
    control->setObject(String::create("bell\x07"), "k");
    // The byte C3 opens a two-byte UTF-8 sequence, and "(" cannot continue it.
    Dictionary* badUtf8 = Dictionary::create();
    badUtf8->setObject(String::create("\xc3("), "k");
    // Keys are checked as well as values; the byte FF never occurs in UTF-8.
    Dictionary* badKey = Dictionary::create();
    badKey->setObject(String::create("v"), "\xff");
    for (Dictionary* bad : {selfNested, control, badUtf8, badKey}) {
        testsupport::LogCapture log;
        EXPECT_FALSE(PlistWriter::writeFile(bad, path));
        EXPECT_EQ(log.lines.size(), 1u);
    }
    selfNested->removeAllObjects();  // breaks the cycle so it can be freed
    Dictionary* back = PlistReader::readDictionary(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->valueForKey("k"), "old");
}

// Reader and writer draw the nesting line in the same place: whatever loads
// can be saved again, and nothing is written that would not load.
TEST_F(PlistTest, ReaderAndWriterShareTheNestingLimit) {
    for (int levels : {kPlistMaxDepth, kPlistMaxDepth + 1}) {
        SCOPED_TRACE(levels);
        const bool fits = levels <= kPlistMaxDepth;
        Array* root = Array::create();
        Array* inner = root;
        // Starts at 1 because the root is already the first level: for 3 levels the loop adds 2
        // arrays.
        for (int i = 1; i < levels; ++i) {
            Array* next = Array::create();
            inner->addObject(next);
            inner = next;
        }
        inner->addObject(String::create("x"));  // at depth `levels`

        testsupport::LogCapture log;
        std::string written;
        EXPECT_EQ(PlistWriter::toXml(root, written), fits);
        std::string xml = "<plist>";
        // Built by hand so that the reader meets the too-deep case, which the writer refuses to
        // produce.
        for (int i = 0; i < levels; ++i) xml += "<array>";
        xml += "<string>x</string>";
        for (int i = 0; i < levels; ++i) xml += "</array>";
        xml += "</plist>";
        EXPECT_EQ(PlistReader::parse(xml, "deep") != nullptr, fits);
        if (fits) {
            EXPECT_NE(PlistReader::parse(written, "written"), nullptr);
        }
        // Past the limit the writer and the reader each report once, which makes two.
        EXPECT_EQ(log.lines.size(), fits ? 0u : 2u);
    }
}

}  // namespace
