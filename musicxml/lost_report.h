// What a conversion could not carry: one line per kind, with how often it happened and the
// first measure where it did, in the order the kinds were first met.
#pragma once
#include <string>
#include <vector>

namespace zmusicxml {

struct LostKind {
    std::string kind;  // "wedge (hairpin)", "fifth voice on a staff", ...
    int count = 0;
    int firstMeasure = 0;
};

class LostReport {
public:
    void add(const std::string& kind, int measure, int count = 1);
    const std::vector<LostKind>& kinds() const { return kinds_; }
    bool empty() const { return kinds_.empty(); }
    int count(const std::string& kind) const;  // 0 when the kind never happened
    // "lost: wedge (hairpin): 4, first in measure 12", one line each.
    std::string text() const;
    // [{"kind": ..., "count": ..., "firstMeasure": ...}, ...]
    std::string json() const;

private:
    std::vector<LostKind> kinds_;
};

}  // namespace zmusicxml
