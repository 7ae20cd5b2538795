// The name and version that open every document file.
#pragma once

namespace zhost {

inline constexpr char kDocumentFormatName[] = "zorve-host-document";
inline constexpr int kDocumentFormatVersion = 1;

}  // namespace zhost
