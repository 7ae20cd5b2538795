// Runs the import command in-process through the stand-in host: the user types paths into
// the import dialog (or cancels), and the test reads back the document, the alerts and the
// report log. Also small writers of score and header documents.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "format/package_texts.h"
#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "import/import_driver.h"
#include "import/import_state.h"
#include "platform/document.h"
#include "platform/host_context.h"
#include "platform/session.h"
#include "resources/resource_types.h"
#include "tests/support/host_fixture.h"
#include "tests/support/test_support.h"

extern "C" const ResourceTable PluginResources;

namespace importtest {

// A part score document: the identification block, then a score element holding `body`.
inline std::string ScoreDocument(const std::string& body, const std::string& instrument = "Flute",
                                 int id = 1) {
    return std::string(zorve::kXmlDeclaration) + zorve::kPartRootOpen +
           zorve::kScoreIdentification + "<score ID=\"" + std::to_string(id) +
           "\" TYPE=\"NORMAL\" INSTRUMENT=\"" + instrument + "\" >" + body + "</score>" +
           zorve::kPartRootClose;
}

// `count` measures, each with a quarter note and a single barline.
inline std::string Measures(int count) {
    std::string body;
    for (int m = 1; m <= count; ++m) {
        body += "<measure PROGRESSIVE=\"" + std::to_string(m) + "\" ID=\"" + std::to_string(m) +
                "\"><header><clef TYPE=\"TREBLE\" SIZE=\"NORMAL\"/><keysignature TYPE=\"DOM\"/>"
                "</header><timesignature TYPE=\"C\"/><layer NUMBER=\"1\">"
                "<note ID=\"1\" DURATION=\"D1_4\" HEIGHT=\"4\"/></layer>"
                "<barline TYPE=\"SINGLE\"/></measure>";
    }
    return body;
}

// A header document listing `names` as Filename values, in order.
inline std::string HeaderDocument(const std::vector<std::string>& names) {
    std::string text = zorve::kHeaderOpening;
    for (const std::string& name : names)
        text += "\t\t<Zdfitem>\n\t\t\t<Filename>" + name + "</Filename>\n\t\t</Zdfitem>\n";
    return text + zorve::kHeaderClosing;
}

// Everything the document holds, as text: records, slots, measures and frames.
inline std::string Snapshot(const zhost::Document& doc) {
    std::string text;
    char line[64];
    doc.forEachRecord([&](const zhost::RecordKey& key, const zhost::Bytes& bytes) {
        snprintf(line, sizeof line, "%08x %u %u %u:", key.tag, key.words[0], key.words[1],
                 key.words[2]);
        text += line;
        for (uint8_t b : bytes) {
            snprintf(line, sizeof line, " %02x", b);
            text += line;
        }
        text += "\n";
    });
    for (int16_t staff : doc.slots()) text += "slot " + std::to_string(staff) + "\n";
    text += "measures " + std::to_string(doc.measureCount()) + "\n";
    for (int16_t staff : doc.slots())
        for (int m = 1; m <= doc.measureCount(); ++m)
            for (int layer = 1; layer <= 4; ++layer)
                if (const zhost::Bytes* frame = doc.frame(staff, m, layer))
                    text += "frame " + std::to_string(frame->size()) + "\n";
    return text;
}

class ImportTest : public testsupport::HostFixture {
protected:
    // Types each text in turn into the import dialog; the user cancels when they run out.
    void Import(std::initializer_list<std::string> typed) {
        zhost::Session& session = zhost::CurrentSession();
        session.alerts.clear();
        session.dialogScript.clear();
        for (const std::string& text : typed)
            session.dialogScript.push_back({zhost::DialogAction::Type, text});
        ShowImportDialog(MakeContext(&PluginResources), 0);
    }
    void Import(const std::string& typed) { Import({typed}); }

    std::vector<std::string> Alerts() const {
        std::vector<std::string> texts;
        for (const zhost::AlertShown& alert : zhost::CurrentSession().alerts)
            texts.push_back(alert.text);
        return texts;
    }

    // The score element IDs of the staves, in slot order.
    std::vector<int> StaffNumbers() const {
        std::vector<int> numbers;
        for (int16_t staff : doc.slots()) {
            uint16_t key[4] = {(uint16_t)staff, 0, 0, 0};
            const zhost::Bytes* record = doc.find(zhost::MakeKey(TAG_STAFF, key));
            numbers.push_back(record && record->size() > 37 ? LeGetS16(record->data(), 36) : -1);
        }
        return numbers;
    }

    // Number of entries in layer 1 of measure `m` of the staff in slot `slot`.
    size_t EntriesAt(int slot, int m) const {
        const zhost::Bytes* frame = doc.frame(doc.staffOfSlot(slot), m, 1);
        return frame ? frame->size() / ENTRY_RECORD_SIZE : 0;
    }
};

}  // namespace importtest
