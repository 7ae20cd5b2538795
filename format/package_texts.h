// Package naming and the fixed texts of the header document and of the identification
// block with which every score document begins.
#pragma once

namespace zorve {

inline constexpr const char* kHeaderExtension = ".zdf";
inline constexpr const char* kScoreExtension = ".szf";
inline constexpr const char* kLogExtension = ".log";
// The user's mapping table, read from the folder that holds the package.
inline constexpr const char* kMappingTableFileName = "ExportZORVEXML.tab";
// The UTF-8 byte-order mark some editors put before the table's first line; its readers skip
// it, as it would hide the line's section keyword.
inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// Header document: opening lines (written when the run begins).
inline constexpr const char* kHeaderOpening =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<zdfheader ZDF_CONDITION=\"FULL\">\n"
    "\t<Identification>\n"
    "\t\t<ZDFID/>\n"
    "\t\t<Publisher PUBLISHING_STATUS=\"OTHER\"/>\n"
    "\t\t<Preparation_date MAJOR_VERSION=\"0\" MINOR_VERSION=\"0\"/>\n"
    "\t\t<Music_Geographic_Area/>\n"
    "\t</Identification>\n"
    "\t<Classification xml:lang=\"\" Description=\"\">\n"
    "\t\t<Unique_Short_Name/>\n"
    "\t\t<Title/>\n"
    "\t\t<Genre/>\n"
    "\t\t<Style/>\n"
    "\t\t<Original_language/>\n"
    "\t\t<Composition_date/>\n"
    "\t\t<Epoque>\n"
    "\t\t\t<Start_year>0</Start_year>\n"
    "\t\t\t<End_year>0</End_year>\n"
    "\t\t</Epoque>\n"
    "\t</Classification>\n"
    "\t<Protection PROTECTION_STATUS=\"\" ENCRYPTED=\"\">\n"
    "\t\t<Checksum APPLY_TO=\"ZDF\">0</Checksum>\n"
    "\t\t<Checksum APPLY_TO=\"HEADER\">0</Checksum>\n"
    "\t</Protection>\n"
    "\t<Symbolic>\n";

// The main score's item; %s is the package name.
inline constexpr const char* kHeaderMainItem =
    "\t\t<Zdfitem>\n"
    "\t\t\t<Filename>%s.szf</Filename>\n"
    "\t\t\t<ZDFCID/>\n"
    "\t\t\t<Textual_description>Main Score</Textual_description>\n"
    "\t\t</Zdfitem>\n";

// One part's item: slot, package name, slot.
inline constexpr const char* kHeaderPartItem =
    "\t\t<Zdfitem>\n\t\t\t<Filename>%d.%s.szf</Filename>\n\t\t\t<ZDFCID/>\n"
    "\t\t\t<Textual_description>Part %d</Textual_description>\n\t\t</Zdfitem>\n";

inline constexpr const char* kHeaderClosing = "\t</Symbolic>\n</zdfheader>\n";

inline constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
inline constexpr const char* kMainRootOpen = "<SZF_Main>";
inline constexpr const char* kMainRootClose = "</SZF_Main>";
inline constexpr const char* kPartRootOpen = "<SZF_Part>";
inline constexpr const char* kPartRootClose = "</SZF_Part>";

// The identification block that follows the root start tag of every score document.
inline constexpr const char* kScoreIdentification =
    "<ZDFCID/>"
    "<Identification><ZDFID/><Publisher PUBLISHING_STATUS=\"PUBLISHED\"/>"
    "<Preparation_date MAJOR_VERSION=\"\" MINOR_VERSION=\"\"/><Music_Geographic_Area/>"
    "</Identification>"
    "<Classification xml:lang=\"\" Description=\"\"><Unique_Short_Name/><Title/><Genre/>"
    "<Style/><Original_language/><Composition_date/><Epoque><Start_year/><End_year/>"
    "</Epoque></Classification>"
    "<Watermark><WM.Code/><WM.Algorithm/></Watermark>"
    "<Font_FON/><Font_PS/><Font_Table/>";

inline constexpr const char* kOriginElement = "<origin FROM=\"ZIDIDU-ZIVURA-1.6\"/>";

}  // namespace zorve
