/*
 * Turns written durations into onsets, entry by entry. LayerClock::step asks TupletAt whether a
 * tuplet opens, then advances the plain time or the tuplet's written sum, which now() scales.
 * Entries must be stepped in layer order.
 */
#include "cli/tuplet_time.h"

#include "cli/record_view.h"
#include "host/entry_records.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace zcli {

bool TupletAt(const zhost::Document& document, const uint8_t* entry, TupletFacts* tuplet) {
    if (!(EntryFlags(entry) & ENTRY_FLAG_TUPLET_START)) return false;
    uint32_t number = EntryNumber(entry);
    const zhost::Bytes* record =
        FindRecord(document, TAG_TUPLET, (uint16_t)(number & 0xFFFF), (uint16_t)(number >> 16), 0);
    TupletFacts facts;
    facts.number = (int16_t)Word(record, TUPLET_OFF_NUMBER);
    facts.unit = (int16_t)Word(record, TUPLET_OFF_SYMBOL_DURATION);
    facts.refNumber = (int16_t)Word(record, TUPLET_OFF_REF_NUMBER);
    facts.refUnit = (int16_t)Word(record, TUPLET_OFF_REF_DURATION);
    facts.flags = Word(record, TUPLET_OFF_FLAGS);
    // Positive counts and units keep the span, the clock's divisor, above zero.
    if (facts.number <= 0 || facts.unit <= 0 || facts.refNumber <= 0 || facts.refUnit <= 0)
        return false;
    *tuplet = facts;
    return true;
}

int64_t LayerClock::now() const {
    // Scaling the whole sum from the tuplet's start stops rounding from piling up: three 512s in
    // the time of two end at 341, 682 and exactly 1024.
    return span_ > 0 ? tupletStart_ + written_ * num_ / den_ : time_;
}

int64_t LayerClock::step(const uint8_t* entry) {
    int64_t onset = now();
    // Grace entries return before the tuplet lookup, so they never open one.
    if (EntryFlags(entry) & ENTRY_FLAG_GRACE) return onset;
    TupletFacts tuplet;
    if (TupletAt(document_, entry, &tuplet)) {
        // A new tuplet ends the one before, wherever that had got to.
        time_ = tupletStart_ = onset;
        written_ = 0;
        span_ = (int64_t)tuplet.number * tuplet.unit;
        num_ = (int64_t)tuplet.refNumber * tuplet.refUnit;
        den_ = span_;
    }
    int64_t written = EntryDuration(entry) > 0 ? EntryDuration(entry) : 0;
    if (span_ > 0) {
        written_ += written;
        if (written_ >= span_) {
            // Must precede clearing span_, or now() would return the old time_.
            time_ = now();
            span_ = 0;
        }
    } else {
        time_ += written;
    }
    return onset;
}

}  // namespace zcli
