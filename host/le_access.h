// Little-endian accessors for the host's binary records.
// Every record field that a plug-in or the stand-in host reads or writes goes through
// these, so the byte layout is the same on any machine. Callers keep offsets in range:
// each record has a fixed size and every offset used is a named constant below it.
#pragma once
#include <stdint.h>

static inline uint16_t LeGetU16(const void* base, unsigned offset) {
    const uint8_t* p = (const uint8_t*)base + offset;
    return (uint16_t)(p[0] | (p[1] << 8));
}
static inline int16_t LeGetS16(const void* base, unsigned offset) {
    return (int16_t)LeGetU16(base, offset);
}
static inline uint32_t LeGetU32(const void* base, unsigned offset) {
    const uint8_t* p = (const uint8_t*)base + offset;
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
static inline int32_t LeGetS32(const void* base, unsigned offset) {
    return (int32_t)LeGetU32(base, offset);
}
static inline void LeSetU16(void* base, unsigned offset, uint16_t v) {
    uint8_t* p = (uint8_t*)base + offset;
    p[0] = (uint8_t)(v & 0xFF);
    p[1] = (uint8_t)(v >> 8);
}
static inline void LeSetS16(void* base, unsigned offset, int16_t v) {
    LeSetU16(base, offset, (uint16_t)v);
}
static inline void LeSetU32(void* base, unsigned offset, uint32_t v) {
    uint8_t* p = (uint8_t*)base + offset;
    p[0] = (uint8_t)(v & 0xFF);
    p[1] = (uint8_t)((v >> 8) & 0xFF);
    p[2] = (uint8_t)((v >> 16) & 0xFF);
    p[3] = (uint8_t)(v >> 24);
}
static inline void LeSetS32(void* base, unsigned offset, int32_t v) {
    LeSetU32(base, offset, (uint32_t)v);
}
