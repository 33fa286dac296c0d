#!/usr/bin/env python3
"""Writes test archives made by Info-ZIP zip and by Python's zipfile into OUTDIR.

OUTDIR/src holds the files that were packed; OUTDIR/<archive>.list the names each archive must hold.
Every file is stamped ZIP_STAMP (zip, in UTC) or PY_STAMP (zipfile), so the reader's DOS dates can be checked.
"""
import calendar
import io
import os
import random
import subprocess
import sys
import zipfile

ZIP_STAMP = (2020, 1, 2, 3, 4, 6)
PY_STAMP = (2021, 3, 4, 5, 6, 8)


NUMBERS = bytes(1 + i % 59 for i in range(256))


def history_like(rng, size):
    # Drawing records: small numbers between dates, compressible like real history files.
    data = bytearray(rng.randbytes(size).translate(NUMBERS))
    data[::8] = rng.randbytes(len(data[::8]))
    return bytes(data)


def make_sources(src, rng):
    files = {"tiny.txt": b"Drawings of the week: 3 14 15 92 65\r\n", "empty.dat": b""}
    for i in range(250):
        files["hist/h%03d.kdr" % i] = history_like(rng, rng.randrange(1000, 6000))
    files["small.kdr"] = history_like(rng, 600)
    files["random.bin"] = rng.randbytes(70000)
    files["big.kdr"] = history_like(rng, 200000)
    stamp = calendar.timegm(ZIP_STAMP)
    for name, data in files.items():
        path = os.path.join(src, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        os.utime(path, (stamp, stamp))
    os.utime(os.path.join(src, "hist"), (stamp, stamp))
    return files


class Unseekable(io.RawIOBase):
    """A pipe-like sink: zipfile then writes sizes and CRC in data descriptors."""

    def __init__(self):
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.data += b
        return len(b)


def write_list(out, archive, names):
    with open(os.path.join(out, archive + ".list"), "w") as f:
        f.write("".join(n + "\n" for n in sorted(names)))


def info_zip(out, archive, names, options=(), stdin=None, to_pipe=False):
    target = "-" if to_pipe else os.path.join(out, archive)
    env = dict(os.environ, TZ="UTC")
    result = subprocess.run(["zip", "-q", *options, target, *names], cwd=os.path.join(out, "src"),
                            env=env, input=stdin, stdout=subprocess.PIPE, check=True)
    if to_pipe:
        with open(os.path.join(out, archive), "wb") as f:
            f.write(result.stdout)
    expanded = []
    for n in names:
        if n == "hist":
            expanded.append("hist/")
            expanded += sorted(k for k in FILES if k.startswith("hist/"))
        else:
            expanded.append(n)
    write_list(out, archive, expanded)


def py_zip(out, archive, names, method, stream=False, comment=b"", prefix=b"", mixed=False):
    sink = Unseekable() if stream else io.BytesIO()
    with zipfile.ZipFile(sink, "w") as z:
        for i, n in enumerate(names):
            info = zipfile.ZipInfo(n, PY_STAMP)
            info.compress_type = zipfile.ZIP_STORED if mixed and i % 2 else method
            z.writestr(info, FILES[n])
        z.comment = comment
    data = sink.data if stream else sink.getvalue()
    with open(os.path.join(out, archive), "wb") as f:
        f.write(prefix + data)
    write_list(out, archive, names)


def prefixed(out, source, archive, prefix, adjust):
    with open(os.path.join(out, archive), "wb") as f:
        f.write(prefix + open(os.path.join(out, source), "rb").read())
    if adjust:
        subprocess.run(["zip", "-q", "-A", os.path.join(out, archive)], check=True)
    os.link(os.path.join(out, source + ".list"), os.path.join(out, archive + ".list"))


def main(out):
    global FILES
    rng = random.Random(1234)
    FILES = make_sources(os.path.join(out, "src"), rng)
    everything = sorted(FILES)
    few = ["tiny.txt", "small.kdr", "empty.dat"]
    program = rng.randbytes(9000)

    info_zip(out, "zip_small.zip", ["tiny.txt"], ["-X"])
    info_zip(out, "zip_large.zip", ["hist", "random.bin", "big.kdr", "small.kdr", "tiny.txt", "empty.dat"], ["-r"])
    info_zip(out, "zip_stored.zip", few, ["-0"])
    info_zip(out, "zip_comment.zip", few, ["-z"], stdin=b"Set of the week " * 2000)
    info_zip(out, "zip_pipe.zip", few + ["big.kdr"], to_pipe=True)
    prefixed(out, "zip_small.zip", "zip_sfx_adjusted.zip", program, adjust=True)
    prefixed(out, "zip_large.zip", "zip_sfx_raw.zip", program, adjust=False)

    py_zip(out, "py_small.zip", ["tiny.txt"], zipfile.ZIP_DEFLATED)
    py_zip(out, "py_deflated.zip", everything, zipfile.ZIP_DEFLATED)
    py_zip(out, "py_stored.zip", everything, zipfile.ZIP_STORED)
    py_zip(out, "py_stream.zip", everything, zipfile.ZIP_DEFLATED, stream=True, mixed=True,
           comment=b"Published by the test")
    py_zip(out, "py_stream_small.zip", few, zipfile.ZIP_DEFLATED, stream=True, mixed=True)
    # The end record's signature inside the comment must not be taken for the record.
    py_zip(out, "py_comment_signature.zip", few, zipfile.ZIP_DEFLATED,
           comment=b"PK\x05\x06" + bytes(18) + b"PK\x05\x06" + b"x" * 60000)
    py_zip(out, "py_sfx.zip", few, zipfile.ZIP_DEFLATED, prefix=program)


if __name__ == "__main__":
    main(sys.argv[1])
