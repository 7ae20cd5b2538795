#include "platform/import_completion.h"

#include <algorithm>
#include <map>
#include <set>

#include "host/entry_records.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "platform/part_score_reader.h"
#include "platform/tuplet_ratios.h"

namespace zhost {

namespace {

// Where an entry stands in its staff, in the order the exporter walks a staff: measure by
// measure, the layers in turn, the entries in order. Ties and slurs run forward in it.
using StaffPlace = std::tuple<int, int, int>;  // host measure, layer, entry index

StaffPlace PlaceOf(const BuiltFigure& figure) {
    return StaffPlace(std::get<1>(figure.frame), std::get<2>(figure.frame), figure.entryIndex);
}

std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AddressText(const Address& a) {
    return "measure " + std::to_string(a.measure) + ", layer " + std::to_string(a.layer) +
           ", figure " + std::to_string(a.figure);
}

// The working copies of the frames the completion changes, written back at the end.
class Frames {
public:
    explicit Frames(Document& document) : document_(document) {}

    uint8_t* entry(const BuiltFigure& figure) {
        Bytes* entries = frame(figure.frame);
        size_t at = (size_t)figure.entryIndex * ENTRY_RECORD_SIZE;
        if (entries == nullptr || figure.entryIndex < 0 || at + ENTRY_RECORD_SIZE > entries->size())
            return nullptr;
        return entries->data() + at;
    }
    int count(const FrameKey& key) {
        Bytes* entries = frame(key);
        return entries == nullptr ? 0 : (int)(entries->size() / ENTRY_RECORD_SIZE);
    }
    int16_t staffOf(int slot) const { return document_.staffOfSlot(slot); }
    void store() {
        for (auto& [key, entries] : copies_)
            document_.storeFrame(staffOf(std::get<0>(key)), std::get<1>(key), std::get<2>(key),
                                 entries);
    }

private:
    Bytes* frame(const FrameKey& key) {
        auto copy = copies_.find(key);
        if (copy != copies_.end()) return &copy->second;
        const Bytes* stored =
            document_.frame(staffOf(std::get<0>(key)), std::get<1>(key), std::get<2>(key));
        if (stored == nullptr) return nullptr;
        return &copies_.emplace(key, *stored).first->second;
    }

    Document& document_;
    std::map<FrameKey, Bytes> copies_;
};

class Completion {
public:
    Completion(Document& document, PartScores& scores, const CompletionReport& report)
        : document_(document), scores_(scores), report_(report), frames_(document) {}

    void run() {
        for (const PartDocument& part : scores_.documents)
            if (!part.error.empty())
                problem(FileName(part.path) + ": " + part.error + "; what follows is not restored");
        if ((int)document_.slots().size() != scores_.staves) {
            problem("the document has " + std::to_string(document_.slots().size()) +
                    " staves where the part scores built " + std::to_string(scores_.staves) +
                    ": nothing is restored");
            return;
        }
        checkFrames();
        std::vector<Tuplet> tuplets;
        for (const PartDocument& part : scores_.documents) {
            for (const PartScore& score : part.scores) {
                file_ = FileName(part.path);
                indexFigures(score);
                restoreGraces(score);
                std::vector<Slur> slurs;
                for (const HorizontalRead& h : score.horizontals) restore(h, &slurs, &tuplets);
                restoreSlurs(slurs);
            }
        }
        restoreTuplets(tuplets);
        frames_.store();
        for (const auto& [entry, record] : tupletRecords_) {
            uint16_t words[4] = {(uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), 0, 0};
            document_.save(MakeKey(TAG_TUPLET, words), record.data(), record.size());
        }
    }

    CompletionCounts counts;

private:
    struct Slur {
        std::string name;
        const BuiltFigure* start;
        const BuiltFigure* end;
    };
    // A tuplet whose figures are known, kept until the ratios of its layer are settled.
    struct Tuplet {
        std::string name;
        const HorizontalRead* h;
        FrameKey frame;
        int first, last;  // its entries in the frame
        int unit;         // the value of its notes that the record names
        TupletSpan span;
    };

    void problem(const std::string& line) {
        counts.problems++;
        report_(line);
    }
    std::string name(const HorizontalRead& h) const {
        return file_ + ", horizontal " + std::to_string(h.id) + " (" + h.type + ")";
    }

    // A frame holds exactly the entries the importer built from the part scores, each with its
    // notes; where the host's frame differs, the figures in it are not known for sure.
    void checkFrames() {
        for (const BuiltFigure& figure : scores_.figures) {
            const Bytes* stored =
                document_.frame(frames_.staffOf(std::get<0>(figure.frame)),
                                std::get<1>(figure.frame), std::get<2>(figure.frame));
            bool same = stored != nullptr && (int)(stored->size() / ENTRY_RECORD_SIZE) ==
                                                 scores_.entriesPerFrame[figure.frame];
            if (same) {
                const uint8_t* entry =
                    stored->data() + (size_t)figure.entryIndex * ENTRY_RECORD_SIZE;
                same = EntryNoteCount(entry) == (int)figure.notes.size();
            }
            if (!same) unknownFrames_.insert(figure.frame);
        }
    }

    // The figure an address names in the score being restored: null, after a report, when
    // none was built or more than one has that address.
    const BuiltFigure* find(const HorizontalRead& h, const Address& a, const char* which) {
        auto named = figureIndex_.find(std::make_tuple(a.measure, a.layer, a.figure));
        size_t matches = named == figureIndex_.end() ? 0 : named->second.size();
        const BuiltFigure* found = matches > 0 ? &scores_.figures[named->second.front()] : nullptr;
        std::string at = std::string(which) + " address (" + AddressText(a) + ")";
        if (matches == 0 || unknownFrames_.count(found->frame)) {
            problem(name(h) + ": the " + at + " names no figure built; not restored");
            return nullptr;
        }
        if (matches > 1) {
            problem(name(h) + ": the " + at + " names " + std::to_string(matches) +
                    " figures; not restored");
            return nullptr;
        }
        return found;
    }

    // The figures of one score by their address: measure ID, layer, figure ID.
    void indexFigures(const PartScore& score) {
        figureIndex_.clear();
        for (int index : score.figures) {
            const BuiltFigure& f = scores_.figures[index];
            figureIndex_[std::make_tuple(f.measureId, f.layer, f.figureId)].push_back(index);
        }
    }

    void restoreGraces(const PartScore& score) {
        for (int index : score.figures) {
            const BuiltFigure& figure = scores_.figures[index];
            if (!figure.small || figure.graced) continue;
            uint8_t* entry = unknownFrames_.count(figure.frame) ? nullptr : frames_.entry(figure);
            if (entry == nullptr) {
                problem(file_ + ": the grace figure at " +
                        AddressText(Address{figure.measureId, figure.layer, figure.figureId, 0}) +
                        " was not built as the part score has it; not restored");
                continue;
            }
            SetEntryFlags(entry, EntryFlags(entry) | ENTRY_FLAG_GRACE);
            counts.graces++;
        }
    }

    void restore(const HorizontalRead& h, std::vector<Slur>* slurs, std::vector<Tuplet>* tuplets) {
        bool tie = h.type == "TIE", slur = h.type == "SLUR", tuplet = h.type == "TUPLE";
        if (!tie && !slur && !tuplet) return;  // the host has no place for the others here
        if (h.addresses.size() < 2) {
            problem(name(h) + ": it has no end address; not restored");
            return;
        }
        const BuiltFigure* start = find(h, h.addresses[0], "start");
        const BuiltFigure* end = start ? find(h, h.addresses[1], "end") : nullptr;
        if (end == nullptr) return;
        if (tuplet) {
            keepTuplet(h, *start, *end, tuplets);
            return;
        }
        if (!(PlaceOf(*start) < PlaceOf(*end))) {
            problem(name(h) + ": its end comes before its start; not restored");
            return;
        }
        if (tie)
            restoreTie(h, *start, *end);
        else
            slurs->push_back(Slur{name(h), start, end});
    }

    // The note a tie's address names: the chord note of that ID in a chord, the note itself
    // otherwise (CHORD.OR.BEAM 0, or 1). -1 after a report.
    int noteOf(const HorizontalRead& h, const BuiltFigure& figure, const Address& a,
               const char* which) {
        if (figure.rest) {
            problem(name(h) + ": its " + which + " (" + AddressText(a) +
                    ") is a rest; not restored");
            return -1;
        }
        if (!figure.chord && (a.chordNote == 0 || a.chordNote == 1) && !figure.notes.empty())
            return 0;
        for (size_t i = 0; i < figure.notes.size(); ++i)
            if (figure.chord && figure.notes[i].chordNoteId == a.chordNote && a.chordNote != 0)
                return (int)i;
        problem(name(h) + ": its " + which + " (" + AddressText(a) + ") has no note " +
                std::to_string(a.chordNote) + "; not restored");
        return -1;
    }

    // The host's tie joins a note to the same note of the next entry of its layer: the next
    // entry of the frame, or the first of the next measure's frame after the last one.
    bool adjacent(const BuiltFigure& start, const BuiltFigure& end) const {
        if (std::get<0>(start.frame) != std::get<0>(end.frame) ||
            std::get<2>(start.frame) != std::get<2>(end.frame))
            return false;
        if (start.frame == end.frame) return end.entryIndex == start.entryIndex + 1;
        auto entries = scores_.entriesPerFrame.find(start.frame);
        return std::get<1>(end.frame) == std::get<1>(start.frame) + 1 && end.entryIndex == 0 &&
               entries != scores_.entriesPerFrame.end() && start.entryIndex == entries->second - 1;
    }

    void restoreTie(const HorizontalRead& h, const BuiltFigure& start, const BuiltFigure& end) {
        int from = noteOf(h, start, h.addresses[0], "start");
        int to = from < 0 ? -1 : noteOf(h, end, h.addresses[1], "end");
        if (to < 0) return;
        if (std::get<2>(start.frame) != std::get<2>(end.frame)) {
            problem(name(h) + ": it joins two layers, which the host's tie cannot; not restored");
            return;
        }
        if (!adjacent(start, end)) {
            problem(name(h) +
                    ": its notes are not next to each other in their layer, which the "
                    "host's tie cannot carry; not restored");
            return;
        }
        if (start.notes[from].height != end.notes[to].height) {
            problem(name(h) + ": its notes are not on the same staff position (" +
                    std::to_string(start.notes[from].height) + " and " +
                    std::to_string(end.notes[to].height) + "); not restored");
            return;
        }
        uint8_t* first = frames_.entry(start);
        uint8_t* last = frames_.entry(end);
        if (first == nullptr || last == nullptr) return;
        uint8_t* note = EntryNote(first, from);
        SetNoteFlags(note, NoteFlags(note) | NOTE_FLAG_TIE_START);
        note = EntryNote(last, to);
        SetNoteFlags(note, NoteFlags(note) | NOTE_FLAG_TIE_END);
        counts.ties++;
    }

    // The host's mark says only that a slur starts or ends at an entry, and the marks of a
    // staff pair up in turn. So slurs must follow one another: one that overlaps the slur
    // before it cannot be told apart, and one that ends where the next starts would need two
    // marks on one entry.
    void restoreSlurs(std::vector<Slur>& slurs) {
        std::stable_sort(slurs.begin(), slurs.end(), [](const Slur& a, const Slur& b) {
            return PlaceOf(*a.start) < PlaceOf(*b.start);
        });
        std::vector<const Slur*> kept;
        for (const Slur& slur : slurs) {
            if (!kept.empty() &&
                std::get<0>(kept.back()->start->frame) == std::get<0>(slur.start->frame)) {
                StaffPlace before = PlaceOf(*kept.back()->end), begins = PlaceOf(*slur.start);
                if (begins == before) {
                    problem(kept.back()->name +
                            ": it ends on the figure where the next slur starts, "
                            "which one mark cannot carry; not restored");
                    kept.pop_back();
                } else if (begins < before) {
                    problem(slur.name +
                            ": it overlaps the slur before it, which the marks cannot "
                            "carry; not restored");
                    continue;
                }
            }
            kept.push_back(&slur);
        }
        for (const Slur* slur : kept) {
            for (const BuiltFigure* end : {slur->start, slur->end}) {
                uint8_t* entry = frames_.entry(*end);
                if (entry != nullptr)
                    SetEntryMarks(entry, (uint16_t)(EntryMarks(entry) | ENTRY_MARK_SLUR));
            }
            counts.slurs++;
        }
    }

    // TUPLENUMBER as a whole decimal number; 0 when it is not one.
    static int TupletNumber(const std::string& text) {
        size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
        if (first == std::string::npos || last - first + 1 > 5) return 0;
        int value = 0;
        for (size_t i = first; i <= last; ++i) {
            if (text[i] < '0' || text[i] > '9') return 0;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    }

    // Checks a tuplet and keeps it for restoreTuplets; one that cannot be restored is reported.
    void keepTuplet(const HorizontalRead& h, const BuiltFigure& start, const BuiltFigure& end,
                    std::vector<Tuplet>* tuplets) {
        if (start.frame != end.frame) {
            problem(name(h) + ": it crosses from one layer or measure to another; not restored");
            return;
        }
        if (end.entryIndex < start.entryIndex) {
            problem(name(h) + ": its end comes before its start; not restored");
            return;
        }
        int number = TupletNumber(h.tupleNumber);
        if (ConventionalTupletReference(number) == 0) {
            problem(name(h) + ": TUPLENUMBER \"" + h.tupleNumber +
                    "\" is no number of notes of a "
                    "tuplet; not restored");
            return;
        }
        for (int i = start.entryIndex; i <= end.entryIndex; ++i) {
            if (tupletEntries_.count(std::make_pair(start.frame, i))) {
                problem(name(h) + ": it overlaps a tuplet restored before; not restored");
                return;
            }
        }
        int64_t written = 0;
        for (int i = start.entryIndex; i <= end.entryIndex; ++i) {
            const uint8_t* entry = entryAt(start.frame, i);
            if (entry == nullptr) return;
            written += WrittenTime(entry);
        }
        // The unit is the start entry's value; when the tuplet's notes fill `number` equal
        // parts of their written time, that part is the unit, so that the tuplet's span is
        // exactly its entries also for notes of different values.
        int unit = EntryDuration(entryAt(start.frame, start.entryIndex));
        if (written > 0 && written % number == 0 && written / number <= INT16_MAX)
            unit = (int)(written / number);
        if (unit <= 0) {
            problem(name(h) + ": its first figure has no duration; not restored");
            return;
        }
        for (int i = start.entryIndex; i <= end.entryIndex; ++i)
            tupletEntries_.insert(std::make_pair(start.frame, i));
        tuplets->push_back(Tuplet{name(h), &h, start.frame, start.entryIndex, end.entryIndex, unit,
                                  TupletSpan{number, written, 0}});
    }

    uint8_t* entryAt(const FrameKey& frame, int index) {
        BuiltFigure at;
        at.frame = frame;
        at.entryIndex = index;
        return frames_.entry(at);
    }
    static int64_t WrittenTime(const uint8_t* entry) {
        return (EntryFlags(entry) & ENTRY_FLAG_GRACE) ? 0 : std::max<int>(0, EntryDuration(entry));
    }
    int64_t frameTime(const FrameKey& frame, bool untupledOnly) {
        // Through the working copies: the grace figures restored take no time.
        int64_t time = 0;
        for (int i = 0, entries = frames_.count(frame); i < entries; ++i)
            if (!untupledOnly || !tupletEntries_.count(std::make_pair(frame, i)))
                time += WrittenTime(entryAt(frame, i));
        return time;
    }
    int64_t measureTime(int measure) const {
        uint16_t words[4] = {(uint16_t)measure, 0, 0, 0};
        const Bytes* record = document_.find(MakeKey(TAG_MEASURE, words));
        if (record == nullptr || record->size() < MEASURE_RECORD_SIZE) return 0;
        return (int64_t)std::max<int>(0, MeasureBeats(record->data())) *
               std::max<int>(0, MeasureBeatDuration(record->data()));
    }
    // True when a layer of `measure` without tuplets, on any staff, fills `time`.
    bool measureFilled(int measure, int64_t time, const std::set<FrameKey>& tupled) {
        for (int slot = 1; slot <= (int)document_.slots().size(); ++slot)
            for (int layer = 1; layer <= 4; ++layer) {
                FrameKey frame(slot, measure, layer);
                if (!tupled.count(frame) && frameTime(frame, false) == time) return true;
            }
        return false;
    }

    // The tuplets of each layer get the ratio that the layer's written time and the
    // measure's time settle; where none is settled they are reported and left out.
    void restoreTuplets(std::vector<Tuplet>& tuplets) {
        std::map<FrameKey, std::vector<Tuplet*>> byFrame;
        for (Tuplet& t : tuplets) byFrame[t.frame].push_back(&t);
        std::set<FrameKey> tupled;
        for (const auto& [frame, in] : byFrame) tupled.insert(frame);
        for (auto& [frame, in] : byFrame) {
            std::vector<TupletSpan> spans;
            for (const Tuplet* t : in) spans.push_back(t->span);
            int64_t time = measureTime(std::get<1>(frame));
            bool filled = time > 0 && measureFilled(std::get<1>(frame), time, tupled);
            bool settled = SettleTupletReferences(time, frameTime(frame, true), filled, &spans);
            for (size_t i = 0; i < in.size(); ++i) {
                in[i]->span = spans[i];
                if (settled)
                    restoreTuplet(*in[i]);
                else
                    problem(in[i]->name + ": " + std::to_string(spans[i].number) +
                            " notes of a written time of " + std::to_string(in[i]->span.written) +
                            " settle no ratio that fits a measure of " + std::to_string(time) +
                            "; not restored");
            }
        }
    }

    void restoreTuplet(const Tuplet& t) {
        std::vector<uint8_t*> entries;
        for (int i = t.first; i <= t.last; ++i) entries.push_back(entryAt(t.frame, i));
        int number = t.span.number, unit = t.unit;
        uint16_t flags = TUPLET_FLAG_NUMBER_SHOWN |
                         (t.h->upDown == "DOWN" ? TUPLET_FLAG_BELOW : TUPLET_FLAG_ABOVE);
        if (t.h->tupleLine == "TRUE") flags |= TUPLET_FLAG_LINE;
        Bytes record(TUPLET_RECORD_SIZE, 0);
        LeSetS16(record.data(), TUPLET_OFF_NUMBER, (int16_t)number);
        LeSetS16(record.data(), TUPLET_OFF_SYMBOL_DURATION, (int16_t)unit);
        LeSetS16(record.data(), TUPLET_OFF_REF_NUMBER, (int16_t)t.span.reference);
        LeSetS16(record.data(), TUPLET_OFF_REF_DURATION, (int16_t)unit);
        LeSetU16(record.data(), TUPLET_OFF_FLAGS, flags);
        tupletRecords_[EntryNumber(entries.front())] = record;
        SetEntryFlags(entries.front(), EntryFlags(entries.front()) | ENTRY_FLAG_TUPLET_START);
        for (size_t i = 1; i < entries.size(); ++i)
            SetEntryMarks(entries[i], (uint16_t)(EntryMarks(entries[i]) | ENTRY_MARK_IN_TUPLET));
        counts.tuplets++;
    }

    Document& document_;
    PartScores& scores_;
    const CompletionReport& report_;
    Frames frames_;
    std::string file_;
    std::set<FrameKey> unknownFrames_;
    std::map<std::tuple<int, int, int>, std::vector<int>> figureIndex_;
    std::set<std::pair<FrameKey, int>> tupletEntries_;
    std::map<uint32_t, Bytes> tupletRecords_;  // by entry number
};

}  // namespace

CompletionCounts CompleteImport(Document& document, const std::vector<std::string>& partDocuments,
                                const CompletionReport& report) {
    PartScores scores = ReadPartScores(partDocuments);
    return CompleteImport(document, scores, report);
}

CompletionCounts CompleteImport(Document& document, PartScores& scores,
                                const CompletionReport& report) {
    Completion completion(document, scores, report);
    completion.run();
    return completion.counts;
}

}  // namespace zhost
