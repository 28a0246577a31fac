#!/usr/bin/env python3
"""Writes the configuration-file fixtures of the file tests: one sound file and its broken variants.

Written independently of the program's writer, from the file layout, so that the reader is tested
against files it did not produce. Run from this folder: ./make_fixtures.py
"""
import struct

TITLE = "Конфигуратор Tarvik-8.80".encode("cp1251")

# (identifier, index at writing, value bytes): #114 nominal frequency (Float), #21 (Char, one of
# the parameters added by the table's extension), #12 time zone (Shortint), #30 password 1.
RECORDS = [
    (112, 114, struct.pack("<f", 50.0)),
    (26592, 21, b"A"),
    (12, 12, struct.pack("<b", -3)),
    (28, 30, b"secret\0\0"),
]


def i32(v):
    return struct.pack("<i", v)


def string(b):
    return i32(len(b)) + b


def checksum(data):
    """Over the bytes from offset 12; signed 32-bit arithmetic that wraps around."""
    def wrap(v):
        v &= 0xFFFFFFFF
        return v - (1 << 32) if v & 0x80000000 else v

    s = 1000
    for i, b in enumerate(data):
        if i % 3 == 0:
            s = wrap(s - b)
        else:
            d = wrap(2147483647 - s)
            s = wrap(s + b) if b < d else wrap(b - d)
    return wrap(s - len(data))


def record(ident, index, value, size=None):
    return i32(ident) + i32(index) + i32(len(value) if size is None else size) + value


def build(records=RECORDS, version=9, title=TITLE, description="Все параметры".encode("cp1251"),
          count=None, data_extra=b"", connection=b"", after=b"", description_length=None,
          fix_checksum=True, title_extra=b""):
    title_body = (string(title) + i32(version) + i32(0x00020003) + i32(0x00040005)
                         + (string(description) if description_length is None
                            else i32(description_length) + description) + title_extra)
    title_section = i32(1) + i32(4 + len(title_body)) + i32(0) + title_body
    body = b"".join(r if isinstance(r, bytes) else record(*r) for r in records)
    data = i32(len(records) if count is None else count) + body + data_extra
    image = (title_section + i32(2) + i32(len(connection)) + connection
             + i32(3) + i32(len(data)) + data + after)
    if fix_checksum:
        image = image[:8] + i32(checksum(image[12:])) + image[12:]
    return image


def patch_checksum(image):
    return image[:8] + i32(checksum(image[12:])) + image[12:]


def write(name, image):
    with open(name + ".tarvik880c", "wb") as f:
        f.write(image)


valid = build()
write("valid", valid)
write("version5", build(version=5))
write("connection_content", build(connection=b"\x01\x02\x03\x04"))
# Identifiers no parameter has (past the largest, negative) between known ones: skipped.
write("unknown_ids", build(records=[RECORDS[0], (27244, 5, b"xyz"), RECORDS[1], (-1, 7, b""),
                                    RECORDS[2], RECORDS[3]]))

title_end = 8 + struct.unpack_from("<i", valid, 4)[0]
data_start = title_end + 8
write("truncated_title", valid[:20])
write("truncated_connection", valid[:title_end + 4])
write("truncated_data", valid[:-3])
# Cut inside the last record, with the data length and the checksum made to agree with the cut:
# only the record count still tells that a record is missing.
cut = valid[:-5]
cut = cut[:data_start + 4] + i32(len(cut) - data_start - 8) + cut[data_start + 8:]
write("truncated_record", patch_checksum(cut))
changed = bytearray(valid)
changed[-2] ^= 0x01
write("byte_changed", bytes(changed))
write("checksum_changed", valid[:8] + i32(struct.unpack_from("<i", valid, 8)[0] + 1) + valid[12:])
write("fourth_section", build(after=i32(4) + i32(0)))
write("trailing_bytes", build(after=b"\0\0\0"))
write("version4", build(version=4))
write("version10", build(version=10))
write("wrong_title", build(title="Конфигуратор Tarvik-8.81".encode("cp1251")))
# The last record (password, 8 bytes in the storage) carries 7: nothing may be taken, not even the
# records before it.
write("wrong_size_record", build(records=RECORDS[:3] + [(28, 30, b"secret\0")]))
write("huge_count", build(count=0x7FFFFFFF))
write("negative_count", build(count=-1))
write("negative_record_size", build(records=RECORDS[:3] + [record(28, 30, b"", size=-8)]))
write("huge_description_length", build(description_length=0x7FFFFFF0))
# Padded by another writer inside a section: after the description, after the last record. Read
# as the counted fields and records; the rest is not used.
write("data_slack", build(data_extra=b"\0\0\0\0"))
write("title_slack", build(title_extra=b"\0\0\x20\x20\0"))
write("both_slack", build(title_extra=b"\x01\x02", data_extra=i32(0x1234) + b"\xff"))
write("empty", b"")
