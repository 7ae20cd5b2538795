#include "bench/musicxml_writer.h"

#include <cstdio>

namespace zbench {

namespace {

// MusicXML durations: 3072 divisions per quarter, so host units times three, and a triplet
// eighth (512 written) is exactly 1024.
const int kDivisions = 3072;
const int kHostToDivisions = 3;
const int kTripletToDivisions = 2;

struct TypeRow {
    int16_t value;
    const char* type;
};
const TypeRow kTypes[] = {{4096, "whole"}, {2048, "half"}, {1024, "quarter"},
                          {512, "eighth"}, {256, "16th"},  {128, "32nd"}};

struct ClefSign {
    int16_t hostClef;
    const char* sign;
    int line;
};
const ClefSign kClefSigns[] = {{0, "G", 2}, {1, "C", 3}, {2, "C", 4}, {3, "F", 4}};

const char* const kSteps = "CDEFGAB";

struct AccidentalRow {
    int alter;
    const char* name;
};
const AccidentalRow kAccidentals[] = {
    {-2, "flat-flat"}, {-1, "flat"}, {0, "natural"}, {1, "sharp"}, {2, "double-sharp"}};

const char* const kArticulations[PLAN_ARTICULATIONS + 1] = {
    "", "<staccato/>", "<accent/>", "<tenuto/>", "", "<strong-accent/>"};
const unsigned kFermataArticulation = 4;

// The MusicXML dynamics of the single-character expressions 1..4.
const char* const kDynamics[] = {"", "p", "f", "mf", "sfz"};

const char* TypeOf(int16_t value) {
    for (const TypeRow& row : kTypes)
        if (row.value == value) return row.type;
    return "quarter";
}

const ClefSign& ClefOf(int16_t clef) {
    for (const ClefSign& row : kClefSigns)
        if (row.hostClef == clef) return row;
    return kClefSigns[0];
}

const char* AccidentalName(int alter) {
    for (const AccidentalRow& row : kAccidentals)
        if (row.alter == alter) return row.name;
    return "natural";
}

const char* ExpressionText(uint16_t definition) {
    for (int i = 0; i < kPlanTextDefinitionCount; ++i)
        if (kPlanTextDefinitions[i].number == definition) return kPlanTextDefinitions[i].text;
    return "";
}

class PartWriter {
public:
    PartWriter(FILE* out, const ScoreSize& size) : out_(out), size_(size) {}

    void Part(int staff) {
        fprintf(out_, "  <part id=\"P%d\">\n", staff);
        PlannedLayers layers;
        int16_t clef = -1;
        PlannedMeasure previous{};
        for (int measure = 1; measure <= size_.measures; ++measure) {
            PlannedMeasure m = PlanMeasure(size_, measure);
            fprintf(out_, "   <measure number=\"%d\">\n", measure);
            if (m.startRepeat)
                fputs("    <barline location=\"left\"><bar-style>heavy-light</bar-style>"
                      "<repeat direction=\"forward\"/></barline>\n", out_);
            int16_t now = PlanClef(size_, staff, measure);
            Attributes(measure, m, previous, now, clef);
            clef = now;
            if (m.expression != 0) Words(ExpressionText(m.expression));
            PlanLayers(size_, staff, measure, m, &layers);
            keyAlterations_ = m.keyCount;
            int length = m.beats * m.beatDuration * kHostToDivisions;
            for (int layer = 0; layer < PLAN_LAYERS; ++layer) {
                if (layers.figures[layer].empty()) continue;
                if (layer > 0) fprintf(out_, "    <backup><duration>%d</duration></backup>\n", length);
                for (const PlannedFigure& f : layers.figures[layer]) Figure(f, layer + 1);
            }
            if (m.endRepeat || m.finalBarline) {
                fputs("    <barline location=\"right\"><bar-style>light-heavy</bar-style>", out_);
                if (m.endRepeat) fputs("<repeat direction=\"backward\"/>", out_);
                fputs("</barline>\n", out_);
            }
            fputs("   </measure>\n", out_);
            previous = m;
        }
        fputs("  </part>\n", out_);
    }

private:
    void Attributes(int measure, const PlannedMeasure& m, const PlannedMeasure& previous,
                    int16_t clef, int16_t previousClef) {
        bool first = measure == 1;
        bool key = first || m.keyCount != previous.keyCount;
        bool time = first || m.beats != previous.beats || m.beatDuration != previous.beatDuration;
        bool clefChange = clef != previousClef;
        if (!key && !time && !clefChange) return;
        fputs("    <attributes>", out_);
        if (first) fprintf(out_, "<divisions>%d</divisions>", kDivisions);
        if (key) fprintf(out_, "<key><fifths>%d</fifths></key>", m.keyCount);
        if (time)
            fprintf(out_, "<time><beats>%d</beats><beat-type>%d</beat-type></time>", m.beats,
                    4096 / m.beatDuration);
        if (clefChange) {
            const ClefSign& sign = ClefOf(clef);
            fprintf(out_, "<clef><sign>%s</sign><line>%d</line></clef>", sign.sign, sign.line);
        }
        fputs("</attributes>\n", out_);
    }

    void Words(const char* text) {
        fprintf(out_, "    <direction placement=\"below\"><direction-type><words>%s</words>"
                      "</direction-type></direction>\n", text);
    }

    void Harmony(int chord) {
        const PlanChord& c = kPlanChords[chord];
        fprintf(out_, "    <harmony><root><root-step>%c</root-step></root><kind>%s</kind></harmony>\n",
                c.name[0], c.kind);
    }

    void Expression(uint16_t definition) {
        if (definition >= 1 && definition <= 4)
            fprintf(out_, "    <direction placement=\"below\"><direction-type><dynamics><%s/>"
                          "</dynamics></direction-type></direction>\n", kDynamics[definition]);
        else
            Words(ExpressionText(definition));
    }

    void Figure(const PlannedFigure& f, int voice) {
        if (f.chordSymbol >= 0) Harmony(f.chordSymbol);
        if (f.expression != 0) Expression(f.expression);
        int factor = f.tuplet != kNoTuplet ? kTripletToDivisions : kHostToDivisions;
        int duration = f.duration() * factor;
        if (f.rest) {
            fprintf(out_, "    <note><rest/><duration>%d</duration><voice>%d</voice><type>%s</type>",
                    duration, voice, TypeOf(f.value));
            Dots(f.dots);
            fputs("</note>\n", out_);
            return;
        }
        int alterations[7];
        KeyAlterations(keyAlterations_, alterations);
        int tonic = KeyTonicStep(keyAlterations_);
        for (int i = 0; i < f.noteCount; ++i) {
            const PlannedNote& n = f.notes[i];
            int index = 4 * 7 + tonic + n.displacement;  // the tonic in the octave of middle C
            int step = index % 7, octave = index / 7;
            int alter = alterations[step] + n.alteration;
            fputs("    <note>", out_);
            if (i > 0) fputs("<chord/>", out_);
            fprintf(out_, "<pitch><step>%c</step>", kSteps[step]);
            if (alter != 0) fprintf(out_, "<alter>%d</alter>", alter);
            fprintf(out_, "<octave>%d</octave></pitch><duration>%d</duration>", octave, duration);
            if (n.tieStart) fputs("<tie type=\"start\"/>", out_);
            if (n.tieEnd) fputs("<tie type=\"stop\"/>", out_);
            fprintf(out_, "<voice>%d</voice><type>%s</type>", voice, TypeOf(f.value));
            Dots(f.dots);
            if (n.accidentalShown) fprintf(out_, "<accidental>%s</accidental>", AccidentalName(alter));
            if (f.tuplet != kNoTuplet)
                fputs("<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
                      "</time-modification>", out_);
            fprintf(out_, "<stem>%s</stem>", f.stemUp ? "up" : "down");
            if (i == 0) Notations(f, n, voice);
            else if (n.tieStart || n.tieEnd) Ties(n);
            if (i == 0 && f.lyricVerse != 0)
                fprintf(out_, "<lyric number=\"1\"><syllabic>single</syllabic><text>la%d</text></lyric>",
                        f.lyricSyllable);
            fputs("</note>\n", out_);
        }
        // A slur mark opens a slur in a voice that has none open and closes the open one.
        if (f.slur) slurOpen_[voice - 1] = !slurOpen_[voice - 1];
    }

    void Dots(int dots) {
        for (int i = 0; i < dots; ++i) fputs("<dot/>", out_);
    }

    void Ties(const PlannedNote& n) {
        fputs("<notations>", out_);
        if (n.tieStart) fputs("<tied type=\"start\"/>", out_);
        if (n.tieEnd) fputs("<tied type=\"stop\"/>", out_);
        fputs("</notations>", out_);
    }

    void Notations(const PlannedFigure& f, const PlannedNote& n, int voice) {
        bool any = n.tieStart || n.tieEnd || f.slur || f.tuplet == kTupletFirst ||
                   f.tuplet == kTupletLast || f.articulation != 0;
        if (!any) return;
        fputs("<notations>", out_);
        if (n.tieStart) fputs("<tied type=\"start\"/>", out_);
        if (n.tieEnd) fputs("<tied type=\"stop\"/>", out_);
        if (f.slur) fprintf(out_, "<slur type=\"%s\" number=\"1\"/>", slurOpen_[voice - 1] ? "stop" : "start");
        if (f.tuplet == kTupletFirst) fputs("<tuplet type=\"start\"/>", out_);
        if (f.tuplet == kTupletLast) fputs("<tuplet type=\"stop\"/>", out_);
        if (f.articulation == kFermataArticulation) fputs("<fermata/>", out_);
        else if (f.articulation != 0)
            fprintf(out_, "<articulations>%s</articulations>", kArticulations[f.articulation]);
        fputs("</notations>", out_);
    }

    FILE* out_;
    ScoreSize size_;
    int keyAlterations_ = 0;
    bool slurOpen_[PLAN_LAYERS] = {false, false};
};

}  // namespace

bool WriteMusicXml(const ScoreSize& size, const std::string& path) {
    FILE* out = fopen(path.c_str(), "w");
    if (out == nullptr) return false;
    fputs("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
          "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
          "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
          "<score-partwise version=\"3.1\">\n  <part-list>\n", out);
    for (int staff = 1; staff <= size.staves; ++staff)
        fprintf(out, "    <score-part id=\"P%d\"><part-name>Staff %d</part-name></score-part>\n",
                staff, staff);
    fputs("  </part-list>\n", out);
    PartWriter writer(out, size);
    for (int staff = 1; staff <= size.staves; ++staff) writer.Part(staff);
    fputs("</score-partwise>\n", out);
    bool ok = !ferror(out);
    return fclose(out) == 0 && ok;
}

}  // namespace zbench
