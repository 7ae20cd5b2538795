// The dialog templates and version descriptions the libraries carry, read through their
// exported resource table as the host reads them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/resource_types.h"
#include "tests/support/test_support.h"

namespace {

// Looks up dialogs and their items in the resource tables of the two libraries and compares kinds,
// texts and positions with the values expected here. A test gets a library's table first, then a
// dialog by id, then items by id or by label text; a failed lookup gives null, which has to be
// checked before the next step uses it. The pointers lead into the loaded library's own memory and
// stay valid because the library is never closed here.
ModuleHandle Resources(const char* file) {
    void* library = dlopen((testsupport::BinDir() + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    // The symbol is the table itself, so its address is used as the handle without reading a
    // pointer from it.
    return (ModuleHandle)dlsym(library, PLUGIN_RESOURCES_SYMBOL);
}

const ResDialog* Dialog(ModuleHandle module, int id) {
    for (int32_t i = 0; i < module->dialogCount; ++i)
        if (module->dialogs[i].id == id) return &module->dialogs[i];
    return nullptr;
}

// Returns the first match, so a second item with the same id would go unnoticed; the last loop of
// the report test rules that out for ids from 0 up.
const ResDialogItem* Item(const ResDialog* dialog, int id) {
    for (int16_t i = 0; i < dialog->itemCount; ++i)
        if (dialog->items[i].id == id) return &dialog->items[i];
    return nullptr;
}

// Finds an item by its whole text, colon included, for labels whose ids the tests do not know.
// Items without a text are skipped first, since a std::string cannot be built from null.
const ResDialogItem* Label(const ResDialog* dialog, const char* text) {
    for (int16_t i = 0; i < dialog->itemCount; ++i)
        if (dialog->items[i].text && std::string(dialog->items[i].text) == text) return &dialog->items[i];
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
        {20129, 3, RES_ITEM_EDIT, ""},
        {20129, 1, RES_ITEM_DEFBUTTON, "Ok"},
        {20129, 2, RES_ITEM_BUTTON, "Cancel"},
        {20128, 1, RES_ITEM_DEFBUTTON, "Done"},
        {20100, 20101, RES_ITEM_EDIT, ""},
        {20100, 1, RES_ITEM_DEFBUTTON, "OK"},
        {20100, 2, RES_ITEM_BUTTON, "Cancel"},
    };
    for (const ItemCase& c : cases) {
        // Dialog 20100 is looked up in the importer and the other ids in the exporter; a new
        // importer dialog in the table has to be added to this choice.
        const ResDialog* dialog = Dialog(c.dialog == 20100 ? importer : exporter, c.dialog);
        ASSERT_NE(dialog, nullptr) << c.dialog;
        const ResDialogItem* item = Item(dialog, c.id);
        ASSERT_NE(item, nullptr) << c.dialog << " item " << c.id;
        EXPECT_EQ(item->kind, c.kind) << c.dialog << " item " << c.id;
        // EXPECT_STREQ tells null from "", so the edit fields must carry an empty text and not a
        // null one.
        EXPECT_STREQ(item->text, c.text) << c.dialog << " item " << c.id;
    }
    // Used without a null check because the loop above has already stopped the test if dialog
    // 20129 or 20100 is missing.
    EXPECT_STREQ(Dialog(exporter, 20129)->title, "Export Zorve XML Directory");
    EXPECT_NE(Label(Dialog(exporter, 20129), "Directory:"), nullptr);
    EXPECT_STREQ(Dialog(importer, 20100)->title, "Enter name of file XML to be loaded");
    EXPECT_STREQ(exporter->fileDescription, "Export to ZORVEXML Plug-in");
    EXPECT_STREQ(exporter->fileVersion, "1.2");
    EXPECT_STREQ(importer->fileDescription, "Finale Plug-In: importzorvexml");
    EXPECT_STREQ(importer->fileVersion, "1.1");
}

// Each row of the report: its label, found and saved numbers side by side on one line of
// the dialog's left or right column.
struct ReportRow {
    const char* label;
    int found;
    int column;  // 0 left, 1 right
    int line;    // 0..10
};

// The found ids do not follow the layout throughout: the left column has 3 to 12 and then 43, the
// right one 13 to 22 and then 44.
const ReportRow kReportRows[] = {
    {"Measure:", 3, 0, 0},        {"Notes:", 4, 0, 1},
    {"Grace Notes:", 5, 0, 2},    {"Rests:", 6, 0, 3},
    {"Tuplets:", 7, 0, 4},        {"Note Expressions:", 8, 0, 5},
    {"Measure Expressions:", 9, 0, 6}, {"Articulations:", 10, 0, 7},
    {"Lyrics:", 11, 0, 8},        {"Measure Text:", 12, 0, 9},
    {"Staff Systems", 43, 0, 10}, {"Page Text:", 13, 1, 0},
    {"Key Changes:", 14, 1, 1},   {"Time Sig. Changes:", 15, 1, 2},
    {"Clef Changes:", 16, 1, 3},  {"Repeats:", 17, 1, 4},
    {"Text Repeats:", 18, 1, 5},  {"Measure Numbers:", 19, 1, 6},
    {"Chord Symbols:", 20, 1, 7}, {"Measure Graphics:", 21, 1, 8},
    {"Page Graphics:", 22, 1, 9}, {"Smart Shapes:", 44, 1, 10},
};

TEST(Resources, ReportDialogPlacesEveryRowAndTotal) {
    ModuleHandle exporter = Resources("ExportZorveXml.fxt");
    ASSERT_NE(exporter, nullptr);
    const ResDialog* report = Dialog(exporter, 20128);
    ASSERT_NE(report, nullptr);
    EXPECT_STREQ(report->title, "ZORVE Format Statistic Report");
    EXPECT_EQ(report->cx, 323);
    EXPECT_EQ(report->cy, 245);
    EXPECT_STREQ(report->font, "MS Sans Serif");
    EXPECT_EQ(report->fontSize, 8);

    // Indexed by column. The right column is not a plain shift of the left one: labels and found
    // numbers move by 153, saved numbers by 156.
    const int labelX[] = {14, 167}, foundX[] = {92, 245}, savedX[] = {127, 283};
    for (const ReportRow& row : kReportRows) {
        int y = 46 + 11 * row.line;
        const ResDialogItem* label = Label(report, row.label);
        const ResDialogItem* found = Item(report, row.found);
        // A saved number has the id of its found number plus 100: "Measure:" has 3 and 103, "Smart
        // Shapes:" 44 and 144.
        const ResDialogItem* saved = Item(report, row.found + 100);
        ASSERT_TRUE(label && found && saved) << row.label;
        EXPECT_EQ(label->x, labelX[row.column]) << row.label;
        EXPECT_EQ(found->x, foundX[row.column]) << row.label;
        EXPECT_EQ(saved->x, savedX[row.column]) << row.label;
        EXPECT_EQ(label->y, y) << row.label;
        EXPECT_EQ(found->y, y) << row.label;
        EXPECT_EQ(saved->y, y) << row.label;
    }
    const char* totals[] = {"Total Number of Symbols", "Number of saved symbols", "Percentage of saved"};
    for (int i = 0; i < 3; ++i) {
        const ResDialogItem* label = Label(report, totals[i]);
        // The totals have ids 45, 46 and 47 in the order of the texts above, so reordering that
        // array breaks the pairing.
        const ResDialogItem* number = Item(report, 45 + i);
        ASSERT_TRUE(label && number) << totals[i];
        EXPECT_EQ(label->y, number->y) << totals[i];
    }
    // Every item id appears once, so the host's set-number service finds one field.
    std::set<int> ids;
    for (int16_t i = 0; i < report->itemCount; ++i) {
        int id = report->items[i].id;
        // Negative ids may repeat, so they are left out of the uniqueness check.
        if (id < 0) continue;
        // insert reports false in second when the id is already in the set, which marks the
        // duplicate.
        EXPECT_TRUE(ids.insert(id).second) << "item " << id << " twice";
    }
}

}  // namespace
