// Outside text made safe for where it goes. A score or a document may carry any bytes: bytes
// that are not UTF-8 would make a JSON writer throw and an XML file ill-formed, and control
// characters would drive a terminal or be refused by every XML reader.
#pragma once
#include <string>
#include <string_view>

namespace zhost {

// `text` as valid UTF-8: each byte that does not begin a well-formed character becomes
// U+FFFD. Valid text comes back unchanged.
std::string ValidUtf8(std::string_view text);

// For a terminal or a log line: valid UTF-8 with the control characters written as \n, \t or
// \xHH, as the plug-ins show them in their alerts.
std::string TerminalText(std::string_view text);

// For XML 1.0 character data and attribute values: valid UTF-8 without the C0 control
// characters XML forbids (all but tab, line feed and carriage return), which are dropped.
std::string XmlText(std::string_view text);

}  // namespace zhost
