// Records the stand-in host keeps for the command's own use, beside the host's records. No
// plug-in asks for them (their tags are not the host's), so they change nothing a plug-in
// sees; the document file names them like any other kind. Every 16-bit word is
// little-endian (host/le_access.h).
#pragma once
#include <stdint.h>

// --- part group {first staff id, 0}: the staves that form one part of the score -----------
// MusicXML's parts may hold several staves, and two parts may share a name; this says which
// staves belong together, so that a part goes out as it came in.
#define TAG_PART_GROUP 0x7A507447u  // "zPtG"
#define PART_GROUP_RECORD_SIZE 4
#define PART_GROUP_OFF_STAVES 0  // 16-bit count of consecutive slots from the first staff
#define PART_GROUP_MAX_STAVES 16

// --- page text role {page, incident}: what the page text of the same key is ----------------
#define TAG_PAGE_TEXT_ROLE 0x7A507452u  // "zPtR"
#define PAGE_TEXT_ROLE_RECORD_SIZE 2
#define PAGE_TEXT_ROLE_OFF_ROLE 0

// The roles, as MusicXML's credit types and creators name them.
#define PAGE_TEXT_ROLE_OTHER 0
#define PAGE_TEXT_ROLE_TITLE 1
#define PAGE_TEXT_ROLE_SUBTITLE 2
#define PAGE_TEXT_ROLE_COMPOSER 3
#define PAGE_TEXT_ROLE_LYRICIST 4
#define PAGE_TEXT_ROLE_ARRANGER 5
#define PAGE_TEXT_ROLE_RIGHTS 6
#define PAGE_TEXT_ROLE_COUNT 7
