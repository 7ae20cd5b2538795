// A host document and a report log for calling the importer's element handlers directly, and
// readers for what they built.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <xercesc/util/PlatformUtils.hpp>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "import/element_handlers.h"
#include "import/import_state.h"
#include "platform/document.h"
#include "platform/session.h"
#include "tests/import/test_attributes.h"
#include "tests/support/host_fixture.h"
#include "tests/support/test_support.h"

class BuildingTest : public testsupport::HostFixture {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }

    void SetUp() override {
        HostFixture::SetUp();
        logPath = dir.file("report.log");
        // A run and a document start afresh, and so does the reader's carried state.
        ResetImportRun();
        ResetImportDocument();
        gImport.reader = ImportReaderState{};
        gImport.run.reportLog = std::fopen(logPath.c_str(), "w+");
        gImport.reader.currentLayer = 1;
    }

    void TearDown() override {
        EndChord(reader);
        if (gImport.run.reportLog) std::fclose(gImport.run.reportLog);
        gImport.run.reportLog = nullptr;
        HostFixture::TearDown();
    }

    // Starts the report log again, empty.
    void RestartLog() {
        std::fclose(gImport.run.reportLog);
        gImport.run.reportLog = std::fopen(logPath.c_str(), "w+");
    }

    std::string Log() {
        std::fflush(gImport.run.reportLog);
        return testsupport::ReadFile(logPath);
    }

    std::vector<std::string> Alerts() const {
        std::vector<std::string> texts;
        for (const auto& alert : zhost::CurrentSession().alerts) texts.push_back(alert.text);
        return texts;
    }

    static std::string NotImplemented(const std::string& element, const std::string& attribute,
                                      const std::string& value) {
        return "not implemented\nelement: " + element + "\nattribute: " + attribute + "=" + value;
    }

    // A record's bytes; empty when it does not exist.
    zhost::Bytes Record(uint32_t tag, std::vector<uint16_t> words) const {
        words.resize(4, 0);
        const zhost::Bytes* bytes =
            zhost::CurrentDocument().find(zhost::MakeKey(tag, words.data()));
        return bytes ? *bytes : zhost::Bytes();
    }

    // Entries of a frame of the document (146 bytes each); empty when there are none.
    std::vector<zhost::Bytes> Entries(int16_t staff, int measure, int layer) const {
        std::vector<zhost::Bytes> entries;
        const zhost::Bytes* frame = zhost::CurrentDocument().frame(staff, measure, layer);
        if (frame == nullptr) return entries;
        for (size_t at = 0; at + ENTRY_RECORD_SIZE <= frame->size(); at += ENTRY_RECORD_SIZE)
            entries.emplace_back(frame->begin() + at, frame->begin() + at + ENTRY_RECORD_SIZE);
        return entries;
    }

    // Runs a handler with the given attributes.
    void Start(StartHandler handler,
               std::initializer_list<std::pair<const char*, const char*>> attributes = {}) {
        Start(handler, TestAttributes::Pairs(attributes));
    }
    void Start(StartHandler handler, const TestAttributes::Pairs& attributes) {
        TestAttributes list(attributes);
        handler(reader, list);
    }

    // A staff with `measures` measures and the given measure header, ready for figures.
    void StaffWithMeasures(int measures, const char* clef = "TREBLE", const char* key = "DOM") {
        Start(StartScore, {{"ID", "1"}});
        for (int m = 0; m < measures; ++m) Start(StartMeasure);
        gImport.document.currentMeasure = 1;
        Start(StartClef, {{"TYPE", clef}});
        Start(StartKeySignature, {{"TYPE", key}});
        Start(StartLayer, {{"NUMBER", "1"}});
    }

    std::string logPath;
    ScoreReader reader;
};
