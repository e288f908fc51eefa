#!/usr/bin/env python3
"""Writes ride_damaged.fit: a made-up 15-minute bike ride, then damaged.

The ride is a well-formed FIT activity (file_id, device_info, timer events,
900 one-second records with position, altitude, heart rate, cadence, distance
and speed, a lap, a session and an activity message). The damage is what a
crashed recorder or a bad copy leaves: the header signature is broken, a
512-byte stretch in the middle is zeroed and the end of the file is cut off.
Everything is deterministic, so the file can be rebuilt byte for byte.

Usage: make_sample.py [OUTPUT]   (default: ride_damaged.fit beside this script)
"""

import math
import struct
import sys
from pathlib import Path

FIT_EPOCH_START = 1_050_000_000  # seconds since 1989-12-31 00:00 UTC (April 2023)
RECORD_COUNT = 900

# Base types: (FIT base-type byte, struct format)
ENUM = (0x00, "B")
UINT8 = (0x02, "B")
UINT16 = (0x84, "H")
SINT32 = (0x85, "i")
UINT32 = (0x86, "I")
UINT32Z = (0x8C, "I")


def crc16(data, crc=0):
    """The FIT CRC: CRC-16 with the reflected polynomial 0xA001, start 0."""
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


class FitWriter:
    def __init__(self):
        self.records = bytearray()
        self.layouts = {}

    def define(self, local, global_number, fields):
        """fields: list of (field number, base type)."""
        self.layouts[local] = fields
        self.records += struct.pack("<BBBHB", 0x40 | local, 0, 0, global_number, len(fields))
        for number, (base, fmt) in fields:
            self.records += struct.pack("<BBB", number, struct.calcsize(fmt), base)

    def data(self, local, *values):
        fields = self.layouts[local]
        assert len(values) == len(fields)
        self.records.append(local)
        for (_, (_, fmt)), value in zip(fields, values):
            self.records += struct.pack("<" + fmt, value)

    def build(self):
        header = struct.pack("<BBHI4s", 14, 0x20, 2140, len(self.records), b".FIT")
        header += struct.pack("<H", crc16(header))
        body = header + self.records
        return bytes(body + struct.pack("<H", crc16(body)))


def semicircles(degrees):
    return int(round(degrees * (2**31) / 180.0))


def make_ride():
    fit = FitWriter()
    start = FIT_EPOCH_START
    end = start + RECORD_COUNT - 1

    fit.define(0, 0, [(0, ENUM), (1, UINT16), (2, UINT16), (3, UINT32Z), (4, UINT32)])
    fit.data(0, 4, 255, 1, 1234567890, start)  # activity file, development manufacturer

    fit.define(1, 23, [(253, UINT32), (0, UINT8), (2, UINT16), (4, UINT16), (5, UINT16)])
    fit.data(1, start, 0, 255, 1, 100)

    fit.define(2, 21, [(253, UINT32), (0, ENUM), (1, ENUM)])
    fit.data(2, start, 0, 0)  # timer start

    fit.define(3, 20, [(253, UINT32), (0, SINT32), (1, SINT32), (2, UINT16), (3, UINT8),
                       (4, UINT8), (5, UINT32), (6, UINT16)])
    distance = 0.0
    heart_rates = []
    for second in range(RECORD_COUNT):
        # A loop of about 6 km around a made-up centre, with a gentle hill.
        angle = 2 * math.pi * second / RECORD_COUNT
        lat = 60.17 + 0.009 * math.sin(angle)
        lon = 24.94 + 0.018 * (1 - math.cos(angle))
        speed = 6.5 + 1.5 * math.sin(3 * angle)  # m/s
        distance += speed
        altitude = 25 + 18 * math.sin(angle) ** 2
        heart_rate = int(118 + 30 * math.sin(angle / 2) + (second % 7))
        cadence = int(82 + 8 * math.cos(5 * angle))
        heart_rates.append(heart_rate)
        fit.data(3, start + second, semicircles(lat), semicircles(lon),
                 int(round((altitude + 500) * 5)), heart_rate, cadence,
                 int(round(distance * 100)), int(round(speed * 1000)))

    fit.data(2, end, 0, 4)  # timer stop all

    elapsed_ms = (RECORD_COUNT - 1) * 1000
    total_cm = int(round(distance * 100))
    fit.define(4, 19, [(253, UINT32), (0, ENUM), (1, ENUM), (2, UINT32), (7, UINT32),
                       (8, UINT32), (9, UINT32)])
    fit.data(4, end, 9, 1, start, elapsed_ms, elapsed_ms, total_cm)

    fit.define(5, 18, [(253, UINT32), (0, ENUM), (1, ENUM), (2, UINT32), (5, ENUM), (6, ENUM),
                       (7, UINT32), (8, UINT32), (9, UINT32), (16, UINT8), (17, UINT8),
                       (25, UINT16), (26, UINT16)])
    fit.data(5, end, 8, 1, start, 2, 0, elapsed_ms, elapsed_ms, total_cm,
             sum(heart_rates) // len(heart_rates), max(heart_rates), 0, 1)

    fit.define(6, 34, [(253, UINT32), (0, UINT32), (1, UINT16), (2, ENUM), (3, ENUM), (4, ENUM),
                       (5, UINT32)])
    fit.data(6, end, elapsed_ms, 1, 0, 26, 1, end + 3 * 3600)
    return fit.build()


def damage(ride):
    broken = bytearray(ride)
    broken[8:12] = b".FJT"  # header signature no longer matches
    middle = len(broken) // 2
    broken[middle:middle + 512] = bytes(512)  # a zeroed stretch, like an unreadable sector
    del broken[-120:]  # the end is gone: activity, part of the session, the file CRC
    return bytes(broken)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("ride_damaged.fit")
    out.write_bytes(damage(make_ride()))
    print(f"wrote {out} ({out.stat().st_size} bytes)")


if __name__ == "__main__":
    main()
