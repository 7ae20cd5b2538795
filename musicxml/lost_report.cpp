/*
 * Gathers losses into one entry per step and kind. Each way in, whether a direct count, a merge or
 * a JSON list, ends in record(), which finds or creates the entry, adds the count and notes the
 * measure. Entries are only appended, so the text and JSON forms list them in the order first met.
 */
#include "musicxml/lost_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/shown_text.h"

namespace zmusicxml {

// Measure 0 becomes -1 here and so names none; addInMeasure passes 0 on as a real measure.
void LostReport::add(const std::string& kind, int measure, int count) {
    record(step_, kind, measure > 0 ? measure : -1, count);
}

void LostReport::add(const std::string& step, const std::string& kind, int measure, int count) {
    record(step, kind, measure > 0 ? measure : -1, count);
}

void LostReport::addInMeasure(const std::string& kind, int measure, int count) {
    record(step_, kind, measure, count);
}

void LostReport::record(const std::string& step, const std::string& rawKind, int measure,
                        int count) {
    // A kind may carry text from the score, which need not be UTF-8.
    const std::string kind = zhost::ValidUtf8(rawKind);
    auto found = std::find_if(kinds_.begin(), kinds_.end(),
                              [&](const LostKind& k) { return k.step == step && k.kind == kind; });
    if (found == kinds_.end()) {
        kinds_.push_back({step, kind, 0, {}});
        found = kinds_.end() - 1;
    }
    // The count grows even when the measure is already listed or the list is full, so it can
    // exceed the number of measures.
    found->count += count;
    std::vector<int>& at = found->measures;
    if (measure >= 0 && at.size() < kMaxMeasures &&
        std::find(at.begin(), at.end(), measure) == at.end())
        at.push_back(measure);
}

void LostReport::merge(const LostReport& other) {
    for (const LostKind& k : other.kinds_) {
        // The whole count goes in with the first measure and the others add 0: 5 losses in
        // measures 3 and 7 stay 5.
        record(k.step, k.kind, k.measures.empty() ? -1 : k.measures.front(), k.count);
        for (size_t i = 1; i < k.measures.size(); ++i) record(k.step, k.kind, k.measures[i], 0);
    }
}

int LostReport::count(const std::string& kind) const {
    int total = 0;
    for (const LostKind& k : kinds_)
        if (k.kind == kind) total += k.count;
    return total;
}

int LostReport::count(const std::string& step, const std::string& kind) const {
    // record() keeps one entry per step and kind, so the first match is the full count.
    for (const LostKind& k : kinds_)
        if (k.step == step && k.kind == kind) return k.count;
    return 0;
}

std::string LostReport::text() const {
    std::string out;
    for (const LostKind& k : kinds_) {
        out += "lost: " + zhost::TerminalText(k.kind) + ": " + std::to_string(k.count);
        if (k.firstMeasure() >= 0) out += ", first in measure " + std::to_string(k.firstMeasure());
        out += "\n";
    }
    return out;
}

std::string LostReport::json() const {
    nlohmann::json list = nlohmann::json::array();
    for (const LostKind& k : kinds_)
        list.push_back(
            {{"step", k.step}, {"kind", k.kind}, {"count", k.count}, {"measures", k.measures}});
    // Kinds carry text from the score, which need not be valid UTF-8: replace, never throw.
    return list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool LostReport::readJson(const std::string& text) {
    // With exceptions turned off, broken JSON gives a discarded value, which fails the array test.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) return false;
    // Items collect in a separate report, so a bad item late in the list leaves this one
    // unchanged.
    LostReport read;
    for (const nlohmann::json& item : list) {
        if (!item.is_object() || !item.contains("step") || !item["step"].is_string() ||
            !item.contains("kind") || !item["kind"].is_string() || !item.contains("count") ||
            !item["count"].is_number_integer())
            return false;
        std::string step = item["step"], kind = item["kind"];
        int count = item["count"];
        read.record(step, kind, -1, count);
        if (item.contains("measures") && item["measures"].is_array())
            for (const nlohmann::json& m : item["measures"])
                if (m.is_number_integer() && m.get<int>() >= 0)
                    read.record(step, kind, m.get<int>(), 0);
    }
    merge(read);
    return true;
}

}  // namespace zmusicxml
