// Helpers of the bad-input and fault tests: running the exporter and the importer as the
// host runs them (tests/support/plugin_runner.h), and checking what they leave on disk.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/selection_region.h"
#include "platform/document.h"
#include "tests/support/expectations.h"
#include "tests/support/plugin_runner.h"
#include "tests/support/test_support.h"

namespace faulttest {

inline SelectionRegion Region(int16_t startSlot, int16_t startMeasure, int16_t endSlot,
                              int16_t endMeasure) {
    SelectionRegion r{};
    r.startSlot = startSlot;
    r.startMeasure = startMeasure;
    r.startPosition = 0;
    r.endSlot = endSlot;
    r.endMeasure = endMeasure;
    r.endPosition = REGION_POSITION_END;
    return r;
}

using testsupport::AlertIds;
using testsupport::ExpectWellFormedPackage;
using testsupport::SavedDirectory;

inline int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The total size of the files in `folder`.
inline uintmax_t FolderBytes(const std::string& folder) {
    uintmax_t total = 0;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.is_regular_file()) total += item.file_size();
    return total;
}

// What a folder holds, by relative name, links not followed: a file's content, "link to
// TARGET", "folder" or "other". Two equal snapshots mean nothing in the folder changed.
std::map<std::string, std::string> Snapshot(const std::string& folder);

}  // namespace faulttest
