#!/usr/bin/env python3
"""Builds large damaged FIT inputs for the peer benchmark by chaining the
files of the shared corpus and damaging some of them, the way a card that
was written for months and then went bad looks.

The same corpus, size and seed always give the same bytes. The first file of
every input is left intact, so that readers that stop at the first damaged
file still have something to read.

Usage: make_peer_inputs.py CORPUS_DIR OUT_DIR SIZE_MB...
Writes OUT_DIR/peers_<SIZE>MB.fit for each size (1 MB = 1,000,000 bytes).
"""
import os
import random
import sys


def corpus_files(corpus):
    files = []
    for root, _, names in os.walk(corpus):
        for name in names:
            if name.lower().endswith(".fit"):
                path = os.path.join(root, name)
                if os.path.getsize(path) >= 16:
                    files.append(path)
    return sorted(files)


def damage(data, rng):
    """Returns (bytes, what was done) for one file of the chain."""
    roll = rng.random()
    data = bytearray(data)
    if roll < 0.60:
        return data, "intact"
    if roll < 0.70:
        return data[: rng.randrange(14, len(data))], "truncated"
    if roll < 0.78:
        sectors = (len(data) + 511) // 512
        for _ in range(rng.randint(1, 4)):
            start = rng.randrange(sectors) * 512
            data[start : start + 512] = bytes(len(data[start : start + 512]))
        return data, "zeroed sectors"
    if roll < 0.86:
        for _ in range(rng.randint(1, 16)):
            data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
        return data, "bit flips"
    if roll < 0.93:
        at = rng.randrange(len(data))
        data[at:at] = rng.randbytes(rng.randint(1, 512))
        return data, "garbage inserted"
    data[0:12] = rng.randbytes(12)
    return data, "header destroyed"


def build(files, path, size, seed):
    rng = random.Random(seed)
    written, counts, index = 0, {}, 0
    with open(path, "wb") as out:
        while written < size:
            with open(files[index % len(files)], "rb") as f:
                data = f.read()
            if index == 0:
                kind = "intact"
            else:
                data, kind = damage(data, rng)
            data = data[: size - written]
            out.write(data)
            written += len(data)
            counts[kind] = counts.get(kind, 0) + 1
            index += 1
    return counts


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    corpus, out_dir, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
    files = corpus_files(corpus)
    if not files:
        sys.exit(f"no FIT files in {corpus}")
    os.makedirs(out_dir, exist_ok=True)
    for size_mb in sizes:
        path = os.path.join(out_dir, f"peers_{size_mb}MB.fit")
        counts = build(files, path, size_mb * 1_000_000, seed=size_mb)
        summary = ", ".join(f"{n} {k}" for k, n in sorted(counts.items()))
        print(f"{path}: {sum(counts.values())} files chained ({summary})", flush=True)


if __name__ == "__main__":
    main()
