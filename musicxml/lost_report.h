// What a conversion could not carry: one entry per step and kind, with how often it happened
// and the measures where it did (the first ones first), in the order the kinds were first met.
// The JSON form is the one `lost.json` schema every command writes and reads:
//   [{"step": "musicxml" | "export" | "import", "kind": TEXT, "count": N,
//     "measures": [measure numbers, at most kMaxMeasures]}, ...]
#pragma once
#include <string>
#include <vector>

namespace zmusicxml {

// The steps of a trip through the package, as `lost.json` names them.
inline constexpr const char* kStepMusicXml = "musicxml";  // MusicXML to the host
inline constexpr const char* kStepExport = "export";      // the host to the package
inline constexpr const char* kStepImport = "import";      // the package to the host

struct LostKind {
    std::string step;  // one of the kStep names
    std::string kind;  // "hairpin (wedge)", "note of a fifth voice on a staff", ...
    int count = 0;
    std::vector<int> measures;  // distinct, in the order met, at most kMaxMeasures
    int firstMeasure() const { return measures.empty() ? -1 : measures.front(); }
};

class LostReport {
public:
    static constexpr size_t kMaxMeasures = 20;

    explicit LostReport(std::string step = kStepMusicXml) : step_(std::move(step)) {}

    // Counts `count` more of `kind` in this report's step; `measure` 0 names no measure.
    void add(const std::string& kind, int measure, int count = 1);
    // The same in a named step, for an account that gathers several steps.
    void add(const std::string& step, const std::string& kind, int measure, int count);
    // Counts `count` more of `kind` in measure `measure`, 0 included (a pickup is often 0).
    void addInMeasure(const std::string& kind, int measure, int count = 1);
    // Adds every entry of `other`, in its own step.
    void merge(const LostReport& other);

    const std::vector<LostKind>& kinds() const { return kinds_; }
    bool empty() const { return kinds_.empty(); }
    int count(const std::string& kind) const;  // 0 when the kind never happened, any step
    int count(const std::string& step, const std::string& kind) const;
    // "lost: hairpin (wedge): 4, first in measure 12", one line each.
    std::string text() const;
    // The lost.json list described above.
    std::string json() const;
    // Reads a lost.json list back; false (and nothing added) when it is not one.
    bool readJson(const std::string& text);

private:
    // Counts in `step`; a measure below 0 names none.
    void record(const std::string& step, const std::string& kind, int measure, int count);

    std::string step_;
    std::vector<LostKind> kinds_;
};

}  // namespace zmusicxml
