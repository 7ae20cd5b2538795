#include "cli/session_output.h"

#include <stdio.h>

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/progress_bar.h"
#include "platform/shown_text.h"
#include "platform/cp1252.h"
#include "platform/regular_file.h"
#include "platform/system.h"

namespace zcli {

namespace {

// The bar on standard error, for the plug-in that is running; the command began about when
// the program did.
ProgressBar gBar(stderr, ProgressBar::Clock::now());

void PrintAlert(const zhost::AlertShown& alert, const AlertNote& note) {
    gBar.interrupt();
    fprintf(stderr, "%s%s\n", zhost::Cp1252ToUtf8(alert.text).c_str(), note.suffix.c_str());
    if (!note.line.empty()) fprintf(stderr, "  %s\n", note.line.c_str());
}

// The report dialog as a table: its labels and number fields, line by line as they stand
// in the dialog (items at the same height share a line, left to right).
void PrintReport(const zhost::ReportShown& report, ModuleHandle module) {
    zhost::DialogTemplate dialog;
    printf("%s\n", zhost::Cp1252ToUtf8(report.title).c_str());
    if (!zhost::LoadDialogTemplate(module, (int16_t)report.dialogId, &dialog)) {
        printf("%s\n", zhost::Cp1252ToUtf8(report.text).c_str());
        return;
    }
    using Item = zhost::DialogTemplateItem;
    std::vector<const Item*> items;
    for (const Item& item : dialog.items)
        if (item.kind == RES_ITEM_STATIC) items.push_back(&item);
    std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
        return a->y != b->y ? a->y < b->y : a->x < b->x;
    });
    std::string line;
    char cell[64];
    for (size_t i = 0; i < items.size(); ++i) {
        const Item* item = items[i];
        auto number = report.numbers.find(item->id);
        if (item->id >= 0 && number != report.numbers.end())
            snprintf(cell, sizeof cell, " %6ld", (long)number->second);
        else
            snprintf(cell, sizeof cell, "%s%-22.40s", line.empty() ? "  " : "   ",
                     item->text.c_str());
        line += cell;
        if (i + 1 == items.size() || items[i + 1]->y != item->y) {
            line.erase(line.find_last_not_of(' ') + 1);
            printf("%s\n", line.c_str());
            line.clear();
        }
    }
}

// Through a new file and a rename: a link at `path` is replaced, never written through, and
// a failed write leaves the old file whole.
bool WriteJson(const std::string& path, const nlohmann::ordered_json& value, std::string* error) {
    std::string problem;
    if (zhost::ReplaceFile(path, value.dump(2) + "\n", &problem, zhost::MissingFolder::Refuse))
        return true;
    *error = path + ": " + problem;
    return false;
}

}  // namespace

void InstallSessionOutput(zhost::Session& session, ModuleHandle module, bool quiet,
                          const RunFacts& facts) {
    session.quiet = quiet;
    bool drawBar = !quiet && zhost::IsTerminal(stderr);
    session.onAlert = [quiet, facts](const zhost::AlertShown& alert) {
        if (!quiet) PrintAlert(alert, NoteForAlert(alert, zhost::CurrentSession(), facts));
    };
    session.onProgress = [drawBar](long step, long total) {
        if (drawBar) gBar.step(step, total);
    };
    session.onProgressEnd = [drawBar]() {
        if (drawBar) gBar.end();
    };
    session.onReport = [quiet, module](const zhost::ReportShown& report) {
        if (!quiet) PrintReport(report, module);
    };
    session.onWarning = [quiet](const std::string& text) {
        if (!quiet) fprintf(stderr, "zorve: warning: %s\n", zhost::TerminalText(text).c_str());
    };
}

bool WriteAlertsFile(const std::string& path, const zhost::Session& session, std::string* error) {
    nlohmann::ordered_json alerts = nlohmann::ordered_json::array();
    for (const zhost::AlertShown& alert : session.alerts)
        alerts.push_back(nlohmann::ordered_json{
            {"kind", alert.kind}, {"id", alert.id}, {"text", zhost::Cp1252ToUtf8(alert.text)}});
    return WriteJson(path, alerts, error);
}

bool WriteReportFile(const std::string& path, const zhost::Session& session, std::string* error) {
    if (session.reports.empty()) {
        std::string problem;
        if (zhost::RemoveRegularFile(path, &problem)) return true;
        *error = "the old report " + path + " " + problem;
        return false;
    }
    // In item order (the map is ordered by item id).
    nlohmann::ordered_json numbers = nlohmann::ordered_json::object();
    for (const auto& item : session.reports.back().numbers)
        numbers[std::to_string(item.first)] = item.second;
    return WriteJson(path, numbers, error);
}

}  // namespace zcli
