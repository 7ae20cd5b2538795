#include "platform/tuplet_ratios.h"

#include <cmath>

namespace zhost {

namespace {

const int kMaxTupletNumber = 0x7FFF;
const double kExact = 1e-6;  // host units: far below one, far above rounding

double Span(const TupletSpan& t, int reference) {
    return t.number > 0 ? (double)t.written * reference / t.number : 0;
}

bool SameKind(const TupletSpan& a, const TupletSpan& b) {
    return a.number == b.number && a.written == b.written;
}

// A ratio a tuplet plausibly has: another than no tuplet at all, and no further from its
// number of notes than 2 in the time of 1 or 6 in the time of 9.
bool Plausible(int number, int reference) {
    return reference != number && 2 * reference >= number && 2 * reference <= 3 * number &&
           reference <= kMaxTupletNumber;
}

// The reference that makes the tuplets of the kind of `tuplets[kind]` fill the measure, the
// others keeping theirs; 0 when none does.
int FillingReference(int64_t measure, int64_t untupled, const std::vector<TupletSpan>& tuplets,
                     size_t kind) {
    double rest = (double)measure - (double)untupled;
    int alike = 0;
    for (const TupletSpan& t : tuplets) {
        if (SameKind(t, tuplets[kind]))
            ++alike;
        else
            rest -= Span(t, t.reference);
    }
    const TupletSpan& t = tuplets[kind];
    if (t.written <= 0 || rest <= 0) return 0;
    double reference = rest / alike * t.number / (double)t.written;
    double whole = std::round(reference);
    if (std::fabs(reference - whole) > kExact || !Plausible(t.number, (int)whole)) return 0;
    return (int)whole;
}

}  // namespace

bool SettleTupletReferences(int64_t measure, int64_t untupled, bool measureFilled,
                            std::vector<TupletSpan>* tuplets) {
    double total = (double)untupled;
    for (TupletSpan& t : *tuplets) {
        t.reference = ConventionalTupletReference(t.number);
        total += Span(t, t.reference);
    }
    if (measure <= 0 || std::fabs(total - (double)measure) <= kExact) return true;
    bool over = total > (double)measure;
    if (over || measureFilled) {
        for (size_t kind = 0; kind < tuplets->size(); ++kind) {
            int reference = FillingReference(measure, untupled, *tuplets, kind);
            if (reference == 0) continue;
            const TupletSpan settled = (*tuplets)[kind];
            for (TupletSpan& t : *tuplets)
                if (SameKind(t, settled)) t.reference = reference;
            return true;
        }
    }
    if (!over) return true;
    for (TupletSpan& t : *tuplets) t.reference = 0;
    return false;
}

int ConventionalTupletReference(int number) {
    if (number < 2 || number > kMaxTupletNumber) return 0;
    int power = 1;
    while (power * 2 < number) power *= 2;
    bool powerOfTwo = power * 2 == number;
    if (powerOfTwo) return number * 3 / 2 <= kMaxTupletNumber ? number * 3 / 2 : 0;
    return power;
}

}  // namespace zhost
