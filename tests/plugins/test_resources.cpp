// The strings, dialog templates and version descriptions the libraries carry, read through
// their module handles as the host reads them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "host/win_facilities.h"
#include "platform/system.h"
#include "resources/export_resource_ids.h"
#include "resources/import_resource_ids.h"
#include "tests/support/test_support.h"

namespace {

using zhost::DialogTemplate;
using zhost::DialogTemplateItem;

// Compares the resources built into both libraries with literal values: dialog items and their
// geometry, titles, version texts and strings. Resources turns a library file into the module
// handle the other calls need, or null when it cannot be opened. Dialog reads a template through
// that handle and keeps it, while Item and Label search the kept template by id or by text. The
// pointers they return lead into that kept copy, so they stay usable across tests. Strings take a
// separate path, through WinLoadString into a buffer of the test's own.
ModuleHandle Resources(const char* file) {
    std::string error;
    void* library = zhost::OpenLibrary(testsupport::BinDir() + "/" + file, &error);
    return library == nullptr ? nullptr : zhost::LibraryModule(library);
}

// The template `id` of a module, read once per test program.
const DialogTemplate* Dialog(ModuleHandle module, int id) {
    // The key holds the module as well as the id, since an id is only looked up within one
    // library. A std::map does not move its entries when others are added, so pointers handed out
    // earlier stay valid. A failed load is not stored: it returns null and would be tried again on
    // the next call.
    static std::map<std::pair<ModuleHandle, int>, DialogTemplate> read;
    auto key = std::make_pair(module, id);
    auto found = read.find(key);
    if (found != read.end()) return &found->second;
    DialogTemplate dialog;
    if (!zhost::LoadDialogTemplate(module, (int16_t)id, &dialog)) return nullptr;
    return &(read[key] = dialog);
}

// Returns the first item with the id, or null when there is none. The dialog itself must not be
// null, so callers check it first.
const DialogTemplateItem* Item(const DialogTemplate* dialog, int id) {
    for (const DialogTemplateItem& item : dialog->items)
        if (item.id == id) return &item;
    return nullptr;
}

// The whole text must match, including a final colon: "Measure:" is found, "Measure" would not be.
const DialogTemplateItem* Label(const DialogTemplate* dialog, const char* text) {
    for (const DialogTemplateItem& item : dialog->items)
        if (item.text == text) return &item;
    return nullptr;
}

struct ItemCase {
    int dialog;
    int id;
    ResItemKind kind;
    const char* text;
};

TEST(Resources, DialogsHaveTheirItems) {
    ModuleHandle exporter = Resources("ExportZorveXml.fxt");
    ModuleHandle importer = Resources("ImportZorveXml.fxt");
    ASSERT_NE(exporter, nullptr);
    ASSERT_NE(importer, nullptr);
    const ItemCase cases[] = {
        {20129, 3, RES_ITEM_EDIT, ""},         {20129, 1, RES_ITEM_DEFBUTTON, "Ok"},
        {20129, 2, RES_ITEM_BUTTON, "Cancel"}, {20128, 1, RES_ITEM_DEFBUTTON, "Done"},
        {20100, 20101, RES_ITEM_EDIT, ""},     {20100, 1, RES_ITEM_DEFBUTTON, "OK"},
        {20100, 2, RES_ITEM_BUTTON, "Cancel"},
    };
    for (const ItemCase& c : cases) {
        // 20100 is the importer's dialog; the other ids in the table, 20128 and 20129, belong to
        // the exporter.
        const DialogTemplate* dialog = Dialog(c.dialog == 20100 ? importer : exporter, c.dialog);
        ASSERT_NE(dialog, nullptr) << c.dialog;
        const DialogTemplateItem* item = Item(dialog, c.id);
        ASSERT_NE(item, nullptr) << c.dialog << " item " << c.id;
        EXPECT_EQ(item->kind, c.kind) << c.dialog << " item " << c.id;
        EXPECT_EQ(item->text, c.text) << c.dialog << " item " << c.id;
    }
    // Used without a null check because the loop above has already asserted that this dialog
    // loads; the same holds for 20100 and its item 20101 below.
    EXPECT_EQ(Dialog(exporter, 20129)->title, "Export Zorve XML Directory");
    EXPECT_NE(Label(Dialog(exporter, 20129), "Directory:"), nullptr);
    const DialogTemplate* import = Dialog(importer, 20100);
    EXPECT_EQ(import->title, "Enter name of file XML to be loaded");
    EXPECT_EQ(import->cx, 358);
    EXPECT_EQ(import->cy, 61);
    EXPECT_EQ(import->font, "MS Sans Serif");
    const DialogTemplateItem* edit = Item(import, 20101);
    EXPECT_EQ(edit->x, 31);
    EXPECT_EQ(edit->y, 7);
    EXPECT_EQ(edit->cx, 231);
    EXPECT_EQ(edit->cy, 13);

    zhost::VersionTexts version;
    ASSERT_TRUE(zhost::LoadVersionTexts(exporter, &version));
    EXPECT_EQ(version.fileDescription, "Export to ZORVEXML Plug-in");
    EXPECT_EQ(version.fileVersion, "1.2");
    ASSERT_TRUE(zhost::LoadVersionTexts(importer, &version));
    EXPECT_EQ(version.fileDescription, "Finale Plug-In: importzorvexml");
    EXPECT_EQ(version.fileVersion, "1.1");
}

// Every string the code asks for by id is in its library's table, and a string is cut to
// the buffer with its NUL.
TEST(Resources, StringTablesHoldEveryId) {
    ModuleHandle exporter = Resources("ExportZorveXml.fxt");
    ModuleHandle importer = Resources("ImportZorveXml.fxt");
    ASSERT_TRUE(exporter && importer);
    struct StringCase {
        ModuleHandle* module;
        uint32_t id;
        // Only the beginning of the string is compared, so a long alert can be listed by its first
        // words.
        const char* start;
    };
    const StringCase cases[] = {
        {&exporter, EXPORT_STRING_MENU_COMMAND, "Export in ZORVE XML...1.6"},
        {&exporter, EXPORT_ALERT_PATH, "Path non correct!"},
        {&exporter, EXPORT_QUESTION_OVERWRITE, "Overwrite ZDF File?"},
        {&exporter, EXPORT_ALERT_NO_TABLE_FILE, "File ExportZORVEXML.tab Containing"},
        {&exporter, EXPORT_ALERT_MISSING_CHORD, "Missing Entry in ExportZORVEXML table\nSee the"},
        {&importer, IMPORT_STRING_MENU_COMMAND, "Import from ZORVE XML ..."},
        {&importer, IMPORT_STRING_MENU_NAME, "ImportZorveXml"},
    };
    for (const StringCase& c : cases) {
        char text[1024];
        EXPECT_GT(WinLoadString(*c.module, c.id, text, sizeof text), 0) << c.id;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; otherwise the result is npos.
        EXPECT_EQ(std::string(text).rfind(c.start, 0), 0u) << c.id << ": " << text;
    }
    // Walks the whole range of alert ids, including those the table above does not list, so a gap
    // between the first and the last fails here.
    for (uint32_t id = EXPORT_ALERT_PATH; id <= EXPORT_ALERT_MISSING_CHORD; ++id) {
        char text[1024];
        EXPECT_GT(WinLoadString(exporter, id, text, sizeof text), 0) << id;
    }
    char cut[6];
    // Six bytes hold five characters and the NUL: "Path non correct!" is cut to "Path ", and the
    // returned count leaves out the NUL.
    EXPECT_EQ(WinLoadString(exporter, EXPORT_ALERT_PATH, cut, sizeof cut), 5);
    EXPECT_STREQ(cut, "Path ");
    // The importer has no string under this id. The buffer still holds "Path " from the call
    // before, so the empty result shows that a failed load clears it.
    EXPECT_EQ(WinLoadString(importer, EXPORT_ALERT_PATH, cut, sizeof cut), 0);
    EXPECT_STREQ(cut, "");
}

// Each row of the report: its label, found and saved numbers side by side on one line of
// the dialog's left or right column.
struct ReportRow {
    const char* label;
    // Item id of the found number; the saved number's id is 100 higher, so the row with 3 has its
    // saved number in item 103.
    int found;
    int column;  // 0 left, 1 right
    int line;    // 0..10
};

// The ids run down the left column from 3 to 12 and down the right from 13 to 22; the last row of
// each column breaks the sequence with 43 and 44.
const ReportRow kReportRows[] = {
    {"Measure:", 3, 0, 0},
    {"Notes:", 4, 0, 1},
    {"Grace Notes:", 5, 0, 2},
    {"Rests:", 6, 0, 3},
    {"Tuplets:", 7, 0, 4},
    {"Note Expressions:", 8, 0, 5},
    {"Measure Expressions:", 9, 0, 6},
    {"Articulations:", 10, 0, 7},
    {"Lyrics:", 11, 0, 8},
    {"Measure Text:", 12, 0, 9},
    {"Staff Systems", 43, 0, 10},
    {"Page Text:", 13, 1, 0},
    {"Key Changes:", 14, 1, 1},
    {"Time Sig. Changes:", 15, 1, 2},
    {"Clef Changes:", 16, 1, 3},
    {"Repeats:", 17, 1, 4},
    {"Text Repeats:", 18, 1, 5},
    {"Measure Numbers:", 19, 1, 6},
    {"Chord Symbols:", 20, 1, 7},
    {"Measure Graphics:", 21, 1, 8},
    {"Page Graphics:", 22, 1, 9},
    {"Smart Shapes:", 44, 1, 10},
};

TEST(Resources, ReportDialogPlacesEveryRowAndTotal) {
    ModuleHandle exporter = Resources("ExportZorveXml.fxt");
    ASSERT_NE(exporter, nullptr);
    const DialogTemplate* report = Dialog(exporter, 20128);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->title, "ZORVE Format Statistic Report");
    EXPECT_EQ(report->cx, 323);
    EXPECT_EQ(report->cy, 245);
    EXPECT_EQ(report->font, "MS Sans Serif");
    EXPECT_EQ(report->fontSize, 8);

    // Indexed by the row's column: a left row has its label at 14, found at 92 and saved at 127, a
    // right row at 167, 245 and 283.
    const int labelX[] = {14, 167}, foundX[] = {92, 245}, savedX[] = {127, 283};
    for (const ReportRow& row : kReportRows) {
        int y = 46 + 11 * row.line;
        const DialogTemplateItem* label = Label(report, row.label);
        const DialogTemplateItem* found = Item(report, row.found);
        const DialogTemplateItem* saved = Item(report, row.found + 100);
        // All three must exist before their positions are read; the row's label in the message
        // tells which row failed.
        ASSERT_TRUE(label && found && saved) << row.label;
        EXPECT_EQ(label->x, labelX[row.column]) << row.label;
        EXPECT_EQ(found->x, foundX[row.column]) << row.label;
        EXPECT_EQ(saved->x, savedX[row.column]) << row.label;
        EXPECT_EQ(label->y, y) << row.label;
        EXPECT_EQ(found->y, y) << row.label;
        EXPECT_EQ(saved->y, y) << row.label;
    }
    const char* totals[] = {"Total Number of Symbols", "Number of saved symbols",
                            "Percentage of saved"};
    for (int i = 0; i < 3; ++i) {
        const DialogTemplateItem* label = Label(report, totals[i]);
        // The totals take ids 45, 46 and 47 in the order of the texts above. Only a shared line is
        // required here, not a fixed position.
        const DialogTemplateItem* number = Item(report, 45 + i);
        ASSERT_TRUE(label && number) << totals[i];
        EXPECT_EQ(label->y, number->y) << totals[i];
    }
    // Every item id appears once, so the host's set-number service finds one field.
    std::set<int> ids;
    for (const DialogTemplateItem& item : report->items) {
        int id = item.id;
        // Items with a negative id are left out, so they may repeat.
        if (id < 0) continue;
        // The second part of insert's result is false when the id is already in the set, which
        // marks the repeat.
        EXPECT_TRUE(ids.insert(id).second) << "item " << id << " twice";
    }
}

}  // namespace
