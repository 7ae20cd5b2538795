// A part read measure by measure: the layers its voices take, the dispatch of each child of a
// measure to its handler, the hidden rests that fill a voice out, and what a measure leaves
// for the next (clefs, ties and slurs over the barline).
#include "musicxml/part_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zmusicxml {
namespace reading {

PartReader::PartReader(Reader& reader, pugi::xml_node part, int partIndex, int firstStaff,
                       int staves)
    : r_(reader),
      part_(part),
      partIndex_(partIndex),
      firstStaff_(firstStaff),
      staves_(staves),
      layerVoice_((size_t)staves),
      work_((size_t)staves * kHostLayers),
      clefEvents_((size_t)staves),
      carriedClef_((size_t)staves, 0),
      openSlurs_((size_t)staves) {}

// A voice that is drawn on several staves is at home on the staff that holds most of its
// notes over the part.
void PartReader::mapHomeStaves() {
    std::map<std::string, std::map<int, int>> counts;
    for (pugi::xml_node m : part_.children("measure"))
        for (pugi::xml_node n : m.children("note")) {
            int staff = n.child("staff").text().as_int(1);
            if (staff < 1 || staff > staves_) continue;
            ++counts[n.child("voice") ? Trimmed(n.child_value("voice")) : "1"][staff];
        }
    for (auto& [voice, byStaff] : counts) {
        int best = 1, most = -1;
        for (auto& [staff, n] : byStaff)
            if (n > most) best = staff, most = n;
        homeStaff_[voice] = best;
    }
}

// The voices present in a measure of a staff take its layers in the order of their numbers,
// except that a voice tied or slurred over the barline keeps the layer it had (the host
// carries ties and slurs within a layer). The notes of a tuplet stay on the staff where
// it starts, in its voice, even those drawn on another staff.
void PartReader::mapLayers(pugi::xml_node measure, int mi) {
    layers_.clear();
    measureRestOnly_.clear();
    tupletStaff_.clear();
    std::map<int, std::vector<std::string>> voices;
    std::map<std::string, int> openTuplet;  // voice -> staff of its open tuplet
    std::set<std::pair<int, std::string>> sounding, tieStops;
    for (pugi::xml_node n : measure.children("note")) {
        int staff = n.child("staff").text().as_int(1);
        if (staff < 1 || staff > staves_) continue;
        std::string voice = n.child("voice") ? Trimmed(n.child_value("voice")) : "1";
        for (pugi::xml_node tie : n.children("tie"))
            if (std::string(tie.attribute("type").value()) == "stop")
                tieStops.insert({staff, voice});
        bool start = false, stop = false;
        for (pugi::xml_node notations : n.children("notations")) {
            for (pugi::xml_node t : notations.children("tuplet")) {
                std::string type = t.attribute("type").value();
                start = start || type == "start";
                stop = stop || type == "stop";
            }
            for (pugi::xml_node tied : notations.children("tied"))
                if (std::string(tied.attribute("type").value()) == "stop")
                    tieStops.insert({staff, voice});
        }
        if (n.child("chord")) continue;  // a chord note goes with its chord
        auto open = openTuplet.find(voice);
        if (open != openTuplet.end() && open->second != staff) {
            tupletStaff_[n.internal_object()] = open->second;
            staff = open->second;
        } else if (start && n.child("time-modification")) {
            openTuplet[voice] = staff;
        }
        if (stop) openTuplet.erase(voice);
        auto& list = voices[staff];
        if (std::find(list.begin(), list.end(), voice) == list.end()) list.push_back(voice);
        bool measureRest = n.child("rest") && !n.child("type") && !n.child("grace");
        if (!measureRest) sounding.insert({staff, voice});
    }
    for (auto& [staff, list] : voices)
        for (const std::string& voice : list)
            if (!sounding.count({staff, voice})) measureRestOnly_.insert({staff, voice});
    assignLayers(voices);
    // A tie over the barline holds in the host when the voice that now has its layer ends it.
    for (const auto& [staff, layer] : tiedOver_) {
        const std::string& voice = layerVoice_[(size_t)staff - 1][(size_t)layer];
        if (voice.empty() || !tieStops.count({staff, voice}))
            r_.lost(
                "tie over the barline into another layer or staff (not carried through the "
                "package)",
                mi);
    }
}

// Each staff's voices take its layers: those tied or slurred over the barline the layer they
// had, the others the free layers in the order of their numbers, none past four.
void PartReader::assignLayers(std::map<int, std::vector<std::string>>& voices) {
    for (auto& names : layerVoice_) names.fill(std::string());
    for (auto& [staff, list] : voices) {
        std::sort(list.begin(), list.end(), VoiceBefore);
        bool taken[kHostLayers] = {false, false, false, false};
        for (const std::string& voice : list) {
            auto kept = crossing_.find({staff, voice});
            if (kept == crossing_.end()) continue;
            layers_[{staff, voice}] = kept->second;
            taken[kept->second] = true;
        }
        for (const std::string& voice : list) {
            if (layers_.count({staff, voice})) continue;
            int layer = 0;
            while (layer < kHostLayers && taken[layer]) ++layer;
            layers_[{staff, voice}] = layer < kHostLayers ? layer : -1;
            if (layer < kHostLayers) taken[layer] = true;
        }
        for (const std::string& voice : list) {
            int layer = layers_[{staff, voice}];
            if (layer >= 0) layerVoice_[(size_t)staff - 1][(size_t)layer] = voice;
        }
    }
}

// The voices whose last note in the measure is tied on, or that hold a slur still open.
void PartReader::noteCrossings(int mi) {
    crossing_.clear();
    tiedOver_.clear();
    for (int s = 0; s < staves_; ++s) {
        const HostStaffMeasure& sm = r_.score().staves[firstStaff_ + s].measures[mi];
        for (int layer = 0; layer < kHostLayers; ++layer) {
            const std::string& voice = layerVoice_[(size_t)s][(size_t)layer];
            if (voice.empty()) continue;
            for (auto e = sm.layers[layer].rbegin(); e != sm.layers[layer].rend(); ++e) {
                if (e->flags & (ENTRY_FLAG_GRACE | ENTRY_FLAG_HIDDEN)) continue;
                for (const HostNote& n : e->notes)
                    if (n.flags & NOTE_FLAG_TIE_START) {
                        crossing_[{s + 1, voice}] = layer;
                        tiedOver_.insert({s + 1, layer});
                    }
                break;
            }
        }
        // A slur still open: the voice that now holds its first entry's layer keeps it.
        for (auto& [number, ref] : openSlurs_[(size_t)s]) {
            (void)number;
            const std::string& voice = layerVoice_[(size_t)s][(size_t)ref.layer];
            if (!voice.empty()) crossing_[{s + 1, voice}] = ref.layer;
        }
    }
}

// Pitches are read as steps from middle C and alterations from the natural, and encoded
// against the key the host holds for the measure once the measure is read: a key change
// placed with backup at the measure's start counts for every note of the measure.
void PartReader::encodePitches(int mi) {
    int16_t key = r_.score().measures[mi].key;
    int fifths = (int8_t)(key & 0xFF);
    int tonic = TonicLetter(fifths, ((key >> 8) & 0xFF) == 1);
    for (int s = 0; s < staves_; ++s)
        for (auto& layer : r_.score().staves[firstStaff_ + s].measures[mi].layers)
            for (HostEntry& e : layer)
                for (HostNote& n : e.notes) {
                    int letter = ((n.displacement % 7) + 7) % 7;
                    n.alteration = (int16_t)(n.alteration - KeyAlteration(fifths, letter));
                    n.displacement = (int16_t)(n.displacement - tonic);
                }
}

bool PartReader::read() {
    mapHomeStaves();
    int mi = 0;
    for (pugi::xml_node m : part_.children("measure")) {
        if (!measure(m, mi)) return false;
        ++mi;
    }
    HostScore& score = r_.score();
    for (; mi < (int)score.measures.size(); ++mi) {
        if (partIndex_ == 0 && mi > 0) {
            HostMeasure& here = score.measures[mi];
            const HostMeasure& before = score.measures[mi - 1];
            here.key = nextKey_ >= 0 ? nextKey_ : before.key;
            nextKey_ = -1;
            here.beats = before.beats;
            here.beatDuration = before.beatDuration;
        }
        for (int s = 0; s < staves_; ++s)
            score.staves[firstStaff_ + s].measures[mi].clefs = {{carriedClef_[s], 0}};
    }
    finishSlurs();
    return true;
}

bool PartReader::measure(pugi::xml_node node, int mi) {
    // The handler of each child of a measure, by its element's name; the children the host
    // has no place for (print, grouping, ...) are passed over.
    using Handler = bool (PartReader::*)(pugi::xml_node child, int mi);
    static const std::pair<const char*, Handler> kHandlers[] = {
        {"attributes", &PartReader::attributes},
        {"note", &PartReader::note},
        {"backup", &PartReader::backup},
        {"forward", &PartReader::forward},
        {"direction", &PartReader::holdDirection},
        {"harmony", &PartReader::holdHarmony},
        {"barline", &PartReader::barline},
        {"figured-bass", &PartReader::figuredBass},
        {"sound", &PartReader::sound},
    };
    startMeasure(node, mi);
    for (pugi::xml_node child : node.children()) {
        for (const auto& [name, handler] : kHandlers)
            if (strcmp(child.name(), name) == 0 && !(this->*handler)(child, mi)) return false;
        if (t_.overflow) {
            r_.setError("measure " + std::to_string(mi + 1) +
                        ": durations that cannot be added up exactly");
            return false;
        }
    }
    endMeasure(mi);
    return true;
}

// The measure takes the key and time of the one before (the first part sets them), and the
// part's running state starts over.
void PartReader::startMeasure(pugi::xml_node node, int mi) {
    HostScore& score = r_.score();
    HostMeasure& m = score.measures[mi];
    if (partIndex_ == 0) {
        if (mi > 0) {
            const HostMeasure& before = score.measures[mi - 1];
            m.key = nextKey_ >= 0 ? nextKey_ : before.key;
            m.beats = before.beats;
            m.beatDuration = before.beatDuration;
        }
    }
    nextKey_ = -1;
    if (inEnding_) m.flags |= MEASURE_FLAG_ENDING;
    r_.measureNumber(mi, node);
    mapLayers(node, mi);
    t_ = Rational();
    lastOnset_ = Rational();
    last_ = EntryRef();
    chain_.clear();
    for (LayerWork& w : work_) w = LayerWork();
    for (auto& events : clefEvents_) events.clear();
    directions_.clear();
    harmonies_.clear();
}

void PartReader::endMeasure(int mi) {
    // A voice that stops before the measure's end is filled out with hidden rests, as a
    // notation program draws it; a measure shorter than its time (a pickup) stays short.
    Rational end;
    for (const LayerWork& w : work_)
        if (w.end > end) end = w.end;
    for (int s = 0; s < staves_; ++s)
        for (int layer = 0; layer < kHostLayers; ++layer)
            if (!r_.score().staves[firstStaff_ + s].measures[mi].layers[layer].empty())
                fillGap(s, layer, mi, end);
    for (const PendingMark& mark : directions_) direction(mark, mi);
    for (const PendingMark& mark : harmonies_) harmony(mark, mi);
    finishClefs(mi);
    encodePitches(mi);
    noteCrossings(mi);
    if (nextKey_ >= 0 && keyChangeAt_ < end)
        r_.lost("key change inside a measure (it stands from the next measure)", mi);
    r_.measureEnd(mi, end);
}

bool PartReader::backup(pugi::xml_node node, int mi) {
    Rational d;
    if (!duration(node, &d, mi)) return false;
    t_ = t_ - d;
    if (t_ < Rational()) t_ = Rational();
    return true;
}

bool PartReader::forward(pugi::xml_node node, int mi) {
    Rational d;
    if (!duration(node, &d, mi)) return false;
    t_ = t_ + d;
    return true;
}

// Directions and chord symbols hang on the entry at their time: they wait for the measure's
// notes.
bool PartReader::holdDirection(pugi::xml_node node, int) {
    directions_.push_back({t_, node});
    return true;
}

bool PartReader::holdHarmony(pugi::xml_node node, int) {
    harmonies_.push_back({t_, node});
    return true;
}

bool PartReader::figuredBass(pugi::xml_node, int mi) {
    r_.lost("figured bass", mi);
    return true;
}

bool PartReader::sound(pugi::xml_node node, int mi) {
    if (node.attribute("tempo")) r_.lost("tempo (playback)", mi);
    return true;
}

bool PartReader::duration(pugi::xml_node node, Rational* out, int mi) {
    long long d = node.child("duration").text().as_llong(0);
    if (d < 0 || d > kMaxDuration) {
        r_.setError("measure " + std::to_string(mi + 1) + ": a duration of " + std::to_string(d) +
                    " is out of range");
        return false;
    }
    *out = Rational(d) / divisions_;
    return true;
}

int PartReader::hostStaffOf(pugi::xml_node node, int mi) {
    int staff = node.child("staff").text().as_int(1);
    if (staff < 1 || staff > staves_) {
        r_.lost("note or direction on a staff its part has not", mi);
        return -1;
    }
    return staff;
}

HostEntry* PartReader::entry(const EntryRef& ref) {
    if (!ref.valid()) return nullptr;
    auto& layer = r_.score().staves[ref.staff].measures[ref.measure].layers[ref.layer];
    return ref.index < (int)layer.size() ? &layer[ref.index] : nullptr;
}

// Hidden rests fill the time a voice leaves out, so that the host's positions (the sum of
// the durations before an entry) put every note at its time. What rounded durations left
// out is filled with them too.
void PartReader::fillGap(int staff, int layer, int mi, const Rational& to) {
    LayerWork& work = work_[(size_t)staff * kHostLayers + layer];
    if (to < work.end || (to == work.end && work.rounding < Rational(16))) return;
    Rational gap = (to - work.end) * Rational(1024) + work.rounding;
    int64_t units = gap.num / std::max<int64_t>(1, gap.den);
    bool rounded = work.rounding != Rational();
    if (units < 0) units = 0;
    if (rounded) units -= units % 16;
    if (!rounded && Rational(units) != gap)
        r_.lost("gap in a voice that no rest fills exactly", mi);
    if (units > kMaxGapUnits) {
        r_.lost("gap in a voice longer than sixteen whole notes", mi);
        units = kMaxGapUnits;
    }
    work.rounding = rounded ? gap - Rational(units) : Rational();
    auto& entries = r_.score().staves[firstStaff_ + staff].measures[mi].layers[layer];
    Rational at = work.end;
    while (units > 0 && (int)entries.size() < kMaxLayerEntries) {
        int value = 0;
        for (size_t i = 0; i < kNoteTypeCount && value == 0; ++i)
            if (kNoteTypes[i].units <= units) value = kNoteTypes[i].units;
        if (value == 0) break;  // less than the shortest value
        HostEntry rest;
        rest.duration = (int16_t)value;
        rest.flags = ENTRY_FLAG_HIDDEN;
        entries.push_back(rest);
        work.onsets.push_back(at);
        at = at + Rational(value, 1024);
        units -= value;
    }
    if (to > work.end) work.end = to;
}

EntryRef PartReader::entryAt(int staff, int mi, const Rational& time, bool orLast) {
    // Layers 1 and 2 first: the exporter writes what hangs on those.
    const int kOrder[2][2] = {{0, 1}, {2, 3}};
    for (const auto& pair : kOrder) {
        EntryRef best, latest;
        Rational bestOnset, latestOnset;
        for (int layer : pair) {
            const LayerWork& work = work_[(size_t)staff * kHostLayers + layer];
            const auto& entries = r_.score().staves[firstStaff_ + staff].measures[mi].layers[layer];
            for (size_t i = 0; i < work.onsets.size() && i < entries.size(); ++i) {
                if (entries[i].flags & ENTRY_FLAG_HIDDEN) continue;
                const Rational& at = work.onsets[i];
                if (at >= time && (!best.valid() || at < bestOnset)) {
                    best = {firstStaff_ + staff, mi, layer, (int)i};
                    bestOnset = at;
                }
                if (!latest.valid() || at > latestOnset) {
                    latest = {firstStaff_ + staff, mi, layer, (int)i};
                    latestOnset = at;
                }
            }
        }
        if (best.valid()) return best;
        if (orLast && latest.valid()) return latest;
    }
    return EntryRef();
}

// A measure's clef and its changes; a change after the last note of its staff belongs to
// the next measure (it is drawn before the barline as a courtesy).
void PartReader::finishClefs(int mi) {
    for (int s = 0; s < staves_; ++s) {
        HostStaffMeasure& measure = r_.score().staves[firstStaff_ + s].measures[mi];
        Rational latest;
        bool any = false;
        for (int layer = 0; layer < kHostLayers; ++layer)
            for (const Rational& at : work_[(size_t)s * kHostLayers + layer].onsets) {
                if (!any || at > latest) latest = at;
                any = true;
            }
        std::vector<HostClef> clefs = {{carriedClef_[s], 0}};
        int16_t next = -1;
        for (const auto& event : clefEvents_[s]) {
            if (event.first == Rational()) {
                clefs[0].clef = event.second;
                clefs.resize(1);
            } else if (any && event.first <= latest) {
                int64_t position = event.first.units();
                clefs.push_back({event.second, (int32_t)std::min<int64_t>(position, 32767)});
            } else {
                next = event.second;
            }
        }
        measure.clefs = clefs;
        carriedClef_[s] = next >= 0 ? next : clefs.back().clef;
    }
}

// The host marks a slur's two entries and pairs the marks of a staff in turn, so only slurs
// that neither overlap nor touch another on the same staff can be carried.
void PartReader::finishSlurs() {
    for (auto& open : openSlurs_)
        for (auto& pending : open) r_.lost("slur without an end", pending.second.measure);
    std::sort(slurs_.begin(), slurs_.end(), [](const Slur& a, const Slur& b) {
        return a.start.staff != b.start.staff ? a.start.staff < b.start.staff : a.start < b.start;
    });
    std::map<int, EntryRef> lastEnd;
    for (const Slur& slur : slurs_) {
        if (slur.start.staff != slur.stop.staff) {
            r_.lost("slur between two staves", slur.start.measure);
            continue;
        }
        if (!(slur.start < slur.stop)) {
            r_.lost("slur that ends where it starts", slur.start.measure);
            continue;
        }
        auto found = lastEnd.find(slur.start.staff);
        if (found != lastEnd.end() && !(found->second < slur.start)) {
            r_.lost("slur that overlaps or touches another on its staff", slur.start.measure);
            continue;
        }
        lastEnd[slur.start.staff] = slur.stop;
        entry(slur.start)->marks |= ENTRY_MARK_SLUR;
        entry(slur.stop)->marks |= ENTRY_MARK_SLUR;
    }
}

}  // namespace reading
}  // namespace zmusicxml
