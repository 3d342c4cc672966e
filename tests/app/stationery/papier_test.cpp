/*
 * Tests the stationery record `CPapier`. They cover its defaults, reading key=value files and
 * JSON, loading a slot according to the global contact source `g_ContactTyp`, the process-wide
 * slots from `GetPapier`, and filling and clearing both item lists. Save results are compared byte
 * for byte with golden fixtures and also checked by an outside Python reader. Files are written
 * raw into the data folder and removed at scope end, so rows and tests do not see each other's
 * files. The scope classes put back the globals they change, so later tests start from the same
 * state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/contacts/sibling_folders.h"
#include "app/settings/stammdaten.h"
#include "app/stationery/papier.h"
#include "framework/base/x_json_value.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/environment.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace papier_test {
namespace {

using test_support::std_string;

// Golden stationery files that `Save` must reproduce exactly.
const std::string kFixtures = std::string(SCRIVLO_TEST_DIR) + "/stationery/fixtures/";
// Python reader run on a file path; it prints the fields it finds as one line of JSON.
const std::string kOracle = std::string(SCRIVLO_SOURCE_DIR) + "/tests/oracles/papier_file.py";

// Binary mode and truncation put exactly these bytes on disk, with no newline translation, and
// replace any earlier file. The temporary stream closes at the end of the statement, so the file
// is complete before the caller reads it.
void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Formats a RECT in the order left, top, right, bottom, so `RECT{25,60,15,20}` gives
// "25,60,15,20", matching the "rand" rows.
std::string rect_text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// `m_items` is a fixed array, so the count of used entries is the number of non-free slots, not
// the array's size.
int used_items(const CPapier& papier)
{
    int n = 0;
    for (const PapierItem& item : papier.m_items)
        n += item.kind != PAPIER_ITEM_FREE ? 1 : 0;
    return n;
}

/// Sets the contact source for one test and puts the previous one back.
class ContactTypScope {
public:
    // Keeps the current source before overwriting it, so the destructor can restore it even when
    // an assertion ends the test early.
    explicit ContactTypScope(int nType) : m_previous(g_ContactTyp) { g_ContactTyp = nType; }
    ~ContactTypScope() { g_ContactTyp = m_previous; }
    // Copying is deleted so the restore runs exactly once.
    ContactTypScope(const ContactTypScope&) = delete;
    ContactTypScope& operator=(const ContactTypScope&) = delete;

private:
    int m_previous;
};

/// Names a slot of the process's stationery for one test and puts the previous name back.
class PapierNameScope {
public:
    // `GetPapier` hands out a record shared by the whole process, so the old name is kept in
    // `m_previous` and written back by the destructor.
    PapierNameScope(int nSlot, const char* pszName) : m_nSlot(nSlot), m_previous(GetPapier(nSlot)->m_name)
    {
        GetPapier(nSlot)->m_name = pszName;
    }
    ~PapierNameScope() { GetPapier(m_nSlot)->m_name = m_previous; }
    PapierNameScope(const PapierNameScope&) = delete;
    PapierNameScope& operator=(const PapierNameScope&) = delete;

private:
    int m_nSlot;
    CString m_previous;
};

/// The fields an independent reader finds in a stationery file, as one line of JSON.
std::string oracle_fields(const std::string& path)
{
    // A failing run is reported, but its output is still returned, so the caller's comparison
    // fails as well.
    const test_support::ToolResult result = test_support::run_python(kOracle, {path});
    EXPECT_EQ(result.exit_status, 0) << path << ": " << result.err;
    return result.out;
}

/// A classic stationery whose texts and fonts hold every separator, umlauts and line breaks.
void fill_classic(CPapier& papier)
{
    papier.m_kind = PAPIER_FORM_CLASSIC;
    // Per `kClassicFields`, the saved name loses '=' and the CR LF but keeps '&', '|' and ';'.
    papier.m_name = test_support::cstring("M\xFCller & S\xF6hne=|B\xFCro;A\r\nZwei");
    papier.m_rand = RECT{25, 60, 15, 20};
    papier.m_rand2 = RECT{25, 100, 15, 25};
    PapierItem& text = papier.m_items[0];
    text.Reset(PAPIER_ITEM_TEXT);
    // The literal is split after "\xDF" because a hex escape would otherwise swallow the following
    // 'e'. When saved, this text loses '|' and '=' but keeps ';' and the CR LF.
    text.text = test_support::cstring("Gr\xFC\xDF" "e|aus=K\xF6ln;\r\nZeile 2");
    text.x = 100;
    text.y = 20;
    text.size = 12;
    text.align = PAPIER_ALIGN_CENTER;
    // Saved as "TimesNewRoman;Bold": '=', '|' and the CR LF are dropped and ';' stays.
    text.font = "Times=New|Roman\r\n;Bold";
    PapierItem& picture = papier.m_items[5];
    picture.Reset(PAPIER_ITEM_PICTURE);
    picture.text = "bilder/logo.png";
    picture.x = 20;
    picture.y = 30;
    picture.size = 50;
    picture.page = PAPIER_PAGE_FIRST;
    // A reset data item is saved with the defaults seen in the oracle fields: size 100, x and y
    // 10, font Arial.
    papier.m_items[7].Reset(PAPIER_ITEM_DATA);
    // A classic stationery never writes new-form items.
    PapierItem2 ignored;
    // Item2 lines are ';'-separated; `kClassicFields` shows an empty "items2", so this one is not
    // written.
    ignored.Parse("2;not written");
    papier.AddItem2(ignored);
}

/// A new-form stationery with the same kinds of texts, and a classic item that is not written.
void fill_new_form(CPapier& papier)
{
    papier.m_kind = PAPIER_FORM_NEW;
    papier.m_name = "Gremvo Vorlage";
    papier.m_rand = RECT{20, 45, 10, 20};
    papier.m_rand2 = RECT{20, 100, 10, 20};
    PapierItem2 text;
    text.typ = PAPIER_ITEM2_TEXT;
    // Saved as "...e analle|\r\nZeile": in new-form names ';' and '=' are dropped, while '|' and
    // the CR LF stay.
    text.name = test_support::cstring("Gr\xFC\xDF" "e; an=alle|\r\nZeile");
    text.draw = RECT{1200, 400, 1900, 450};
    text.size = 11;
    text.align = PAPIER_ALIGN_RIGHT;
    text.page = PAPIER_PAGE_FIRST;
    text.bold = TRUE;
    // Saved as "ArialBlack|"; the new form drops ';', '=' and the CR LF from fonts.
    text.font = "Arial;Black=\r\n|";
    text.group = 3;
    text.color = RGB(200, 0, 0);
    text.underline = TRUE;
    papier.AddItem2(text);
    PapierItem2 line;
    line.typ = PAPIER_ITEM2_LINE;
    line.draw = RECT{200, 2800, 1900, 2850};
    // `RGB(0,128,255)` is 0x00FF8000, which the oracle prints as 16744448.
    line.color = RGB(0, 128, 255);
    papier.AddItem2(line);
    PapierItem2 picture;
    picture.typ = PAPIER_ITEM2_PICTURE;
    picture.name = "logo.png";
    picture.draw = RECT{100, 100, 600, 400};
    // The all-ones colour is expected back unchanged as 4294967295.
    picture.color = 0xFFFFFFFF;
    papier.AddItem2(picture);
    // Classic items are '|'-separated; the golden "items" list is empty, so the new form does not
    // write this one.
    papier.m_items[0].Parse("2|not written|1|2|3|0");
}

// Expected oracle lines with keys in alphabetical order. The classic items appear in slot order
// without gaps, and the trailing "\n" ends the line the oracle prints.
const char kClassicFields[] =
    R"({"form":"classic","items":[{"align":1,"font":"TimesNewRoman;Bold","kind":2,"page":0,"size":12,)"
    R"("text":"Gr\u00fc\u00dfeausK\u00f6ln;\r\nZeile 2","x":100,"y":20},{"align":0,"font":"Arial","kind":1,)"
    R"("page":1,"size":50,"text":"bilder/logo.png","x":20,"y":30},{"align":0,"font":"Arial","kind":3,"page":0,)"
    R"("size":100,"text":"","x":10,"y":10}],"items2":[],"name":"M\u00fcller & S\u00f6hne|B\u00fcro;AZwei",)"
    R"("rand":[25,60,15,20],"rand2":[25,100,15,25]})"
    "\n";
const char kNewFormFields[] =
    R"({"form":"new","items":[],"items2":[{"align":2,"bold":true,"color":200,"draw":[1200,400,1900,450],)"
    R"("font":"ArialBlack|","group":3,"name":"Gr\u00fc\u00dfe analle|\r\nZeile","page":1,"size":11,"typ":2,)"
    R"("underline":true},{"align":0,"bold":false,"color":16744448,"draw":[200,2800,1900,2850],"font":"Arial",)"
    R"("group":0,"name":"","page":0,"size":100,"typ":3,"underline":false},{"align":0,"bold":false,)"
    R"("color":4294967295,"draw":[100,100,600,400],"font":"Arial","group":0,"name":"logo.png","page":0,)"
    R"("size":100,"typ":1,"underline":false}],"name":"Gremvo Vorlage","rand":[20,45,10,20],"rand2":[20,100,10,20]})"
    "\n";

} // namespace

TEST(PapierTest, NewRecordHasTheDefaults)
{
    const CPapier papier;
    EXPECT_EQ(papier.m_kind, PAPIER_FORM_CLASSIC);
    EXPECT_EQ(std_string(papier.m_name), "");
    EXPECT_EQ(papier.m_slot, 0);
    EXPECT_EQ(rect_text(papier.m_rand), "20,60,10,20");
    EXPECT_EQ(rect_text(papier.m_rand2), "20,100,10,20");
    EXPECT_EQ(used_items(papier), 0);
    EXPECT_EQ(papier.GetItem2Count(), 0);
}

// Each record starts as new-form, so the rows show that `ReadFile` returns it to classic unless an
// "adrpos" or "item2" line appears.
TEST(PapierTest, ReadFileTakesTheLinesByKey)
{
    struct Row {
        const char* point;
        std::string bytes;
        int kind;
        const char* name;
        const char* rand;
        const char* rand2;
        int items;
        int items2;
    };
    const Row rows[] = {
        {"only a name", "name=Test\r\n", PAPIER_FORM_CLASSIC, "Test", "20,60,10,20", "20,100,10,20", 0, 0},
        {"a second = cuts the value", "name=A=B\n", PAPIER_FORM_CLASSIC, "A", "20,60,10,20", "20,100,10,20", 0, 0},
        {"missing margins are 0", "rand=1,2\nrand2=5,6,7,8,9\n", PAPIER_FORM_CLASSIC, "", "1,2,0,0", "5,6,7,8", 0, 0},
        {"keys have case, no = no line", "Name=X\nname\nfoo=bar\n", PAPIER_FORM_CLASSIC, "", "20,60,10,20",
         "20,100,10,20", 0, 0},
        {"later lines win", "name=A\r\nrand=1,2,3,4\r\nname=B\r\nrand=5,6,7,8\r\n", PAPIER_FORM_CLASSIC, "B",
         "5,6,7,8", "20,100,10,20", 0, 0},
        {"adrpos moves the first top", "adrpos=25,45\r\n", PAPIER_FORM_NEW, "", "20,45,10,20", "20,100,10,20", 0, 0},
        {"adrpos -1 keeps the top", "rand=20,30,10,20\nadrpos=25,-1\n", PAPIER_FORM_NEW, "", "20,30,10,20",
         "20,100,10,20", 0, 0},
        {"adrpos wins over a later rand", "adrpos=25,45\nrand=20,30,10,20\n", PAPIER_FORM_NEW, "", "20,45,10,20",
         "20,100,10,20", 0, 0},
        {"item2 makes it new-form", "item2=2;Text\n", PAPIER_FORM_NEW, "", "20,60,10,20", "20,100,10,20", 0, 1},
        {"both lists keep what they read", "name=\xC4\r\nitem=2|a|1|2|3|0\r\nitem2=3;;1;2;3\r\nitem=1|b\r\n",
         PAPIER_FORM_NEW, "\xC4", "20,60,10,20", "20,100,10,20", 2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.point);
        const std::string path = app_test::data_file("read_file.txt");
        const test_support::RemovedAtScopeEnd removed {path};
        write_bytes(path, row.bytes);
        CPapier papier;
        papier.m_kind = PAPIER_FORM_NEW;
        ASSERT_TRUE(papier.ReadFile(path.c_str()));
        EXPECT_EQ(papier.m_kind, row.kind);
        EXPECT_EQ(std_string(papier.m_name), row.name);
        EXPECT_EQ(rect_text(papier.m_rand), row.rand);
        EXPECT_EQ(rect_text(papier.m_rand2), row.rand2);
        EXPECT_EQ(used_items(papier), row.items);
        EXPECT_EQ(papier.GetItem2Count(), row.items2);
    }
}

TEST(PapierTest, ReadFileTakesOneHundredItemsAndReadsCrLfAndLfAlike)
{
    std::string lf = "name=Viele\n";
    // The loop runs `MaxItems`+1 times; only the first `MaxItems` lines are kept, in order, so the
    // last kept slot holds text "99".
    for (int i = 0; i <= CPapier::MaxItems; ++i)
        lf += "item=2|" + std::to_string(i) + "|1|2|10|0|0|Arial\n";
    std::string crlf;
    // Builds the CR LF variant by replacing each '\n', so both inputs carry the same fields.
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    for (const std::string* bytes : {&lf, &crlf}) {
        const std::string path = app_test::data_file("many_items.txt");
        const test_support::RemovedAtScopeEnd removed {path};
        write_bytes(path, *bytes);
        CPapier papier;
        ASSERT_TRUE(papier.ReadFile(path.c_str()));
        EXPECT_EQ(std_string(papier.m_name), "Viele");
        EXPECT_EQ(used_items(papier), CPapier::MaxItems);
        EXPECT_EQ(std_string(papier.m_items[CPapier::MaxItems - 1].text), "99");
        EXPECT_EQ(std_string(papier.m_items[0].font), "Arial");
    }
}

TEST(PapierTest, ReadFileOfAMissingFileIsFalse)
{
    CPapier papier;
    EXPECT_FALSE(papier.ReadFile(app_test::data_file("no_such_papier.txt").c_str()));
}

TEST(PapierTest, ReadJsonTakesNameMarginsAndItems)
{
    XJsonValue value;
    ASSERT_TRUE(value.Parse(R"({"name":"Rechnung","rand2":{"l":20,"t":90,"r":10,"b":25},)"
                            R"("items":[{"typ":2,"name":"Firma<br>Stra\u00dfe","color":"#00F"},{"typ":3}]})"));
    CPapier papier;
    EXPECT_TRUE(papier.ReadJson(value));
    EXPECT_EQ(std_string(papier.m_name), "Rechnung");
    // Without "rand" the first page has no margins at all.
    EXPECT_EQ(rect_text(papier.m_rand), "0,0,0,0");
    EXPECT_EQ(rect_text(papier.m_rand2), "20,90,10,25");
    ASSERT_EQ(papier.GetItem2Count(), 2);
    EXPECT_EQ(std_string(papier.GetItem2(0)->name), "Firma\r\nStra\xDF" "e");
    EXPECT_EQ(papier.GetItem2(0)->color, RGB(0, 0, 15));
    EXPECT_EQ(papier.GetItem2(1)->typ, PAPIER_ITEM2_LINE);
}

TEST(PapierTest, LoadFollowsTheContactSource)
{
    const std::string own = app_test::data_file("papier3.txt");
    const test_support::RemovedAtScopeEnd removed {own};
    // `Load(3)` reads papier3.txt of the own data folder for sources 0 and 5.
    write_bytes(own, "name=Eigenes\r\nrand=1,2,3,4\r\nitem=2|x|1|2|3|0\r\n");
    struct Row {
        int source;
        const char* name;
        const char* rand;
        int items;
    };
    const Row rows[] = {
        {0, "Eigenes", "1,2,3,4", 1},
        {5, "Eigenes", "1,2,3,4", 1},
        // Invoicing 11 keeps stationery in its options: an empty option is no stationery, even
        // with a file of the slot in the own data folder.
        {12, "Briefpapier 4", "20,60,10,20", 0},
        {11, "Briefpapier 4", "20,60,10,20", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        const ContactTypScope source(row.source);
        CPapier papier;
        // A used item before `Load` shows that `Load` clears earlier items; with sources 11 and 12
        // the count drops to 0.
        papier.m_items[4].Reset(PAPIER_ITEM_TEXT);
        EXPECT_TRUE(papier.Load(3));
        EXPECT_EQ(papier.m_slot, 3);
        EXPECT_EQ(std_string(papier.m_name), row.name);
        EXPECT_EQ(rect_text(papier.m_rand), row.rand);
        EXPECT_EQ(used_items(papier), row.items);
    }
}

TEST(PapierTest, LoadReadsTheInvoicingProgramsDataFolder)
{
    constexpr int kBelvano8 = 9;
    // Ends last: the program's folder is looked up again once the settings and HOME are back.
    const contacts_test::ContactSourcesRestored sources;
    const test_support::RemovedAtScopeEnd removed {app_test::data_file("papier3.txt")};
    const test_support::TempDir home;
    test_support::ScopedEnvironment environment;
    environment.set("HOME", home.path().c_str());
    const test_support::TempDir sibling;
    sibling.write("daten/papier3.txt", "name=Belvano\r\nadrpos=20,50\r\n");
    // The sibling folder holds its own papier3.txt. The own copy written below must lose, and the
    // sibling's "adrpos=20,50" makes the record new-form with a top of 50.
    CStammdaten().SetSourcePath(kBelvano8, 1, sibling.path().c_str());
    GetBelvano8Path("", TRUE);
    write_bytes(app_test::data_file("papier3.txt"), "name=Eigenes\r\n");
    const ContactTypScope source(kBelvano8);
    CPapier papier;
    EXPECT_TRUE(papier.Load(3));
    EXPECT_EQ(std_string(papier.m_name), "Belvano");
    EXPECT_EQ(papier.m_kind, PAPIER_FORM_NEW);
    EXPECT_EQ(rect_text(papier.m_rand), "20,50,10,20");
}

TEST(PapierTest, LoadWithoutAFileGivesTheNumberedName)
{
    const ContactTypScope source(0);
    CPapier papier;
    papier.m_kind = PAPIER_FORM_NEW;
    papier.m_name = "alt";
    // Slot 6 without a file becomes classic and is named with the slot number plus one,
    // "Briefpapier 7".
    EXPECT_TRUE(papier.Load(6));
    EXPECT_EQ(papier.m_kind, PAPIER_FORM_CLASSIC);
    EXPECT_EQ(std_string(papier.m_name), "Briefpapier 7");
    EXPECT_EQ(rect_text(papier.m_rand2), "20,100,10,20");
}

TEST(PapierTest, LoadOfAFileThatDoesNotOpenIsFalseWithTheRecordReset)
{
    const ContactTypScope source(0);
    const std::string folder = app_test::data_file("papier5.txt");
    const test_support::RemovedAtScopeEnd removed {folder};
    // A folder under the file's name cannot be opened as a file. `Load` then returns false and
    // leaves an empty name rather than the numbered one.
    std::filesystem::create_directory(folder);
    CPapier papier;
    papier.m_name = "alt";
    papier.m_items[0].Reset(PAPIER_ITEM_TEXT);
    EXPECT_FALSE(papier.Load(5));
    EXPECT_EQ(std_string(papier.m_name), "");
    EXPECT_EQ(used_items(papier), 0);
}

TEST(PapierTest, GetPapierGivesSlotZeroOutsideTheEightSlots)
{
    // Only slots 0 to 7 have their own record; any other index gets slot 0's record.
    EXPECT_EQ(GetPapier(-1), GetPapier(0));
    EXPECT_EQ(GetPapier(8), GetPapier(0));
    EXPECT_NE(GetPapier(7), GetPapier(0));
    EXPECT_NE(GetPapier(3), GetPapier(4));
}

TEST(PapierTest, PapierDisplayNameFallsBackToTheNumber)
{
    const PapierNameScope named(2, "Rechnungen");
    const PapierNameScope unnamed(3, "");
    EXPECT_EQ(std_string(PapierDisplayName(2)), "Rechnungen");
    // An empty name falls back to the slot number plus one.
    EXPECT_EQ(std_string(PapierDisplayName(3)), "Briefpapier 4");
}

TEST(PapierTest, AddItemPassesThroughTheLineForm)
{
    CPapier papier;
    papier.m_items[0].Reset(PAPIER_ITEM_PICTURE);
    PapierItem item(PAPIER_ITEM_TEXT);
    item.text = "a|b=c\r\nd\ne";
    // Slot 0 is taken, so the first free slot is 1. The stored text loses '|' and '=', and a lone
    // "\n" becomes "\r\n".
    EXPECT_EQ(papier.AddItem(item), 1);
    EXPECT_EQ(std_string(papier.m_items[1].text), "abc\r\nd\r\ne");

    for (int i = 2; i < CPapier::MaxItems; ++i)
        EXPECT_EQ(papier.AddItem(item), i);
    EXPECT_EQ(papier.AddItem(item), -1);
    // With every slot used and no data item, neither call can place one.
    EXPECT_EQ(papier.FindOrAddDataItem(), -1);

    papier.m_items[40].Reset();
    // Freeing slot 40 lets a data item be created there; the second call finds that item instead
    // of adding another.
    EXPECT_EQ(papier.FindOrAddDataItem(), 40);
    EXPECT_EQ(papier.m_items[40].kind, PAPIER_ITEM_DATA);
    EXPECT_EQ(papier.FindOrAddDataItem(), 40);
}

TEST(PapierTest, ClearItemsKeepsTheForm)
{
    CPapier papier;
    fill_new_form(papier);
    // `ClearItems2` empties only the new-form list, so the classic item set by `fill_new_form`
    // stays.
    papier.ClearItems2();
    EXPECT_EQ(papier.GetItem2Count(), 0);
    EXPECT_EQ(used_items(papier), 1);
    fill_new_form(papier);
    papier.ClearItems();
    EXPECT_EQ(papier.GetItem2Count(), 0);
    EXPECT_EQ(used_items(papier), 0);
    EXPECT_EQ(papier.m_kind, PAPIER_FORM_NEW);
    // An index outside the list hands out the spare item, reset.
    papier.GetItem2(3)->typ = PAPIER_ITEM2_TEXT;
    EXPECT_EQ(papier.GetItem2(-1)->typ, 0);
}

TEST(PapierTest, SaveWritesTheGoldenFilesThatOutsideReadersAccept)
{
    struct Row {
        const char* golden;
        void (*fill)(CPapier&);
        const char* fields;
    };
    const Row rows[] = {
        {"classic_papier.txt", fill_classic, kClassicFields},
        {"new_form_papier.txt", fill_new_form, kNewFormFields},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.golden);
        const std::string golden = kFixtures + row.golden;
        const std::string saved = app_test::data_file("papier6.txt");
        const test_support::RemovedAtScopeEnd removed {saved};
        CPapier papier;
        row.fill(papier);
        ASSERT_TRUE(papier.Save(6));
        EXPECT_EQ(papier.m_slot, 6);
        // `cmp` exits 0 only for identical bytes, and `iconv` only if every byte is valid in the
        // CP1252 code page.
        EXPECT_EQ(test_support::run_tool({"cmp", golden, saved}).exit_status, 0);
        EXPECT_EQ(test_support::run_tool({"iconv", "-f", "CP1252", "-t", "UTF-8", saved}).exit_status, 0);
        EXPECT_EQ(oracle_fields(golden), row.fields);
        EXPECT_EQ(oracle_fields(saved), row.fields);

        // Read, save and read again: the same bytes.
        const ContactTypScope source(0);
        CPapier reread;
        ASSERT_TRUE(reread.Load(6));
        ASSERT_TRUE(reread.Save(6));
        EXPECT_EQ(test_support::run_tool({"cmp", golden, saved}).exit_status, 0);
    }
}

TEST(PapierTest, SaveIntoAReadOnlyFolderIsFalseAndKeepsTheOldFile)
{
    const std::string path = app_test::data_file("papier4.txt");
    const test_support::RemovedAtScopeEnd removed {path};
    CPapier papier;
    fill_classic(papier);
    ASSERT_TRUE(papier.Save(4));
    const std::string before = test_support::read_file(path);
    {
        const app_test::ReadOnlyDataFolder readOnly;
        ASSERT_TRUE(readOnly.active());
        papier.m_name = "Neu";
        EXPECT_FALSE(papier.Save(4));
    }
    EXPECT_EQ(test_support::read_file(path), before);
}

} // namespace papier_test
} // namespace
