#include "musicxml/musicxml_reader.h"

#include <algorithm>
#include <cstdlib>

#include "musicxml/held_text.h"
#include "musicxml/part_reader.h"
#include "platform/cp1252.h"

namespace zmusicxml {
namespace reading {

std::string Trimmed(const std::string& text) {
    size_t a = text.find_first_not_of(" \t\r\n"), b = text.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

// "3+2" reads as 5; a number that is not one reads as 0.
int SumOfBeats(const std::string& text) {
    int sum = 0;
    size_t at = 0;
    while (at < text.size()) {
        char* end = nullptr;
        long part = strtol(text.c_str() + at, &end, 10);
        if (end == text.c_str() + at) return 0;
        if (part < 0 || part > 32767) return 0;
        sum += (int)part;
        if (sum > 32767) return 0;
        at = (size_t)(end - text.c_str());
        while (at < text.size() && (text[at] == '+' || text[at] == ' ')) ++at;
    }
    return sum;
}

// The voice labels of a staff in layer order: numbers by value, other labels after them.
bool VoiceBefore(const std::string& a, const std::string& b) {
    char* ea = nullptr;
    char* eb = nullptr;
    long na = strtol(a.c_str(), &ea, 10), nb = strtol(b.c_str(), &eb, 10);
    bool numA = !a.empty() && *ea == '\0', numB = !b.empty() && *eb == '\0';
    if (numA != numB) return numA;
    if (numA && na != nb) return na < nb;
    return a < b;
}

bool Reader::read(const pugi::xml_document& doc, std::string* error) {
    pugi::xml_node root = doc.document_element();
    std::vector<pugi::xml_node> parts;
    for (pugi::xml_node part : root.children("part")) parts.push_back(part);
    if (parts.empty()) return fail(error, "the score has no part");
    int measures = 0;
    std::vector<int> staves;
    if (!sizeOf(parts, &measures, &staves, error)) return false;
    score_.measures.assign((size_t)measures, HostMeasure());
    std::map<std::string, pugi::xml_node> partList;
    for (pugi::xml_node sp : root.child("part-list").children("score-part"))
        partList[sp.attribute("id").value()] = sp;
    int first = 0;
    for (size_t p = 0; p < parts.size(); ++p) {
        pugi::xml_node info = partList[parts[p].attribute("id").value()];
        for (int s = 0; s < staves[p]; ++s) {
            HostStaff staff;
            staff.fullName = Trimmed(info.child_value("part-name"));
            staff.shortName = Trimmed(info.child_value("part-abbreviation"));
            staff.measures.assign((size_t)measures, HostStaffMeasure());
            score_.staves.push_back(std::move(staff));
        }
        score_.partStaves.push_back(staves[p]);
        PartReader reader(*this, parts[p], (int)p, first, staves[p]);
        if (!reader.read()) return fail(error, error_);
        first += staves[p];
    }
    finishRepeatTargets();
    keepPickup();
    credits(root);
    fitTexts();
    for (int m = 0; m < (int)score_.measures.size(); ++m)
        score_.sourceNumbers.push_back(SourceNumber(m));
    return true;
}

// The score's size: the measures of its longest part and the staves of each part; false,
// with the message, past what the reader accepts.
bool Reader::sizeOf(const std::vector<pugi::xml_node>& parts, int* measures,
                    std::vector<int>* staves, std::string* error) {
    for (pugi::xml_node part : parts) {
        int count = 0, most = 1;
        for (pugi::xml_node m : part.children("measure")) {
            ++count;
            for (pugi::xml_node a : m.children("attributes"))
                most = std::max(most, a.child("staves").text().as_int(1));
        }
        if (most > kMaxStavesPerPart)
            return fail(error, "part " + std::string(part.attribute("id").value()) + " has " +
                                   std::to_string(most) + " staves; at most " +
                                   std::to_string(kMaxStavesPerPart) + " are read");
        *measures = std::max(*measures, count);
        staves->push_back(most);
    }
    if (*measures == 0) return fail(error, "the score has no measure");
    if (*measures > kMaxMeasures)
        return fail(error, "the score has " + std::to_string(*measures) +
                               " measures; the host holds at most " + std::to_string(kMaxMeasures));
    int total = 0;
    for (int s : *staves) total += s;
    if (total > kMaxStaves)
        return fail(error, "the score has " + std::to_string(total) + " staves; at most " +
                               std::to_string(kMaxStaves) + " are read");
    if ((int64_t)total * *measures > kMaxStaffMeasures)
        return fail(error, "the score has " + std::to_string(total) + " staves of " +
                               std::to_string(*measures) + " measures, " +
                               std::to_string((int64_t)total * *measures) +
                               " staff measures; at most " + std::to_string(kMaxStaffMeasures) +
                               " are read");
    return true;
}

bool Reader::fail(std::string* error, const std::string& message) {
    *error = message;
    return false;
}

void Reader::lost(const std::string& kind, int mi, int count) {
    lost_.addInMeasure(kind, SourceNumber(mi), count);
}

int Reader::SourceNumber(int mi) const {
    return mi >= 0 && (size_t)mi < numbers_.size() ? numbers_[(size_t)mi] : mi + 1;
}

// 0 when the host has no definition number left: the text is reported lost, never
// written over an earlier definition.
uint16_t Reader::textDefinition(const std::string& text, int mi) {
    auto found = texts_.find(text);
    if (found != texts_.end()) return found->second;
    if (nextText_ == kNoMoreNumbers) {
        lost("text expression past the host's " + std::to_string(kNoMoreNumbers) + " definitions",
             mi);
        return 0;
    }
    uint16_t number = nextText_++;
    texts_[text] = number;
    score_.textDefinitions.push_back({number, text});
    return number;
}

uint16_t Reader::dynamicDefinition(const DynamicRow& row) {
    if (!dynamics_.count(row.number)) {
        dynamics_.insert(row.number);
        score_.textDefinitions.push_back(
            {row.number, zhost::Cp1252ToUtf8(std::string(1, row.glyph))});
    }
    return row.number;
}

// The verse that takes the next syllable of lyric `number` on a staff; a new verse when
// the current one grows past what the exporter reads. Null when the host has no verse
// number left.
HostVerse* Reader::verse(int staff, const std::string& number, size_t adding) {
    auto key = std::make_pair(staff, number);
    auto found = verseOf_.find(key);
    if (found != verseOf_.end()) {
        HostVerse& v = score_.verses[found->second];
        size_t bytes = 0;
        for (const std::string& s : v.syllables) bytes += s.size() + 1;
        if (bytes + adding < kMaxVerseBytes) return &v;
    }
    if (score_.verses.size() >= kNoMoreNumbers) return nullptr;
    HostVerse v;
    v.number = (uint16_t)(score_.verses.size() + 1);
    score_.verses.push_back(v);
    verseOf_[key] = score_.verses.size() - 1;
    return &score_.verses.back();
}

// The source's number of each measure, for the lost report: its `number` where that is
// an integer (a pickup is often 0), else one more than the measure before.
void Reader::measureNumber(int mi, pugi::xml_node measure) {
    if (numbers_.size() < score_.measures.size()) numbers_.resize(score_.measures.size(), 0);
    if (numbersSet_.size() < score_.measures.size())
        numbersSet_.resize(score_.measures.size(), false);
    if (numbersSet_[(size_t)mi]) return;
    std::string text = Trimmed(measure.attribute("number").value());
    char* end = nullptr;
    long value = strtol(text.c_str(), &end, 10);
    bool integer = !text.empty() && *end == '\0' && value >= 0 && value <= 32767;
    numbers_[(size_t)mi] = integer ? (int)value : (mi > 0 ? numbers_[(size_t)mi - 1] + 1 : 1);
    numbersSet_[(size_t)mi] = integer;
    if (mi == 0) implicitFirst_ = std::string(measure.attribute("implicit").value()) == "yes";
}

// How far the notes of a measure reach, over all parts.
void Reader::measureEnd(int mi, const Rational& end) {
    if (ends_.size() < score_.measures.size()) ends_.resize(score_.measures.size());
    if (end > ends_[(size_t)mi]) ends_[(size_t)mi] = end;
}

// A first measure shorter than its time is a pickup: the host's measure holds only beats
// and a beat duration, so the pickup's time is its real length (the next measure keeps
// the time signature).
void Reader::keepPickup() {
    if (ends_.empty() || score_.measures.empty()) return;
    HostMeasure& first = score_.measures[0];
    bool exact = true;
    int64_t length = ends_[0].units(&exact);
    int64_t full = (int64_t)first.beats * first.beatDuration;
    if (!exact || length <= 0 || length >= full) return;
    int64_t beat = first.beatDuration;
    while (beat > 16 && length % beat != 0) beat /= 2;
    if (length % beat != 0 || length / beat > 32767) return;
    first.beats = (int16_t)(length / beat);
    first.beatDuration = (int16_t)beat;
}

// Every text as the host holds it; what it cannot hold is reported, character by
// character, in the measure where a chord symbol holds it.
void Reader::fitTexts() {
    std::map<std::string, int> unheld;
    auto report = [&](int measure) {
        for (const auto& [character, count] : unheld)
            lost_.addInMeasure("character the host cannot hold (shown as ?): " + character, measure,
                               count);
        unheld.clear();
    };
    for (HostStaff& staff : score_.staves) {
        staff.fullName = HeldText(staff.fullName, true, &unheld);
        staff.shortName = HeldText(staff.shortName, true, &unheld);
        for (size_t m = 0; m < staff.measures.size(); ++m)
            for (auto& layer : staff.measures[m].layers)
                for (HostEntry& e : layer) {
                    if (e.chordSuffix.empty()) continue;
                    e.chordSuffix = HeldText(e.chordSuffix, true, &unheld);
                    report(SourceNumber((int)m));
                }
    }
    for (HostText& t : score_.textDefinitions) t.text = HeldText(t.text, false, &unheld);
    for (HostVerse& v : score_.verses)
        for (std::string& syllable : v.syllables) syllable = HeldText(syllable, false, &unheld);
    for (HostPageText& t : score_.pageTexts) t.text = HeldText(t.text, false, &unheld);
    report(-1);
}

// "To Coda" points at the coda sign after it.
void Reader::finishRepeatTargets() {
    for (size_t m = 0; m < score_.measures.size(); ++m)
        for (HostRepeatText& text : score_.measures[m].repeatTexts) {
            if (text.number != kRepeatToCoda) continue;
            for (size_t c = m; c < score_.measures.size() && text.target == 0; ++c)
                for (const HostRepeatText& other : score_.measures[c].repeatTexts)
                    if (other.number == kRepeatCoda) text.target = (int16_t)(c + 1);
        }
}

// Title, composer and the other credits become the host's page texts, each with its role.
// A credit says its role by its credit-type, or by repeating the title or a creator; the
// work's title and creators that no credit shows become page texts of page 1.
void Reader::credits(pugi::xml_node root) {
    struct Known {
        std::string text;
        int role;
    };
    std::vector<Known> known;
    for (const char* title : {"work/work-title", "movement-title"}) {
        std::string text = Trimmed(root.first_element_by_path(title).text().get());
        if (!text.empty()) known.push_back({text, PAGE_TEXT_ROLE_TITLE});
    }
    pugi::xml_node identification = root.child("identification");
    for (pugi::xml_node creator : identification.children("creator")) {
        std::string text = Trimmed(creator.text().get());
        if (!text.empty()) known.push_back({text, CreditRole(creator.attribute("type").value())});
    }
    for (pugi::xml_node rights : identification.children("rights")) {
        std::string text = Trimmed(rights.text().get());
        if (!text.empty()) known.push_back({text, PAGE_TEXT_ROLE_RIGHTS});
    }
    std::vector<bool> shown(known.size(), false);
    for (pugi::xml_node credit : root.children("credit")) {
        std::string text;
        for (pugi::xml_node words : credit.children("credit-words")) {
            std::string part = Trimmed(words.text().get());
            if (part.empty()) continue;
            if (!text.empty()) text += " ";
            text += part;
        }
        if (!text.empty()) {
            int role = CreditRole(credit.child_value("credit-type"));
            for (size_t k = 0; k < known.size(); ++k) {
                if (known[k].text != text) continue;
                if (role == PAGE_TEXT_ROLE_OTHER) role = known[k].role;
                shown[k] = true;
            }
            score_.pageTexts.push_back(
                {(int16_t)std::max(1, std::min(32767, credit.attribute("page").as_int(1))), text,
                 role});
        }
        for (pugi::xml_node image : credit.children("credit-image")) {
            (void)image;
            lost_.add("credit image", 0);
        }
    }
    bool titled = false;
    for (const HostPageText& text : score_.pageTexts)
        titled = titled || text.role == PAGE_TEXT_ROLE_TITLE;
    for (size_t k = 0; k < known.size(); ++k) {
        if (shown[k] || (titled && known[k].role == PAGE_TEXT_ROLE_TITLE)) continue;
        score_.pageTexts.push_back({1, known[k].text, known[k].role});
        titled = titled || known[k].role == PAGE_TEXT_ROLE_TITLE;
    }
}

}  // namespace reading

bool ReadMusicXml(const pugi::xml_document& doc, HostScore* score, LostReport* lost,
                  std::string* error) {
    *score = HostScore();
    reading::Reader reader(*score, *lost);
    if (!reader.read(doc, error)) {
        *score = HostScore();
        return false;
    }
    return true;
}

}  // namespace zmusicxml
