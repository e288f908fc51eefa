/* Korva repair engine: the one public interface of libkorva.so.
 *
 * A caller fills a RepairParamBlock, masks every byte of it with
 * KORVA_BLOCK_MASK and passes its address to RepairEntry, which repairs one
 * file on the caller's thread and reports through the callback. */
#ifndef KORVA_KORVA_H
#define KORVA_KORVA_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

/* Callback message numbers; wparam is described beside each. */
#define MSG_PROGRESS 1524         /* const uint8_t* percentage, 0..100 */
#define MSG_START 1535            /* const char16_t* source path */
#define MSG_LOG_LINE 1568         /* const char16_t* log line */
#define MSG_REPORT_READY 1569     /* const char16_t* content report path */
#define MSG_QUERY_STOP 1575       /* 0; return non-zero to stop */
#define MSG_ERROR_LINE 1577       /* const char16_t* error text */
#define MSG_FINISHED 1581         /* const uint32_t* recovered message count */
#define MSG_RECOVERY_SUMMARY 1582 /* const KorvaRecoverySummary*, see below */
#define MSG_USER_MESSAGE 1724     /* const char16_t* text to show the user */

/* Every byte of the parameter block is XORed with this value by the caller. */
#define KORVA_BLOCK_MASK 0xD6

/* Bits of TOptionsStruct.dwReserved. Callers that write 0 get the standard repair. */
#define KORVA_OPTION_DEEP_RECOVERY 0x00000001u
/* Never replace a file that exists at the destination: the delivery fails
 * instead (a command run without --force). A stopped run never replaces an
 * existing destination, whatever this bit says. */
#define KORVA_OPTION_KEEP_EXISTING 0x00000004u

/* What a repair kept and lost, sent once just before MSG_FINISHED by every
 * run that read its source to the end (not after an error or a stop). Callers
 * that do not know the message ignore it. */
typedef struct KorvaRecoverySummary {
  uint64_t sourceBytes;      /* size of the damaged source */
  uint64_t skippedBytes;     /* source bytes that went into no recovered header, record or CRC */
  uint32_t skippedStretches; /* separate places those bytes lie in */
  uint32_t messages;         /* messages written, definitions included (as MSG_FINISHED) */
  uint32_t intact;           /* 1: the source was well-formed FIT from its first byte to its
                                last (every header, record and file CRC held), nothing lost */
  uint32_t reserved;         /* 0 */
} KorvaRecoverySummary;

typedef int32_t (*RepairCallback)(int32_t msg, uintptr_t wparam, uintptr_t userData);

#pragma pack(push, 1)
/* Packed: dwReserved at 0, wLangID at 4, lpszTempDirStr at 6 (14 bytes on 64-bit). */
typedef struct TOptionsStruct {
  uint32_t dwReserved;
  uint16_t wLangID;               /* Windows language id of the caller's interface language */
  const char16_t* lpszTempDirStr; /* not used; leave null */
} TOptionsStruct;
#pragma pack(pop)

/* Six pointer-sized slots; all strings are NUL-terminated UTF-16. */
typedef struct RepairParamBlock {
  uintptr_t sourcePath;      /* const char16_t* */
  uintptr_t options;         /* const TOptionsStruct*, never null */
  uintptr_t unused;          /* write 0; never read */
  uintptr_t destinationPath; /* const char16_t* */
  uintptr_t callback;        /* RepairCallback or 0 */
  uintptr_t userData;        /* handed back as the callback's third argument */
} RepairParamBlock;

/* XORs every byte of the block with KORVA_BLOCK_MASK (masking and unmasking alike). */
static inline void KorvaMaskBlock(RepairParamBlock* block) {
#ifdef __cplusplus
  unsigned char* bytes = reinterpret_cast<unsigned char*>(block);
#else
  unsigned char* bytes = (unsigned char*)block;
#endif
  for (size_t i = 0; i < sizeof(RepairParamBlock); ++i) bytes[i] ^= KORVA_BLOCK_MASK;
}

/* Repairs one file. Returns 1 when at least one FIT message was recovered and
 * the repaired file was delivered to the destination, 0 otherwise. Never
 * throws; one repair per process at a time. */
__attribute__((visibility("default"))) int32_t RepairEntry(const RepairParamBlock* maskedBlock);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_KORVA_H */
