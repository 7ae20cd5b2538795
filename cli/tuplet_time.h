// Time inside a layer with tuplets at their real length: the tuplet record of an entry, and a
// clock that walks a layer's entries and tells where each one starts. show, render and diff
// all count time this way, so a triplet of eighths lasts a quarter in each of them.
//
// A tuplet runs from the entry that starts it over the entries that fill its written span
// (number x unit); each of them lasts its written duration scaled by the tuplet's ratio.
// Grace entries take no time.
#pragma once
#include <cstdint>

#include "platform/document.h"

namespace zcli {

struct TupletFacts {
    int number = 0;     // notes in the tuplet
    int unit = 0;       // their duration unit
    int refNumber = 0;  // notes it stands for
    int refUnit = 0;    // their duration unit
    uint16_t flags = 0;
};

// The tuplet starting at `entry` (its first tuplet record); false when the entry starts none
// or the record gives a count or unit that is not positive.
bool TupletAt(const zhost::Document& document, const uint8_t* entry, TupletFacts* tuplet);

class LayerClock {
public:
    explicit LayerClock(const zhost::Document& document) : document_(document) {}
    // Where `entry` starts; the clock then stands after it.
    int64_t step(const uint8_t* entry);
    // Where the entries stepped over end.
    int64_t now() const;

private:
    const zhost::Document& document_;
    int64_t time_ = 0;           // outside a tuplet: the time reached
    int64_t tupletStart_ = 0;    // inside one: where it began,
    int64_t written_ = 0;        // the written time of its entries so far,
    int64_t span_ = 0;           // its written span (0: no tuplet running)
    int64_t num_ = 1, den_ = 1;  // and its real length over its written length
};

}  // namespace zcli
