/*
 * Feeds small spreadsheet sheets to TStringTable and checks the text that comes back for a label.
 * Row and Sheet build the XML, and the fixture's Load hands it to MergeText without touching a
 * file; the file tests write into a FileSandbox, call ScanForResources and then load by name.
 * Lookups go through GetString, which also puts arguments and other labels' text in place of
 * percent marks. DbgCapture stands before the calls whose debug lines are checked.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <list>
#include <string>

#include "core/foundation/stringtable.h"
#include "core/platform/file.h"
#include "support/test_support.h"

using kxtest::Std;

namespace {
// Label and text go in unescaped, so a caller writes entities such as &amp; itself and can also
// put markup into a cell.
std::string Row(const std::string& label, const std::string& text) {
    return "<Row ss:Height=\"12\">\n <Cell><Data ss:Type=\"String\">" + label + "</Data></Cell>\n <Cell><Data>" + text +
           "</Data></Cell>\n</Row>\n";
}

std::string Sheet(const std::string& rows) { return "<?xml version=\"1.0\"?>\n<Workbook><Table>\n" + rows + "</Table></Workbook>\n"; }

struct StringTableTest : ::testing::Test {
    kxtest::FileSandbox box;
    TStringTable table;

    void Load(const std::string& rows) {
        // Sheet builds two separate but equal strings here. Both temporaries live until the call
        // returns, so the pointer from one and the length from the other agree.
        table.MergeText(Sheet(rows).data(), Sheet(rows).size());
    }
};
}  // namespace

TEST_F(StringTableTest, Rows) {
    Load(Row("HELLO", "Hello, world") + Row("AMP", "Tom &amp; Jerry &#65;") +
         "<Row><Cell><Data>ONLY</Data></Cell></Row>\n" + Row("NEXT", "after") +  // no second cell in its own row
         "<Row><Cell>no data here</Cell></Row>\n" +
         Row("SPACED", "  two\nlines ") + Row("NESTED", "<B>bold</B>") + Row("  pad  ", "p"));
    EXPECT_EQ(Std(table.GetString("HELLO")), "Hello, world");
    EXPECT_EQ(Std(table.GetString("AMP")), "Tom & Jerry A");
    EXPECT_EQ(Std(table.GetString("ONLY")), "");  // not "NEXT": the search stops at the next row
    EXPECT_EQ(Std(table.GetString("NEXT")), "after");
    EXPECT_EQ(Std(table.GetString("SPACED")), "  two\nlines ");
    EXPECT_EQ(Std(table.GetString("NESTED")), "");
    EXPECT_EQ(Std(table.GetString("  pad  ")), "p");
    // Eight rows went in; the one whose cell has no Data element adds no label.
    EXPECT_EQ(table.Count(), 7u);
}

TEST_F(StringTableTest, Substitutions) {
    Load(Row("N", "I have %1% coins") + Row("PCT", "100%% sure") + Row("REF", "[%NAME%]") + Row("NAME", "Bo %1%") +
         Row("THIRD", "a%3%b") + Row("SIX", "x%6%y") + Row("ARG", "[%1%]") + Row("MISSREF", "%NOPE%") +
         Row("OPEN", "50% off") + Row("ZERO", "%0%") + Row("BIG", "%99999999999999999999%"));
    kxtest::DbgCapture log;
    struct Case {
        const char* label;
        const char* a1;
        const char* a2;
        const char* expected;
    };
    // An argument that begins with a percent sign is taken as a label reference and has to be
    // closed, so "%x" fails while "100%" goes in as written. The number in BIG has twenty digits,
    // more than 64 bits can hold, and has to be refused rather than wrapped round to some valid
    // argument.
    const Case cases[] = {
        {"N", "40", "", "I have 40 coins"},
        {"PCT", "", "", "100% sure"},
        {"REF", "", "", "[Bo %1%]"},  // a label's text goes in unexpanded
        {"THIRD", "x", "y", "ab"},     // an empty argument substitutes as nothing
        {"SIX", "1", "2", "#####"},    // five arguments at most
        {"ARG", "%NAME%", "", "[Bo %1%]"},  // an argument "%label%" inserts that label's text
        {"ARG", "%%", "", "[%]"},
        {"ARG", "%x", "", "#####"},
        {"ARG", "%x%", "", "#####"},  // no label "x"
        {"ARG", "100%", "", "[100%]"},
        {"MISSREF", "", "", "#####"},
        {"ZERO", "", "", "#####"},
        {"BIG", "", "", "#####"},
        {"NOLABEL", "", "", "#####"},
        {"OPEN", "", "", "50% off"},  // an unclosed percent sign is kept as written
    };
    for (const Case& c : cases) EXPECT_EQ(Std(table.GetString(c.label, c.a1, c.a2)), c.expected) << c.label << " " << c.a1;
    EXPECT_TRUE(log.Contains(" ##### : Missing string for label 'SIX'"));
    EXPECT_TRUE(log.Contains("Non-matched percent (%) escape found in string OPEN, '50% off'"));

    // With an explicit count, a number past the count is an error; the call with two strings above
    // gave "ab" for the same text.
    str args[2] = {"a", "b"};
    EXPECT_EQ(Std(table.GetString("THIRD", 2, args)), "#####");  // argument 3 of 2
}

TEST_F(StringTableTest, FilesMergeAndLoad) {
    box.Write("assets/strings.xml", Sheet(Row("A", "first") + Row("B", "base")));
    box.Write("user/strings_extra.xml", Sheet(Row("B", "override") + Row("C", "new")));
    std::string packed = Sheet(Row("Z", "zipped &lt;z&gt;"));
    // compressBound gives the worst-case size; compress then writes the real one back into length,
    // and the resize drops the unused tail before the length goes into the header.
    uLongf length = compressBound(packed.size());
    std::string stream(length, '\0');
    compress(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(packed.data()), packed.size());
    stream.resize(length);
    box.Write("assets/strings_z.xml",
              kxtest::ByteBuilder().Text("ZXML").U32(uint32_t(length)).U32(uint32_t(packed.size())).Text(stream).String());
    TFile::ScanForResources();

    ASSERT_TRUE(table.LoadStringTable("strings.xml"));
    ASSERT_TRUE(table.MergeStringTable("user:strings_extra.xml"));
    EXPECT_EQ(Std(table.GetString("A")), "first");
    EXPECT_EQ(Std(table.GetString("B")), "override");
    EXPECT_EQ(Std(table.GetString("C")), "new");

    ASSERT_TRUE(table.LoadStringTable("strings_z.xml"));  // a load starts afresh
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(Std(table.GetString("Z")), "zipped <z>");

    // A failed load also empties the table: the row Z read just before is gone.
    EXPECT_FALSE(table.LoadStringTable("missing.xml"));
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_FALSE(table.MergeStringTable("missing.xml"));
}

// A cut or garbled table gives its sound rows and one debug line naming the file, however
// often it is read.
TEST_F(StringTableTest, DamagedFilesAreReported) {
    std::string whole = Sheet(Row("A", "first") + Row("B", "second"));
    std::string flipped = whole;
    // Setting the top bit turns the "f", 0x66, into 0xE6, which opens a three-byte UTF-8 sequence
    // that the following "i" cannot continue.
    flipped[whole.find("first")] ^= static_cast<char>(0x80);
    box.Write("assets/whole.xml", whole);
    // The cut falls just after row B's second Data tag, so label B is complete and the count is
    // still 2.
    box.Write("assets/cut.xml", whole.substr(0, whole.find("second")));
    box.Write("assets/flipped.xml", flipped);
    TFile::ScanForResources();
    struct Case {
        const char* file;
        const char* report;
        size_t rows;
    };
    for (const Case& c : {Case{"whole.xml", nullptr, 2}, Case{"cut.xml", "cut short", 2}, Case{"flipped.xml", "not UTF-8", 2}}) {
        kxtest::DbgCapture log;
        ASSERT_TRUE(table.LoadStringTable(c.file));
        ASSERT_TRUE(table.LoadStringTable(c.file));
        EXPECT_EQ(table.Count(), c.rows) << c.file;
        if (c.report) {
            EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
            EXPECT_TRUE(log.Contains(std::string("TStringTable: ") + c.file + " is damaged")) << log.Joined();
            EXPECT_TRUE(log.Contains(c.report)) << log.Joined();
        } else {
            EXPECT_FALSE(log.Contains("damaged")) << log.Joined();
        }
    }
}

TEST_F(StringTableTest, FlashStrings) {
    Load(Row("FLASH_TITLE", "t") + Row("flash01_02", "x") + Row("other", "o"));
    std::list<str> out;
    table.GetFlashStrings(out);
    // flash01_02 stays out here although the numbered table below lists it: a FLASH_ label takes
    // precedence over the numbered form.
    EXPECT_EQ(out, (std::list<str>{"FLASH_TITLE"}));

    TStringTable numbered;
    std::string sheet = Sheet(Row("flash01_02", "x") + Row("flash7", "y") + Row("flashy", "z"));
    numbered.MergeText(sheet.data(), sheet.size());
    out.clear();
    numbered.GetFlashStrings(out);
    EXPECT_EQ(out, (std::list<str>{"flash01_02", "flash7"}));
}

TEST(StringTableInstance, ResetGivesAnEmptyTable) {
    const char row[] = "<Row><Data>K</Data><Data>v</Data>";
    // One less than the array size leaves out the terminating zero; the row gets by without a
    // closing tag or Cell elements.
    TStringTable::GetInstance()->MergeText(row, sizeof row - 1);
    EXPECT_EQ(Std(TStringTable::GetInstance()->GetString("K")), "v");
    TStringTable::DestroyInstance();
    EXPECT_EQ(TStringTable::GetInstance()->Count(), 0u);
    TStringTable::DestroyInstance();
}
