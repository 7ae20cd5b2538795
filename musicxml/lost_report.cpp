#include "musicxml/lost_report.h"

#include <nlohmann/json.hpp>

namespace zmusicxml {

void LostReport::add(const std::string& kind, int measure, int count) {
    for (LostKind& k : kinds_) {
        if (k.kind == kind) {
            k.count += count;
            return;
        }
    }
    kinds_.push_back({kind, count, measure});
}

int LostReport::count(const std::string& kind) const {
    for (const LostKind& k : kinds_)
        if (k.kind == kind) return k.count;
    return 0;
}

std::string LostReport::text() const {
    std::string out;
    for (const LostKind& k : kinds_)
        out += "lost: " + k.kind + ": " + std::to_string(k.count) + ", first in measure " +
               std::to_string(k.firstMeasure) + "\n";
    return out;
}

std::string LostReport::json() const {
    nlohmann::json list = nlohmann::json::array();
    for (const LostKind& k : kinds_)
        list.push_back({{"kind", k.kind}, {"count", k.count}, {"firstMeasure", k.firstMeasure}});
    return list.dump(2) + "\n";
}

}  // namespace zmusicxml
