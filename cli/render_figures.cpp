/*
 * Draws the figures of a staff layer as SVG text appended to a shared Pen. startSystem must come
 * first, since it supplies the staff middles that the drawing reads; drawLayer then runs per
 * staff, layer and measure, and endSystem closes the line while those middles are still current.
 * Within drawLayer, accidentals, positions and beams are settled for the whole layer before
 * figure() takes the figures one by one. notes() leaves the extent of the heads and the stem
 * direction in members, from which slur() and marks() place their signs. Open ties and slurs are
 * members too, so they reach across measures.
 */
#include "cli/render_figures.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "cli/figure_geometry.h"
#include "cli/render_beams.h"
#include "cli/render_marks.h"
#include "cli/svg_glyphs.h"

namespace zcli {

namespace {

const double kGraceScale = 0.65;
const double kGraceStep = 14;  // room of one grace figure before the figure it leads to
const char kHiddenOpacity[] = "0.35";

// Ledger lines from the staff out to the note.
void DrawLedgers(Pen& pen, double x, double middleY, int position, int lines, double half) {
    // The first ledger line lies two positions beyond the outer staff line: a note at top + 1
    // needs none, one at top + 3 gets a single line at top + 2.
    for (int p = TopPosition(lines) + 2; p <= position; p += 2)
        pen.line(x - half - 4, PositionY(middleY, p), x + half + 4, PositionY(middleY, p), 1.2,
                 " class=\"ledger\"");
    for (int p = BottomPosition(lines) - 2; p >= position; p -= 2)
        pen.line(x - half - 4, PositionY(middleY, p), x + half + 4, PositionY(middleY, p), 1.2,
                 " class=\"ledger\"");
}

void DrawDots(Pen& pen, int dots, double x, double y, int position) {
    double dotY =
        (position % 2 == 0) ? y - kSpace / 2 : y;  // a dot on a line moves up into the space
    for (int i = 0; i < dots; ++i)
        pen.out += "<circle cx=\"" + Num(x + 6 * i) + "\" cy=\"" + Num(dotY) + "\" r=\"1.8\"/>";
}

}  // namespace

// Works in two passes, because PlanBeams needs the x of every figure before the first stem can be
// drawn. The tuplet count is local and does not carry over into the next call.
void FigureDrawer::drawLayer(const std::vector<FigureFacts>& figures, const KeyFacts& key,
                             size_t staff, int layer, bool otherLayers, double measureX,
                             const MeasurePlan& plan, int beatUnits) {
    std::vector<std::vector<int>> accidentals = ShownAccidentals(figures, key);
    // Grace figures stand before the next figure.
    std::vector<double> xs;
    for (size_t f = 0; f < figures.size(); ++f) {
        double at = measureX + OnsetOffset(plan, figures[f].onset);
        if (figures[f].grace) {
            // Counts this grace figure and the ones directly after it. In a run of two the first
            // moves left by 2 * 14 + 4 = 32 and the second by 14 + 4 = 18, so they keep their
            // order before the onset.
            size_t following = 0;
            while (f + following < figures.size() && figures[f + following].grace) ++following;
            at -= kGraceStep * following + 4;
        }
        xs.push_back(at);
    }
    int lines = score_.staves[staff].lines;
    std::vector<BeamGroup> beams = PlanBeams(figures, xs, middles_[staff], lines, beatUnits);
    size_t group = 0;
    // The tuplet number over its notes.
    int tupletNumber = 0, tupletLeft = 0;
    double tupletFrom = 0, tupletTop = 0;
    for (size_t f = 0; f < figures.size(); ++f) {
        const FigureFacts& figure = figures[f];
        double at = xs[f];
        while (group < beams.size() && beams[group].last < f) ++group;
        const BeamedStem* stem = group < beams.size() && beams[group].first <= f
                                     ? &beams[group].stems[f - beams[group].first]
                                     : nullptr;
        double stemEnd = 0;
        this->figure(figure, accidentals[f], staff, layer, otherLayers, at, lines, stem, &stemEnd);
        if (stem != nullptr && f == beams[group].last) DrawBeams(pen_, beams[group], figures);
        // The marked figure itself counts as the first of the tuplet. With 3, tupletLeft runs down
        // to 0 over this and the next two figures, grace figures left out, and the number is
        // centred between the first and the third.
        if (figure.tupletNumber > 0) {
            tupletNumber = tupletLeft = figure.tupletNumber;
            tupletFrom = at;
            tupletTop = stemEnd;
        }
        if (tupletLeft > 0 && !figure.grace) {
            tupletTop = std::min(tupletTop, stemEnd);
            if (--tupletLeft == 0)
                pen_.text((tupletFrom + at) / 2,
                          std::min(tupletTop, middles_[staff] - 2 * kSpace) - 6,
                          std::to_string(tupletNumber),
                          "class=\"tuplet\" font-family=\"DejaVu Serif, serif\" font-size=\"11\" "
                          "font-style=\"italic\" text-anchor=\"middle\"");
        }
    }
}

// Must run before startSystem replaces the middles: an open slur's y is made relative here with
// the old middle and absolute again there with the new one. A slur at y 190 on a staff with middle
// 200 is kept as -10 and resumes at 490 if the next middle is 500.
void FigureDrawer::endSystem(double end, double nextLeft) {
    // tie() stops 6 short of the x it is given, so the extra 6 brings the curve right to the edge.
    for (const OpenTie& open : ties_) tie(open, end + 6);
    ties_.clear();
    for (size_t staff = 0; staff < slurs_.size(); ++staff) {
        OpenSlur& open = slurs_[staff];
        if (!open.open) continue;
        curve(open.x + 3, open.y, end, open.y, open.below, "slur");
        // It goes on at the same height against its staff in the next system.
        open.x = nextLeft;
        open.y -= middles_[staff];
    }
}

void FigureDrawer::startSystem(const std::vector<double>& middles) {
    middles_ = middles;
    topmost_ = 1e9;
    for (size_t staff = 0; staff < slurs_.size() && staff < middles_.size(); ++staff)
        if (slurs_[staff].open) slurs_[staff].y += middles_[staff];
}

void FigureDrawer::tie(const OpenTie& from, double toX) {
    double dir = from.below ? 1 : -1;
    double y = from.y + dir * 6;
    pen_.out += "<path d=\"M " + Num(from.x + 6) + "," + Num(y) + " Q " + Num((from.x + toX) / 2) +
                "," + Num(y + dir * 9) + " " + Num(toX - 6) + "," + Num(y) +
                "\" class=\"tie\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.4\"/>";
}

void FigureDrawer::curve(double x1, double y1, double x2, double y2, bool below, const char* cls) {
    double dir = below ? 1 : -1;
    // Longer slurs bend more, up to a limit: a span of 60 gives 6 + 5 = 11, and from 144 on it
    // stays at 18.
    double bend = std::min(18.0, 6 + (x2 - x1) / 12);
    pen_.out += "<path class=\"" + std::string(cls) + "\" d=\"M " + Num(x1) + "," + Num(y1) +
                " C " + Num(x1 + (x2 - x1) / 4) + "," + Num(y1 + dir * bend) + " " +
                Num(x2 - (x2 - x1) / 4) + "," + Num(y2 + dir * bend) + " " + Num(x2) + "," +
                Num(y2) + "\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.3\"/>";
}

// Slur marks pair up in turn on a staff: the first opens a slur, the next one ends it.
void FigureDrawer::slur(size_t staff, const FigureFacts& figure, double x) {
    // Rests and empty figures leave the head extent and stem direction of an earlier figure in the
    // members, so a slur cannot attach to them; the mark is passed over and the slur's state stays
    // as it was.
    if (!figure.slurMark || figure.rest || figure.notes.empty()) return;
    OpenSlur& slur = slurs_[staff];
    bool below = lastUp_;  // away from the stem as it was drawn
    double y = below ? headBottom_ + 7 : headTop_ - 7;
    if (!slur.open) {
        slur = {true, x, y, below};
        return;
    }
    // The side chosen at the start holds to the end, and the end point lies at least as far out as
    // the start: a slur below begun at y 220 also ends at 220 when the last note alone would give
    // 205.
    curve(slur.x + 3, slur.y, x - 3, slur.below ? std::max(y, slur.y) : std::min(y, slur.y),
          slur.below, "slur");
    slur.open = false;
}

// Articulations on the heads' side away from the stem (a fermata above the staff), and
// shapes such as a breath mark above the staff after the figure. `highest` grows to hold
// what is drawn above.
void FigureDrawer::marks(const FigureFacts& figure, size_t staff, double x, double* highest) {
    double staffTop = PositionY(middles_[staff], TopPosition(score_.staves[staff].lines));
    bool onHeads = !figure.rest && !figure.notes.empty();
    double above = onHeads ? headTop_ - 6 : staffTop - 6;
    double below = onHeads ? headBottom_ + 6 : middles_[staff] + 2 * kSpace;
    // DrawArticulation returns the room a sign took; adding it to the running edge stacks several
    // signs outwards instead of on top of each other.
    for (int number : figure.articulations) {
        auto found = meanings_.articulations.find(number);
        const SymbolMeaning* meaning =
            found == meanings_.articulations.end() ? nullptr : &found->second;
        if (ArticulationAbove(meaning)) {
            // Goes past whatever was drawn above so far. Raising *highest then keeps a second such
            // sign, and later the chord symbol, clear of this one.
            double y = std::min(staffTop - 6, *highest - 2);
            *highest = y - DrawArticulation(pen_, meaning, number, x, y, -1);
        } else if (lastUp_ || !onHeads) {
            below += DrawArticulation(pen_, meaning, number, x, below, 1);
        } else {
            above -= DrawArticulation(pen_, meaning, number, x, above, -1);
            *highest = std::min(*highest, above);
        }
    }
    for (const SignFacts& sign : figure.signs) {
        if (!sign.shape) continue;
        auto found = meanings_.shapes.find(sign.number);
        DrawShape(pen_, found == meanings_.shapes.end() ? nullptr : &found->second, sign.number,
                  x + 12, staffTop - 4);
    }
}

// Chord symbols above the staff; the sung syllable, dynamics and text expressions below it.
// `highest` is the top of what the figure drew, which a chord symbol stays clear of.
void FigureDrawer::words(const FigureFacts& figure, size_t staff, double x, double highest) {
    int lines = score_.staves[staff].lines;
    double above = std::min(PositionY(middles_[staff], TopPosition(lines)) - 12, highest - 6);
    double below = PositionY(middles_[staff], BottomPosition(lines)) + 24;
    // With a chord symbol its own top counts, taken as 11 over the baseline; the baseline is
    // already at least 6 above `highest`, so that covers both. Other staves are left out, as
    // topmost() is about the first staff.
    if (staff == 0)
        topmost_ = std::min(topmost_, figure.chordSymbol.empty() ? highest : above - 11);
    if (!figure.chordSymbol.empty())
        pen_.text(x - 5, above, figure.chordSymbol,
                  "class=\"chord-symbol\" font-family=\"DejaVu Sans, sans-serif\" "
                  "font-size=\"12\" font-weight=\"bold\"");
    if (!figure.lyric.empty())
        pen_.text(x, below, figure.lyric,
                  "class=\"lyric\" font-family=\"DejaVu Serif, serif\" font-size=\"11\" "
                  "text-anchor=\"middle\"");
    double textY = below + (figure.lyric.empty() ? 0 : 14);
    // Dynamics first on the line, the words of the first text expression after them.
    double textX = x - 5;
    for (const SignFacts& sign : figure.signs) {
        if (sign.shape) continue;
        auto found = meanings_.singleCharacters.find(sign.number);
        const SymbolMeaning* meaning =
            found == meanings_.singleCharacters.end() ? nullptr : &found->second;
        textX += DrawDynamic(pen_, DynamicLetters(meaning, sign.text), textX, textY + 2) + 4;
    }
    for (const std::string& text : figure.texts) {
        pen_.text(textX, textY, text,
                  "class=\"expression\" font-family=\"DejaVu Serif, serif\" font-size=\"11\" "
                  "font-style=\"italic\"");
        textX = x - 5;
        textY += 13;
    }
}

// Closes the open ties of the staff and layer that end on `step`.
void FigureDrawer::endTies(size_t staff, int layer, int step, double x) {
    for (size_t i = 0; i < ties_.size(); ++i) {
        if (ties_[i].staff == staff && ties_[i].layer == layer && ties_[i].step == step) {
            tie(ties_[i], x);
            // At most one tie is closed per call, the oldest that matches. The return right after
            // erase() matters, since the elements behind it have moved down and i no longer fits
            // them.
            ties_.erase(ties_.begin() + i);
            return;
        }
    }
}

// slur(), marks() and words() must come after notes(), which sets the values they build on. They
// write outside the figure's SVG group, so the opacity of a hidden figure does not reach them,
// while a tie ending on this figure is written inside the group.
void FigureDrawer::figure(const FigureFacts& figure, const std::vector<int>& accidentals,
                          size_t staff, int layer, bool otherLayers, double x, int lines,
                          const BeamedStem* beamed, double* stemEnd) {
    double middle = middles_[staff];
    double scale = figure.grace ? kGraceScale : 1;
    int base = figure.baseUnits > 0 ? figure.baseUnits : 1024;
    const char* kind = figure.rest ? "rest" : figure.notes.size() == 1 ? "note" : "chord";
    pen_.out +=
        std::string("<g class=\"") + kind + "\" data-value=\"" + DurationText(figure.units) + "\"";
    if (figure.grace) pen_.out += " data-grace=\"1\"";
    if (figure.hidden) pen_.out += std::string(" opacity=\"") + kHiddenOpacity + "\"";
    pen_.out += ">";
    if (figure.rest) {
        double y = middle + (otherLayers ? (layer == 0 ? -kSpace : kSpace) : 0);
        DrawRest(pen_.out, base, x, y);
        DrawDots(pen_, figure.dots, x + 10, y, 3);
        *stemEnd = y - 14;
    } else if (!figure.notes.empty()) {
        notes(figure, accidentals, staff, layer, x, middle, lines, scale, base, beamed, stemEnd);
    }
    pen_.out += "</g>";
    slur(staff, figure, x);
    double highest =
        figure.rest || figure.notes.empty() ? *stemEnd : std::min(*stemEnd, headTop_ - 6);
    marks(figure, staff, x, &highest);
    words(figure, staff, x, highest);
}

void FigureDrawer::notes(const FigureFacts& figure, const std::vector<int>& accidentals,
                         size_t staff, int layer, double x, double middle, int lines, double scale,
                         int base, const BeamedStem* beamed, double* stemEnd) {
    bool up = beamed != nullptr ? beamed->up : figure.grace || figure.stemUp;
    lastUp_ = up;
    double half = kHeadHalf * scale;
    // Lowest first; a note a second from the one before goes to the other side of the stem.
    std::vector<size_t> order(figure.notes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return figure.notes[a].position < figure.notes[b].position;
    });
    // With a down stem the order is top to bottom, so that the upper head of a second keeps its
    // place. For positions 4 and 5, an up stem leaves 4 and moves 5 to the right; a down stem
    // leaves 5 and moves 4 to the left.
    if (!up) std::reverse(order.begin(), order.end());
    int lowest = INT_MAX, highest = INT_MIN;
    headTop_ = 1e9;
    headBottom_ = -1e9;
    // Far below the positions of real notes, yet halved so that subtracting it does not overflow
    // an int.
    int previous = INT_MIN / 2;
    bool previousMoved = false;
    int accidentalColumn = 0;
    // Heads moved left of a down stem for a second push the accidentals further left.
    double accidentalShift = 0;
    for (size_t k = 1; k < order.size() && !up; ++k)
        if (std::abs(figure.notes[order[k]].position - figure.notes[order[k - 1]].position) == 1)
            accidentalShift = 2 * half;
    for (size_t k = 0; k < order.size(); ++k) {
        NoteFacts note = figure.notes[order[k]];
        note.position = DrawnPosition(note.position, lines);
        lowest = std::min(lowest, note.position);
        highest = std::max(highest, note.position);
        // A head next to one already moved stays put, so clusters alternate: of 4, 5 and 6 only 5
        // moves.
        bool moved = std::abs(note.position - previous) == 1 && !previousMoved;
        double headX = x + (moved ? (up ? 2 * half : -2 * half) : 0);
        double y = PositionY(middle, note.position);
        headTop_ = std::min(headTop_, y);
        headBottom_ = std::max(headBottom_, y);
        DrawLedgers(pen_, headX, middle, note.position, lines, half);
        DrawNotehead(pen_.out, base, headX, y, scale);
        int accidental = accidentals[order[k]];
        if (accidental != kNoAccidental) {
            DrawAccidental(pen_.out, accidental, note.bracketed,
                           x - half - 3 - accidentalShift - 9 * (accidentalColumn % 2), y);
            ++accidentalColumn;
        }
        DrawDots(pen_, figure.dots, x + half + 6 + (moved && up ? 2 * half : 0), y, note.position);
        // Incoming ties are closed before a new one is opened; in the other order, a note that
        // only starts a tie would close it at once on itself.
        endTies(staff, layer, note.pitch.step, headX);
        if (note.tieStart) ties_.push_back({staff, layer, note.pitch.step, headX, y, up});
        previous = note.position;
        previousMoved = moved;
    }
    if (base >= 4096) {
        *stemEnd = PositionY(middle, highest) - 8;
        return;
    }
    double stemX = StemX(x, up, scale);
    double from = PositionY(middle, up ? lowest : highest);
    double to = PositionY(middle, up ? highest : lowest) + (up ? -1 : 1) * kStemLength * scale;
    // A stem reaches at least the middle line, so notes far off the staff still read.
    if (up && to > middle) to = middle;
    if (!up && to < middle) to = middle;
    // The beam takes precedence over both the usual length and the middle-line rule, or the stem
    // would miss it.
    if (beamed != nullptr) to = beamed->endY;
    pen_.line(stemX, from, stemX, to, 1.2);
    int flags = 0;
    // One flag for each halving below a quarter (1024): base 512 gives 1, 256 gives 2, and 16 or
    // less gives 6. Beamed notes get none.
    for (int units = 512; beamed == nullptr && units >= base && units >= 16; units /= 2) ++flags;
    DrawFlags(pen_.out, flags, stemX, to, up, scale);
    if (figure.graceSlash) pen_.line(stemX - 5, to + 12, stemX + 7, to + 4, 1.2);
    *stemEnd = up ? to : PositionY(middle, highest) - 8;
}

}  // namespace zcli
