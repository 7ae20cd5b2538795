#include "cli/render_svg.h"

#include <algorithm>
#include <cstdlib>

#include "cli/clef_table.h"
#include "cli/render_layout.h"
#include "cli/svg_glyphs.h"

namespace zcli {

namespace {

const double kStaffDistance = 120;  // between the middle lines of two staves of a system
const double kSystemGap = 70;       // from the last staff of a system to the next system
const double kTopMargin = 90;
const double kStemLength = 34;
const double kHeadHalf = 5.2;
const double kGraceScale = 0.65;
const double kGraceStep = 14;  // room of one grace figure before the figure it leads to
const char kHiddenOpacity[] = "0.35";
const int kCodaText = 8, kSegnoText = 9;  // the host's repeat text numbers of the two signs
const int kLedgerReach = 16;  // notes further from the staff are drawn at this distance
const int kSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};  // F C G D A E B; flats the other way

struct Pen {
    std::string out;
    void line(double x1, double y1, double x2, double y2, double width, const char* extra = "") {
        out += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
               Num(y2) + "\" stroke=\"#000\" stroke-width=\"" + Num(width) + "\"" + extra + "/>";
    }
    void text(double x, double y, const std::string& words, const char* attributes) {
        out += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" " + attributes + ">" +
               SvgText(words) + "</text>";
    }
};

// Vertical place of a staff position (0 = bottom line of a five-line staff, 4 the middle).
double PositionY(double middleY, int position) { return middleY - (position - 4) * kSpace / 2; }

// A staff of any line count is centred on the middle line of a five-line staff; counts the
// host cannot mean are drawn as one line or as the largest staff it keeps.
const int kMostLines = 64;
int TopPosition(int lines) { return 4 + std::min(std::max(lines - 1, 0), kMostLines); }
int BottomPosition(int lines) { return 4 - std::min(std::max(lines - 1, 0), kMostLines); }

void DrawStaffLines(Pen& pen, double x1, double x2, double middleY, int lines) {
    pen.out += "<g class=\"staff\" data-lines=\"" + std::to_string(lines) + "\">";
    for (int p = BottomPosition(lines); p <= TopPosition(lines); p += 2)
        pen.line(x1, PositionY(middleY, p), x2, PositionY(middleY, p), 1);
    pen.out += "</g>";
}

// The letter's place in the key signature window of the clef.
int KeyPosition(const ClefFacts& clef, int letter, bool sharp) {
    int low = sharp ? clef.sharpsLow : clef.flatsLow;
    int position = letter + clef.positionOffset - 2;
    while (position < low) position += 7;
    while (position > low + 6) position -= 7;
    return position;
}

// The sharps or flats of `count` from index `first` of the signature's order, drawn from x
// on; with `naturals`, the naturals that cancel them. Returns the x after them.
double DrawKey(Pen& pen, const ClefFacts& clef, int count, int first, bool naturals, double x,
               double middleY) {
    pen.out += std::string("<g class=\"") + (naturals ? "key-cancel" : "key") + "\" data-count=\"" +
               std::to_string(count) + "\">";
    for (int i = first; i < std::abs(count); ++i) {
        int letter = count > 0 ? kSharpOrder[i] : kSharpOrder[6 - i];
        int position = KeyPosition(clef, letter, count > 0);
        DrawAccidentalSign(pen.out, naturals ? 0 : (count > 0 ? 1 : -1), false, x + 8,
                           PositionY(middleY, position));
        x += 8;
    }
    pen.out += "</g>";
    return x;
}

void DrawTime(Pen& pen, const MeasureFacts& measure, double x, double middleY) {
    const char* style = "font-family=\"DejaVu Serif, serif\" font-weight=\"bold\" font-size=\"21\" "
                        "text-anchor=\"middle\"";
    pen.out += "<g class=\"time\">";
    pen.text(x, middleY - 2, std::to_string(measure.numerator), style);
    pen.text(x, middleY + 18, std::to_string(measure.denominator), style);
    pen.out += "</g>";
}

void DrawClefOn(Pen& pen, int clefNumber, double x, double middleY, double scale) {
    const ClefFacts& clef = FindClef(clefNumber);
    pen.out += std::string("<g class=\"clef\" data-clef=\"") + clef.name + "\">";
    DrawClef(pen.out, clef.sign, clef.octave, x, PositionY(middleY, clef.signLine), scale);
    pen.out += "</g>";
}

// Ledger lines from the staff out to the note.
void DrawLedgers(Pen& pen, double x, double middleY, int position, int lines, double half) {
    for (int p = TopPosition(lines) + 2; p <= position; p += 2)
        pen.line(x - half - 4, PositionY(middleY, p), x + half + 4, PositionY(middleY, p), 1.2,
                 " class=\"ledger\"");
    for (int p = BottomPosition(lines) - 2; p >= position; p -= 2)
        pen.line(x - half - 4, PositionY(middleY, p), x + half + 4, PositionY(middleY, p), 1.2,
                 " class=\"ledger\"");
}

void DrawDots(Pen& pen, int dots, double x, double y, int position) {
    double dotY = (position % 2 == 0) ? y - kSpace / 2 : y;  // a dot on a line moves up into the space
    for (int i = 0; i < dots; ++i)
        pen.out += "<circle cx=\"" + Num(x + 6 * i) + "\" cy=\"" + Num(dotY) + "\" r=\"1.8\"/>";
}

// A tie waiting for its end note: where it starts and on which step.
struct OpenTie {
    size_t staff;
    int layer;
    int step;
    double x, y;
    bool below;
};

// A slur begun and not yet ended on a staff: where it starts and on which side it bends.
struct OpenSlur {
    bool open = false;
    double x = 0, y = 0;
    bool below = false;
};

struct SystemDrawing {
    const ScoreFacts& score;
    const PagePlan& page;
    Pen& pen;
    double top = 0;  // middle line of the first staff
    std::vector<OpenTie> ties;
    std::vector<OpenSlur> slurs;  // per staff, kept from system to system
    double headTop = 0, headBottom = 0;  // extent of the noteheads last drawn

    double middleOf(size_t staff) const { return top + staff * kStaffDistance; }

    void tie(const OpenTie& from, double toX) {
        double dir = from.below ? 1 : -1;
        double y = from.y + dir * 6;
        pen.out += "<path d=\"M " + Num(from.x + 6) + "," + Num(y) + " Q " + Num((from.x + toX) / 2) +
                   "," + Num(y + dir * 9) + " " + Num(toX - 6) + "," + Num(y) +
                   "\" class=\"tie\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.4\"/>";
    }

    void curve(double x1, double y1, double x2, double y2, bool below, const char* cls) {
        double dir = below ? 1 : -1;
        double bend = std::min(18.0, 6 + (x2 - x1) / 12);
        pen.out += "<path class=\"" + std::string(cls) + "\" d=\"M " + Num(x1) + "," + Num(y1) +
                   " C " + Num(x1 + (x2 - x1) / 4) + "," + Num(y1 + dir * bend) + " " +
                   Num(x2 - (x2 - x1) / 4) + "," + Num(y2 + dir * bend) + " " + Num(x2) + "," +
                   Num(y2) + "\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.3\"/>";
    }

    // Slur marks pair up in turn on a staff: the first opens a slur, the next one ends it.
    void slur(size_t staff, const FigureFacts& figure, double x) {
        if (!figure.slurMark || figure.rest || figure.notes.empty()) return;
        OpenSlur& slur = slurs[staff];
        bool below = figure.stemUp;  // away from the stem
        double y = below ? headBottom + 7 : headTop - 7;
        if (!slur.open) {
            slur = {true, x, y, below};
            return;
        }
        curve(slur.x + 3, slur.y, x - 3, slur.below ? std::max(y, slur.y) : std::min(y, slur.y),
              slur.below, "slur");
        slur.open = false;
    }

    // Chord symbols above the staff; the sung syllable and text expressions below it.
    // `highest` is the top of what the figure drew, which a chord symbol stays clear of.
    void words(const FigureFacts& figure, size_t staff, double x, double highest) {
        int lines = score.staves[staff].lines;
        double above = std::min(PositionY(middleOf(staff), TopPosition(lines)) - 12, highest - 6);
        double below = PositionY(middleOf(staff), BottomPosition(lines)) + 24;
        if (!figure.chordSymbol.empty())
            pen.text(x - 5, above, figure.chordSymbol,
                     "class=\"chord-symbol\" font-family=\"DejaVu Sans, sans-serif\" "
                     "font-size=\"12\" font-weight=\"bold\"");
        if (!figure.lyric.empty())
            pen.text(x, below, figure.lyric,
                     "class=\"lyric\" font-family=\"DejaVu Serif, serif\" font-size=\"11\" "
                     "text-anchor=\"middle\"");
        double textY = below + (figure.lyric.empty() ? 0 : 14);
        for (const std::string& text : figure.texts) {
            pen.text(x - 5, textY, text,
                     "class=\"expression\" font-family=\"DejaVu Serif, serif\" font-size=\"11\" "
                     "font-style=\"italic\"");
            textY += 13;
        }
    }

    // Closes the open ties of the staff and layer that end on `step`.
    void endTies(size_t staff, int layer, int step, double x) {
        for (size_t i = 0; i < ties.size(); ++i) {
            if (ties[i].staff == staff && ties[i].layer == layer && ties[i].step == step) {
                tie(ties[i], x);
                ties.erase(ties.begin() + i);
                return;
            }
        }
    }

    void figure(const FigureFacts& figure, const std::vector<int>& accidentals, size_t staff,
                int layer, bool otherLayers, double x, int lines, double* stemEnd) {
        double middle = middleOf(staff);
        double scale = figure.grace ? kGraceScale : 1;
        int base = figure.baseUnits > 0 ? figure.baseUnits : 1024;
        const char* kind = figure.rest ? "rest" : figure.notes.size() == 1 ? "note" : "chord";
        pen.out += std::string("<g class=\"") + kind + "\" data-value=\"" + DurationText(figure.units) + "\"";
        if (figure.grace) pen.out += " data-grace=\"1\"";
        if (figure.hidden) pen.out += std::string(" opacity=\"") + kHiddenOpacity + "\"";
        pen.out += ">";
        if (figure.rest) {
            double y = middle + (otherLayers ? (layer == 0 ? -kSpace : kSpace) : 0);
            DrawRest(pen.out, base, x, y);
            DrawDots(pen, figure.dots, x + 10, y, 3);
            *stemEnd = y - 14;
        } else if (!figure.notes.empty()) {
            notes(figure, accidentals, staff, layer, x, middle, lines, scale, base, stemEnd);
        }
        pen.out += "</g>";
        slur(staff, figure, x);
        double highest = figure.rest || figure.notes.empty() ? *stemEnd : std::min(*stemEnd, headTop - 6);
        words(figure, staff, x, highest);
    }

    void notes(const FigureFacts& figure, const std::vector<int>& accidentals, size_t staff,
               int layer, double x, double middle, int lines, double scale, int base,
               double* stemEnd) {
        bool up = figure.grace || figure.stemUp;
        double half = kHeadHalf * scale;
        // Lowest first; a note a second from the one before goes to the other side of the stem.
        std::vector<size_t> order(figure.notes.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return figure.notes[a].position < figure.notes[b].position;
        });
        if (!up) std::reverse(order.begin(), order.end());
        int lowest = INT_MAX, highest = INT_MIN;
        headTop = 1e9;
        headBottom = -1e9;
        int previous = INT_MIN / 2;
        bool previousMoved = false;
        int accidentalColumn = 0;
        for (size_t k = 0; k < order.size(); ++k) {
            NoteFacts note = figure.notes[order[k]];
            note.position = std::min(std::max(note.position, BottomPosition(lines) - kLedgerReach),
                                     TopPosition(lines) + kLedgerReach);
            lowest = std::min(lowest, note.position);
            highest = std::max(highest, note.position);
            bool moved = std::abs(note.position - previous) == 1 && !previousMoved;
            double headX = x + (moved ? (up ? 2 * half : -2 * half) : 0);
            double y = PositionY(middle, note.position);
            headTop = std::min(headTop, y);
            headBottom = std::max(headBottom, y);
            DrawLedgers(pen, headX, middle, note.position, lines, half);
            DrawNotehead(pen.out, base, headX, y, scale);
            int accidental = accidentals[order[k]];
            if (accidental != kNoAccidental) {
                DrawAccidental(pen.out, accidental, note.bracketed,
                               x - half - 3 - 9 * (accidentalColumn % 2), y);
                ++accidentalColumn;
            }
            DrawDots(pen, figure.dots, x + half + 6 + (moved && up ? 2 * half : 0), y, note.position);
            endTies(staff, layer, note.pitch.step, headX);
            if (note.tieStart) ties.push_back({staff, layer, note.pitch.step, headX, y, up});
            previous = note.position;
            previousMoved = moved;
        }
        if (base >= 4096) {
            *stemEnd = PositionY(middle, highest) - 8;
            return;
        }
        double stemX = up ? x + half - 0.6 : x - half + 0.6;
        double from = PositionY(middle, up ? lowest : highest);
        double to = PositionY(middle, up ? highest : lowest) + (up ? -1 : 1) * kStemLength * scale;
        // A stem reaches at least the middle line, so notes far off the staff still read.
        if (up && to > middle) to = middle;
        if (!up && to < middle) to = middle;
        pen.line(stemX, from, stemX, to, 1.2);
        int flags = 0;
        for (int units = 512; units >= base && units >= 16; units /= 2) ++flags;
        DrawFlags(pen.out, flags, stemX, to, up, scale);
        if (figure.graceSlash) pen.line(stemX - 5, to + 12, stemX + 7, to + 4, 1.2);
        *stemEnd = up ? to : PositionY(middle, highest) - 8;
    }
};

void BarlineStrokes(Pen& pen, int kind, bool endRepeat, double x, double top, double bottom,
                    const std::vector<double>& middles);

void DrawBarline(Pen& pen, int kind, bool endRepeat, double x, double top, double bottom,
                 const std::vector<double>& middles) {
    pen.out += "<g class=\"barline\" data-kind=\"" + (endRepeat ? std::string("end-repeat") : BarlineName(kind)) + "\">";
    BarlineStrokes(pen, kind, endRepeat, x, top, bottom, middles);
    pen.out += "</g>";
}

void BarlineStrokes(Pen& pen, int kind, bool endRepeat, double x, double top, double bottom,
                    const std::vector<double>& middles) {
    if (endRepeat) {
        for (double middle : middles) {
            pen.out += "<circle cx=\"" + Num(x - 11) + "\" cy=\"" + Num(middle - kSpace / 2) + "\" r=\"2\"/>";
            pen.out += "<circle cx=\"" + Num(x - 11) + "\" cy=\"" + Num(middle + kSpace / 2) + "\" r=\"2\"/>";
        }
        pen.line(x - 6, top, x - 6, bottom, 1.2);
        pen.line(x - 1.5, top, x - 1.5, bottom, 4);
        return;
    }
    switch (kind) {
    case 0:
        break;
    case 2:
        pen.line(x - 4, top, x - 4, bottom, 1.2);
        pen.line(x, top, x, bottom, 1.2);
        break;
    case 3:
        pen.line(x, top, x, bottom, 1.2, " stroke-dasharray=\"4 3\"");
        break;
    case 4:
        pen.line(x - 1.5, top, x - 1.5, bottom, 4);
        break;
    case 5:
        pen.line(x - 7, top, x - 7, bottom, 1.2);
        pen.line(x - 2, top, x - 2, bottom, 5);
        break;
    case 6:
        for (double middle : middles) pen.line(x, middle - kSpace, x, middle + kSpace, 1.2);
        break;
    default:
        pen.line(x, top, x, bottom, 1.2);
        break;
    }
}

void DrawStartRepeat(Pen& pen, double x, double top, double bottom, const std::vector<double>& middles) {
    pen.out += "<g class=\"repeat-start\">";
    pen.line(x + 1.5, top, x + 1.5, bottom, 4);
    pen.line(x + 6, top, x + 6, bottom, 1.2);
    for (double middle : middles) {
        pen.out += "<circle cx=\"" + Num(x + 11) + "\" cy=\"" + Num(middle - kSpace / 2) + "\" r=\"2\"/>";
        pen.out += "<circle cx=\"" + Num(x + 11) + "\" cy=\"" + Num(middle + kSpace / 2) + "\" r=\"2\"/>";
    }
    pen.out += "</g>";
}

// Endings are numbered from the last start repeat: the first bracket is 1., the next 2.
std::vector<int> EndingNumbers(const ScoreFacts& score) {
    std::vector<int> numbers(score.measures.size(), 0);
    int count = 0;
    for (size_t m = 0; m < score.measures.size(); ++m) {
        if (score.measures[m].startRepeat) count = 0;
        if (score.measures[m].ending) numbers[m] = ++count;
    }
    return numbers;
}

void DrawSystem(SystemDrawing& d, const SystemPlan& system, const std::vector<int>& endings) {
    const ScoreFacts& score = d.score;
    const PagePlan& page = d.page;
    Pen& pen = d.pen;
    std::vector<double> middles;
    for (size_t s = 0; s < score.staves.size(); ++s) middles.push_back(d.middleOf(s));
    double top = middles.empty() ? d.top : PositionY(middles.front(), TopPosition(score.staves.front().lines));
    double bottom = middles.empty() ? d.top
                                    : PositionY(middles.back(), BottomPosition(score.staves.back().lines));
    double x = page.left;
    double end = x;
    for (int m = system.first; m <= system.last; ++m) end += page.measures[m].width;

    // Staff lines, names, the system's left line and the first measure's number.
    bool firstSystem = system.first == 0;
    for (size_t s = 0; s < score.staves.size(); ++s) {
        const StaffFacts& staff = score.staves[s];
        DrawStaffLines(pen, x, end, middles[s], staff.lines);
        const std::string& name = firstSystem || staff.shortName.empty() ? staff.name : staff.shortName;
        pen.text(x - 8, middles[s] + 4, name,
                 "class=\"staff-name\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\" "
                 "text-anchor=\"end\"");
    }
    pen.line(x, top, x, bottom, 1.2);
    pen.text(x + 2, top - 8, std::to_string(system.first + 1),
             "font-family=\"DejaVu Sans, sans-serif\" font-size=\"9\" font-style=\"italic\"");

    for (int m = system.first; m <= system.last; ++m) {
        const MeasurePlan& plan = page.measures[m];
        const MeasureFacts& measure = score.measures[m];
        // The signs at the measure's start.
        for (size_t s = 0; s < score.staves.size(); ++s) {
            const StaffFacts& staff = score.staves[s];
            const ClefFacts& clef = FindClef(staff.measures[m].clef);
            double at = x + 4;
            if (plan.systemStart) {
                DrawClefOn(pen, staff.measures[m].clef, at + 14, middles[s], 1);
                at += 34;
            } else if (plan.clefChange) {
                if (staff.measures[m].clef != staff.measures[m - 1].clef)
                    DrawClefOn(pen, staff.measures[m].clef, at + 10, middles[s], 0.75);
                at += 24;
            }
            bool keyed = clef.sign != ClefSign::Percussion && clef.sign != ClefSign::Tab;
            if (plan.systemStart) {
                at += KeySignatureWidth(measure.key.count);
                if (keyed)
                DrawKey(pen, clef, measure.key.count, 0, false, at - KeySignatureWidth(measure.key.count), middles[s]);
            } else if (plan.keyChange) {
                int before = score.measures[m - 1].key.count, first = 0;
                int naturals = CancelledAccidentals(before, measure.key.count, &first);
                double from = at;
                if (keyed) from = DrawKey(pen, clef, before, first, true, from, middles[s]);
                if (keyed) DrawKey(pen, clef, measure.key.count, 0, false, from, middles[s]);
                at += KeySignatureWidth(naturals + std::abs(measure.key.count));
            }
            if (plan.timeChange || m == 0) DrawTime(pen, measure, at + 12, middles[s]);
        }
        if (measure.startRepeat) DrawStartRepeat(pen, x + plan.prefix, top, bottom, middles);

        // Signs and jumps above the first staff, and the ending bracket.
        double above = top - 14;
        for (const RepeatMark& mark : measure.repeatMarks) {
            if (mark.text == kSegnoText) {
                pen.out += "<g class=\"segno\">";
                DrawSegno(pen.out, x + plan.prefix + 14, above - 30);
                pen.out += "</g>";
            } else if (mark.text == kCodaText) {
                pen.out += "<g class=\"coda\">";
                DrawCoda(pen.out, x + plan.prefix + 14, above - 30);
                pen.out += "</g>";
            } else {
                pen.text(x + plan.width - 4, above - 14, RepeatMarkText(mark),
                         "class=\"jump\" font-family=\"DejaVu Serif, serif\" font-size=\"12\" font-style=\"italic\" "
                         "text-anchor=\"end\"");
            }
        }
        if (endings[m] > 0) {
            double right = x + plan.width;
            if (!measure.endRepeat && m + 1 <= system.last && score.measures[m + 1].endRepeat)
                right += page.measures[m + 1].width;
            // Above the measure number that a system's first measure shows.
            double line = top - 30;
            pen.out += "<g class=\"ending\">";
            pen.line(x + 2, line, right - 4, line, 1.2);
            pen.line(x + 2, line, x + 2, line + 12, 1.2);
            pen.text(x + 6, line + 11, std::to_string(endings[m]) + ".",
                     "font-family=\"DejaVu Sans, sans-serif\" font-size=\"11\"");
            pen.out += "</g>";
        }

        // The figures of every staff and layer.
        for (size_t s = 0; s < score.staves.size(); ++s) {
            const StaffMeasureFacts& staffMeasure = score.staves[s].measures[m];
            int layersUsed = 0;
            for (const auto& layer : staffMeasure.layers) layersUsed += layer.empty() ? 0 : 1;
            for (int l = 0; l < kScoreLayers; ++l) {
                const std::vector<FigureFacts>& figures = staffMeasure.layers[l];
                std::vector<std::vector<int>> accidentals = ShownAccidentals(figures, measure.key);
                // Grace figures stand before the next figure; the tuplet number over its notes.
                int tupletLeft = 0;
                double tupletFrom = 0, tupletTop = 0;
                for (size_t f = 0; f < figures.size(); ++f) {
                    const FigureFacts& figure = figures[f];
                    double at = x + OnsetOffset(plan, figure.onset);
                    if (figure.grace) {
                        size_t following = 0;
                        while (f + following < figures.size() && figures[f + following].grace) ++following;
                        at -= kGraceStep * following + 4;
                    }
                    double stemEnd = 0;
                    d.figure(figure, accidentals[f], s, l, layersUsed > 1, at,
                             score.staves[s].lines, &stemEnd);
                    if (figure.tupletNumber > 0) {
                        tupletLeft = figure.tupletNumber;
                        tupletFrom = at;
                        tupletTop = stemEnd;
                    }
                    if (tupletLeft > 0 && !figure.grace) {
                        tupletTop = std::min(tupletTop, stemEnd);
                        if (--tupletLeft == 0)
                            pen.text((tupletFrom + at) / 2, std::min(tupletTop, middles[s] - 2 * kSpace) - 6,
                                     std::to_string(figure.tupletNumber > 0 ? figure.tupletNumber : 3),
                                     "class=\"tuplet\" font-family=\"DejaVu Serif, serif\" "
                                     "font-size=\"11\" font-style=\"italic\" text-anchor=\"middle\"");
                    }
                }
            }
        }
        x += plan.width;
        DrawBarline(pen, measure.barline, measure.endRepeat, x, top, bottom, middles);
    }
    // Ties still open at the end of the system run to its edge; slurs go on in the next system.
    for (const OpenTie& open : d.ties) d.tie(open, end + 6);
    d.ties.clear();
    for (OpenSlur& slur : d.slurs) {
        if (!slur.open) continue;
        d.curve(slur.x + 3, slur.y, end, slur.y, slur.below, "slur");
        slur.x = page.left + 30;
    }
}

}  // namespace

std::string RenderSvg(const ScoreFacts& score) {
    PagePlan page = PlanPage(score, kPageWidth);
    double systemHeight = std::max<size_t>(score.staves.size(), 1) * kStaffDistance + kSystemGap;
    double height = kTopMargin + page.systems.size() * systemHeight;
    Pen pen;
    pen.out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kPageWidth) +
              "\" height=\"" + Num(height) + "\" viewBox=\"0 0 " + Num(kPageWidth) + " " +
              Num(height) + "\">";
    pen.out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>";
    std::vector<int> endings = EndingNumbers(score);
    SystemDrawing drawing{score, page, pen, 0, {}, std::vector<OpenSlur>(score.staves.size()), 0, 0};
    for (size_t s = 0; s < page.systems.size(); ++s) {
        drawing.top = kTopMargin + s * systemHeight;
        pen.out += "<g class=\"system\">";
        DrawSystem(drawing, page.systems[s], endings);
        pen.out += "</g>";
    }
    pen.out += "</svg>\n";
    return pen.out;
}

std::string RenderHtml(const std::string& svg, const std::string& title) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>" + SvgText(title) +
           "</title>\n<style>body{margin:0;background:#fff}svg{display:block}</style></head>\n"
           "<body>\n" + svg + "</body></html>\n";
}

}  // namespace zcli
