/* Reading the host's records one way in both plug-ins: a fixed-size record, whether one
 * exists, the size of a variable one, and the incidents of a record (the records whose keys
 * differ only in one word, numbered 0, 1, ... up to the first that is missing). Plain C over
 * the record services, always at the plug-in's interface version. */
#pragma once
#include <stdint.h>
#include <string.h>

#include "host/host_services.h"

/* Loads the record at `key` into `record`, zeroed first so that a shorter record reads as
 * zeros beyond its end; nonzero when the record exists. */
static inline int HostLoadFixedRecord(uint32_t tag, const uint16_t* key, void* record,
                                      uint32_t size) {
    memset(record, 0, size);
    return HostLoadRecord(tag, key, record, &size, HOST_INTERFACE_VERSION) != 0;
}

/* Nonzero when the record at `key` exists. */
static inline int HostRecordExists(uint32_t tag, const uint16_t* key) {
    uint32_t size = 0;
    return HostLoadRecord(tag, key, 0, &size, HOST_INTERFACE_VERSION) != 0;
}

/* The size of the record at `key`; 0 when there is none. */
static inline uint32_t HostRecordSize(uint32_t tag, const uint16_t* key) {
    uint32_t size = 0;
    if (!HostLoadRecord(tag, key, 0, &size, HOST_INTERFACE_VERSION)) return 0;
    return size;
}

/* Incident `incident` of the records that share `key` but its word `word`: sets that word
 * and loads the record as HostLoadFixedRecord does. Zero when it is missing or `incident` is
 * beyond 0xFFFF, which ends a walk:
 *     for (uint32_t i = 0; HostLoadIncident(tag, key, 2, i, record, sizeof record); ++i) */
static inline int HostLoadIncident(uint32_t tag, uint16_t* key, int word, uint32_t incident,
                                   void* record, uint32_t size) {
    if (incident > 0xFFFF) return 0;
    key[word] = (uint16_t)incident;
    return HostLoadFixedRecord(tag, key, record, size);
}

/* Nonzero when incident `incident` exists (the word `word` of `key` set to it). */
static inline int HostIncidentExists(uint32_t tag, uint16_t* key, int word, uint32_t incident) {
    if (incident > 0xFFFF) return 0;
    key[word] = (uint16_t)incident;
    return HostRecordExists(tag, key);
}
