/*
 * Parses XML text from strings, files and ZXML blocks into TXmlNode trees and compares the tree,
 * written out as one line by Dump, with the expected text. Zxml wraps the same text in a
 * compressed block, so that the different entry points can be held to one result. Dump walks a
 * node through its attribute and child cursors, rewinding both first. Tests of damaged input also
 * read the debug log: a damaged file has to be named there once, and the tree keeps what could be
 * read.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "core/foundation/getchar.h"
#include "core/foundation/xmlnode.h"
#include "core/foundation/xmltoken.h"
#include "core/platform/file.h"
#include "support/test_support.h"

namespace {
// The tree as text: [attr=value] (quoted values in quotes), {content}, (child ...).
std::string Dump(TXmlNode* node) {
    std::string out;
    str name, value;
    // The cursors belong to the node and keep their place between calls, so they are rewound
    // before reading; otherwise a node that was read before would look empty.
    node->ResetAttributes();
    while (node->GetNextAttribute(&name, &value)) {
        bool quoted = false;
        // The cursor gives no quoting flag, so the value is looked up again by name. With a
        // repeated name that lookup finds the first one, and its flag is shown for both.
        node->GetAttribute(name.c_str(), &quoted);
        const char* quote = quoted ? "\"" : "";
        out.append("[").append(name.c_str()).append("=").append(quote).append(value.c_str()).append(quote).append("]");
    }
    // Content is kept as one string on the element, apart from its children, so the output cannot
    // show where between the children a word stood.
    if (!node->GetContent().empty()) out.append("{").append(node->GetContent().c_str()).append("}");
    TXmlNode* child = nullptr;
    node->ResetChildren();
    while (node->GetNextChild(&name, &child)) out.append("(").append(name.c_str()).append(Dump(child)).append(")");
    return out;
}

std::string DumpString(const std::string& text) {
    TXmlNode doc;
    doc.ParseString(text.data(), text.size());
    return Dump(&doc);
}

// Builds the block by hand: four letters, the packed length, the plain length, then the zlib
// stream. The header is 12 bytes long, and the tests of damaged blocks patch its lengths at
// offsets 4 and 8.
std::string Zxml(const std::string& text) {
    uLongf packedLength = compressBound(text.size());
    std::string packed(packedLength, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedLength, reinterpret_cast<const Bytef*>(text.data()),
             text.size());
    packed.resize(packedLength);
    return kxtest::ByteBuilder()
        .Text("ZXML")
        .U32(static_cast<uint32_t>(packed.size()))
        .U32(static_cast<uint32_t>(text.size()))
        .Text(packed)
        .String();
}
}  // namespace

TEST(Xml, InputToTree) {
    struct Case {
        const char* input;
        const char* tree;
    };
    // Tokens are joined by single spaces, so runs of blanks and line ends shrink to one space, and
    // "&lt;x>" gives "<x >" because ">" is a token of its own. A reference is turned into UTF-8:
    // 233 is 0xE9 and comes out as C3 A9. A surrogate such as 0xD800 and values above 0x10FFFF,
    // the end of Unicode, name no character and stay as written.
    const Case cases[] = {
        {"<a x=\"1\" y=2>hello   big\nworld</a>", "(a[x=\"1\"][y=2]{hello big world})"},
        {"<a><b/>text<c/>more</a>", "(a{text more}(b)(c))"},  // words joined across children
        {"<a><br/>x</a>", "(a{x}(br))"},
        {"<a>&lt;b&gt;</a>", "(a{<b>})"},  // a "<" from an entity is content
        {"&lt;x>", "{<x >}"},
        {"<a>&#65;&foo;</a>", "(a{A&foo;})"},  // unknown entities stay
        {"<a>&#233;&#321;&#x20AC;&#X1F600;</a>", "(a{\xC3\xA9\xC5\x81\xE2\x82\xAC\xF0\x9F\x98\x80})"},  // UTF-8
        {"<a>&#x20ac;rest</a>", "(a{\xE2\x82\xACrest})"},  // the text goes on after it
        {"<a>&#65 no end</a>", "(a{&#65 no end})"},
        {"<a>&#0;&#xD800;&#x110000;&#12a;&#x;&#-1;</a>", "(a{&#0;&#xD800;&#x110000;&#12a;&#x;&#-1;})"},  // no character: text
        {"<a b=\"&quot;&apos;&amp;\"/>", "(a[b=\"\"'&\"])"},
        {"<?xml version=\"1.0\"?><root/>", "(?xml[version=\"1.0\"])(root)"},
        {"<!DOCTYPE r><r/>", "(!DOCTYPE)(r)"},
        {"<!-- a=b note --><r/>", "(!--)(r)"},  // nothing in a comment is read
        {"<!--x--><r/>", "(!--)(r)"},
        {"<!-- <a>x</a> -- > still in --><r/>", "(!--)(r)"},
        {"<a>x<!-- unended", "(a{x}(!--))"},
        {"<a><![CDATA[1 < 2 &amp; <b>]]>z</a>", "(a{1 < 2 &amp; <b> z})"},
        {"<?pi data?><r/>", "(?pi)(r)"},  // a processing instruction is a leaf
        {"<!DOCTYPE r [ <!ENTITY e \"]>\"> <!ELEMENT r ANY> ]><r/>", "(!DOCTYPE)(r)"},
        {"\xEF\xBB\xBF<r>t</r>", "(r{t})"},  // the byte-order mark is no text
        {"</x><a/>", ""},  // a closing tag at the top level ends the document
        {"<a><b>x</c>y</a>z", "{z}(a{y}(b{x}))"},  // a closing tag closes the current element
        {"<a>one \"\" two</a>", "{two}(a{one})"},  // an empty quoted string ends the content
        {"<a x=\"\" y>t</a>", "(a[x=\"\"]{t})"},   // an attribute without "=" is dropped
        {"<a x=", "(a)"},
        {"<a>\xC3\xA9t\xC3\xA9 \xFF\xFE<b/></a>", "(a{\xC3\xA9t\xC3\xA9 \xFF\xFE}(b))"},  // 0xFF is data
        {"<a>\xE9<b/></a>", "(a{\xE9}(b))"},  // a stray lead byte swallows nothing
        {"", ""},
    };
    // The document node has no name, which is why top-level text shows up as a bare brace group.
    for (const Case& c : cases) EXPECT_EQ(DumpString(c.input), c.tree) << c.input;
}

// Files as data authors and system packages write them: a byte-order mark, a style-sheet
// instruction, a document type with an internal subset, commented-out elements, an address
// in angle brackets inside a comment, character data and character references.
TEST(Xml, RealLookingFiles) {
    kxtest::FileSandbox box;
    // The entity value and a comment contain angle brackets, so neither the document type nor a
    // comment may end at the first ">". The commented-out Screen element has to leave no child
    // behind.
    box.Write("assets/levels.xml",
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<?xml-stylesheet type=\"text/xsl\" href=\"levels.xsl\"?>\n"
              "<!DOCTYPE levels [\n"
              "  <!ELEMENT levels (level*)>\n"
              "  <!ATTLIST level name CDATA #REQUIRED>\n"
              "  <!ENTITY team \"Scene team <scenes@example.org>\">\n"
              "]>\n"
              "<!-- Maintainer: Ada Byrne <ada@example.org> -->\n"
              "<levels>\n"
              "  <level name=\"Kitchen\">\n"
              "    <price>4,99 &#x20AC;</price>\n"
              "    <title>Caf&#233; corner</title>\n"
              "    <!--\n"
              "    <Screen name=\"old\">\n"
              "      <item>teapot</item>\n"
              "    </Screen>\n"
              "    -->\n"
              "    <hint><![CDATA[Look <under> the rug & behind the stove]]></hint>\n"
              "  </level>\n"
              "  <level name=\"Cellar\"/>\n"
              "</levels>\n");
    box.Write("assets/fonts.conf",
              "<?xml version=\"1.0\"?>\n"
              "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
              "<fontconfig>\n"
              "  <!-- Prefer <b>serif</b> faces; ask <fonts@example.org> first -->\n"
              "  <alias binding=\"same\">\n"
              "    <family>serif</family>\n"
              "    <prefer><family>Book Serif</family></prefer>\n"
              "  </alias>\n"
              "</fontconfig>\n");
    TFile::ScanForResources();
    TXmlNode levels, fonts;
    levels.ParseFile("levels.xml");
    fonts.ParseFile("fonts.conf");
    EXPECT_EQ(Dump(&levels),
              "(?xml[version=\"1.0\"][encoding=\"UTF-8\"])(?xml-stylesheet[type=\"text/xsl\"][href=\"levels.xsl\"])"
              "(!DOCTYPE)(!--)"
              "(levels(level[name=\"Kitchen\"](price{4,99 \xE2\x82\xAC})(title{Caf\xC3\xA9 corner})(!--)"
              "(hint{Look <under> the rug & behind the stove}))(level[name=\"Cellar\"]))");
    EXPECT_EQ(Dump(&fonts),
              "(?xml[version=\"1.0\"])(!DOCTYPE)(fontconfig(!--)(alias[binding=\"same\"](family{serif})"
              "(prefer(family{Book Serif}))))");
}

// NUL-terminated text stops at a compressed block's header: refused with a line, not
// read as something else.
TEST(Xml, ACompressedBlockNeedsItsSize) {
    kxtest::DbgCapture dbg;
    // The block is short, so its packed length fits one byte and the other three bytes of that
    // field are zero; a search for the terminator therefore stops inside the header.
    const std::string block = Zxml("<a>packed</a>");
    TXmlNode doc;
    doc.ParseString(block.c_str());
    EXPECT_FALSE(doc.HasChildren());
    EXPECT_TRUE(dbg.Contains("ZXML")) << dbg.Joined();
    TXmlNode sized;
    sized.ParseString(block.data(), block.size());
    EXPECT_EQ(Dump(&sized), "(a{packed})");
}

TEST(Xml, LookupsAndCursors) {
    TXmlNode doc;
    doc.ParseString("<r><k>one</k><k>two</k><n a=\"1\" a=\"2\"/></r>");
    TXmlNode* r = doc.GetChild("r");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->HasChildren());
    // Of two children with the same name the first is found; the name has to match in case, and a
    // child that is not there gives an empty string.
    EXPECT_EQ(r->GetChildContent("k"), str("one"));
    EXPECT_EQ(r->GetChildContent("K"), str(""));
    EXPECT_EQ(r->GetChild("zz"), nullptr);
    bool quoted = false;
    EXPECT_EQ(r->GetChild("n")->GetAttribute("a", &quoted), str("1"));
    EXPECT_TRUE(quoted);
    EXPECT_EQ(r->GetChild("n")->GetAttribute("b"), str(""));
    EXPECT_FALSE(r->GetChild("n")->HasChildren());

    str name;
    TXmlNode* child = nullptr;
    int count = 0;
    r->ResetChildren();
    while (r->GetNextChild(&name, &child)) ++count;
    EXPECT_EQ(count, 3);
    // Past the end the cursor stays at the end instead of starting over; ResetChildren is needed
    // for another round.
    EXPECT_FALSE(r->GetNextChild(&name, &child));
}

TEST(Xml, FileStringAndZxmlGiveTheSameTree) {
    kxtest::FileSandbox box;
    const std::string text =
        "<?xml version=\"1.0\"?>\r\n<level name=\"One\">\n  <item x=3 y=\"4\">Old &amp; rusty key</item>\n"
        "  <!-- spare --><spot/>tail  words\n</level>\n";
    box.Write("assets/plain.xml", text);
    box.Write("assets/packed.xml", Zxml(text));
    TFile::ScanForResources();

    TXmlNode fromString, fromFile, fromZxmlFile, fromBlock;
    fromString.ParseString(text.c_str());
    fromFile.ParseFile("plain.xml");
    fromZxmlFile.ParseFile("packed.xml");
    std::string block = Zxml(text);
    fromBlock.DecompressAndParse(block.data(), block.size());

    std::string expected = Dump(&fromString);
    // The reference tree is checked against a literal as well, or four equally wrong trees would
    // pass.
    EXPECT_EQ(expected,
              "(?xml[version=\"1.0\"])(level[name=\"One\"]{tail words}(item[x=3][y=\"4\"]{Old & rusty key})(!--)(spot))");
    EXPECT_EQ(Dump(&fromFile), expected);
    EXPECT_EQ(Dump(&fromZxmlFile), expected);
    EXPECT_EQ(Dump(&fromBlock), expected);

    TXmlNode missing;
    missing.ParseFile("nothing.xml");
    EXPECT_FALSE(missing.HasChildren());
}

TEST(Xml, DamagedZxmlBlocks) {
    const std::string text = "<a>compressed words</a>";
    const std::string good = Zxml(text);
    auto withLengths = [&](uint32_t packed, uint32_t plain) {
        std::string b = good;
        kxtest::ByteBuilder lengths;
        lengths.U32(packed).U32(plain);
        b.replace(4, 8, lengths.String());
        return b;
    };
    kxtest::DbgCapture log;
    struct Case {
        std::string block;
        const char* tree;  // null: anything, as long as nothing breaks
    };
    // The true stream length is the block size less the 12 header bytes. A length that is too
    // large is bounded by the bytes at hand, and the text still comes out whole. A plain length of
    // 9 keeps "<a>compre", nine characters, so the element holds "compre".
    const Case cases[] = {
        {good.substr(0, 4), ""},  // headers of 4 to 11 bytes
        {good.substr(0, 11), ""},
        {good.substr(0, 12), ""},
        {withLengths(0xFFFFFFF0u, static_cast<uint32_t>(text.size())), "(a{compressed words})"},  // stream past the end
        {withLengths(static_cast<uint32_t>(good.size() - 12), 0xFFFFFFFFu), "(a{compressed words})"},  // huge text
        {withLengths(static_cast<uint32_t>(good.size() - 12), 9), "(a{compre})"},  // short text: what fits
        {good.substr(0, good.size() - 6), nullptr},  // a cut stream gives what came out
        {"ZXML" + std::string(8, '\0') + "garbage", ""},
    };
    for (const Case& c : cases) {
        TXmlNode doc;
        doc.DecompressAndParse(c.block.data(), c.block.size());
        // How much zlib gives back for the cut stream is not pinned down; that case passes if the
        // parser returns and the tree can be destroyed.
        if (c.tree) { EXPECT_EQ(Dump(&doc), c.tree) << c.block.size(); }
    }
    EXPECT_TRUE(log.Contains("no complete header"));
}

TEST(Xml, DeepNestingStaysOnTheStack) {
    std::string text;
    // A parser that called itself once for each open element would need 100000 frames here, and
    // none of the elements is closed.
    for (int i = 0; i < 100000; ++i) text += "<a>";
    text += "deep";
    kxtest::DbgCapture log;
    TXmlNode doc;
    doc.ParseString(text.c_str());
    EXPECT_TRUE(doc.HasChildren());
    EXPECT_TRUE(log.Contains("nested deeper than"));
}

TEST(Xml, TokenizerAndEntities) {
    const std::string text = "  br/> \"quoted <x> = \" =&lt;a";
    TGetCharString src(text.data(), text.size());
    std::vector<std::string> tokens;
    bool quoted = false, escaped = false;
    int length = 0;
    std::string flags;
    for (;;) {
        str t = kxGetToken(&src, &quoted, &escaped, &length);
        if (!length) break;
        tokens.emplace_back(t.c_str());
        // One letter a token, and q wins over e. The quoted token keeps its inner spaces and its
        // "<x>", and the last token is marked because its "<" came from an entity and must not
        // open an element.
        flags += quoted ? 'q' : escaped ? 'e' : '-';
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"br", "/", ">", "quoted <x> = ", "=", "<a"}));
    EXPECT_EQ(flags, "---q-e");

    str s("a&amp;b&lt;");
    // Starts at -1 so that the 4 checked below must have been written by the call. It is the
    // length after the entities have shrunk to single characters in the string that was passed in.
    int n = -1;
    bool start = false;
    removeXMLEscapeChars(s, &n, &start);
    EXPECT_EQ(s, str("a&b<"));
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(start);
}

// A damaged data file says so in one line naming it, and what could be read is kept; sound
// files (also the real-looking ones above) say nothing.
TEST(Xml, DamagedFilesAreReportedOnce) {
    kxtest::FileSandbox box;
    const std::string sound = "<?xml version=\"1.0\"?>\n<settings>\n  <HintCount>3</HintCount>\n  <Name>Caf\xC3\xA9</Name>\n</settings>\n";
    struct Case {
        const char* name;
        std::string text;
        const char* report;  // nullptr: none
    };
    std::string flipped = sound;
    // Byte 30 is the last "s" of the opening settings tag: 22 bytes of declaration and line end,
    // then eight more. 0x73 becomes 0xF3, which opens a four-byte UTF-8 sequence that the
    // following ">" breaks.
    flipped[30] = static_cast<char>(flipped[30] ^ 0x80);
    // The cut at 50 falls inside the closing tag of HintCount, so its value 3 has already been
    // read.
    const Case cases[] = {
        {"sound.xml", sound, nullptr},
        {"empty.xml", "", "it is empty"},
        {"zeros.xml", std::string(sound.size(), '\0'), "it holds a zero byte at byte 0"},
        {"cut.xml", sound.substr(0, 50), "it ends inside an element"},
        {"flipped.xml", flipped, "it is not UTF-8 text at byte 30"},
        {"control.xml", "<a>\x01</a>", "it holds a control character"},
        {"misnamed.xml", "<a><b>1</c></a>", "an element is closed by </c> for <b>"},
        {"noelement.xml", "just words", "it holds no element"},
    };
    for (const Case& c : cases) box.Write(std::string("assets/") + c.name, c.text);
    TFile::ScanForResources();
    for (const Case& c : cases) {
        kxtest::DbgCapture log;
        TXmlNode doc;
        doc.ParseFile(c.name);
        doc.ParseFile(c.name);  // read again: no second line
        TXmlNode raw;
        raw.ParseFile((std::string("::assets/") + c.name).c_str());  // nor by its disk path
        std::string line = std::string("TXmlNode: ") + c.name + " is damaged: ";
        if (!c.report) {
            EXPECT_EQ(log.Joined(), "") << c.name;
            EXPECT_EQ(kxtest::Std(doc.GetDamage()), "") << c.name;
            continue;
        }
        // The reason stays available through GetDamage even when the log line is held back because
        // the file was reported before.
        EXPECT_NE(kxtest::Std(raw.GetDamage()).find(c.report), std::string::npos) << c.name;
        EXPECT_EQ(kxtest::Std(doc.GetDamage()), kxtest::Std(raw.GetDamage())) << c.name;
        std::string joined = log.Joined();
        size_t count = 0;
        for (size_t at = joined.find(line); at != std::string::npos; at = joined.find(line, at + 1)) ++count;
        ASSERT_EQ(count, 1u) << c.name << "\n" << joined;
        EXPECT_EQ(log.Lines().size(), 1u) << joined;
        EXPECT_TRUE(log.Contains(line + c.report)) << log.Joined();
    }
    // The cut file still gives what it holds.
    TXmlNode cut;
    cut.ParseFile("cut.xml");
    ASSERT_NE(cut.GetChild("settings"), nullptr);
    EXPECT_EQ(kxtest::Std(cut.GetChild("settings")->GetChildContent("HintCount")), "3");
}
