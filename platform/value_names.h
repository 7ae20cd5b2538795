// The names a person may write in a document file in place of a coded value: clefs, keys,
// repeat texts and durations. The loader reads them through the field that carries the
// code; saving still writes the numbers. The reference of the document file lists them.
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace zhost {

struct NamedForm {
    const char* what;  // "clef", "key", ... as messages name the value
    // Reads a named value; false when `value` is not one of the form's names.
    bool (*read)(const nlohmann::json& value, int64_t* out);
    // Why a number given for the field is refused; empty when it is taken.
    std::string (*refuseNumber)(int64_t value);
    // The names for the reference, as Markdown.
    std::string (*reference)();
};

extern const NamedForm kClefNames;
extern const NamedForm kKeyNames;
extern const NamedForm kRepeatTextNames;
extern const NamedForm kDurationNames;

// The name of a host clef number; null for a number without one.
const char* ClefName(int number);

}  // namespace zhost
