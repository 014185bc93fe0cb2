"""What a Windows program carries in its resources: its icons (through icoutils) and its
version resource (VS_VERSIONINFO), read from the bytes."""
import struct
import subprocess
from dataclasses import dataclass, field

FIXED_SIGNATURE = 0xFEEF04BD


@dataclass
class Block:
    """One node of a version resource: a key, its value's bytes, and its children."""
    key: str
    value: bytes
    is_text: bool
    children: list = field(default_factory=list)

    def child(self, key):
        for child in self.children:
            if child.key == key:
                return child
        raise KeyError(f"no block {key!r} under {self.key!r}")


def _aligned(offset):
    return (offset + 3) & ~3


def _block(data, offset):
    """The block at offset: wLength, wValueLength, wType, the key in UTF-16 ending in a
    zero, padding to 32 bits, the value (wValueLength words of text when wType is 1, else
    bytes), padding, then child blocks up to wLength."""
    if offset + 6 > len(data):
        raise ValueError(f"a block at {offset} runs past the resource's {len(data)} bytes")
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    if length < 6 or end > len(data):
        raise ValueError(f"a block at {offset} claims {length} bytes of {len(data)}")
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
        if key_end + 2 > end:
            raise ValueError(f"the key of the block at {offset} has no end")
    key = data[offset + 6:key_end].decode("utf-16-le")
    value_start = _aligned(key_end + 2)
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = data[value_start:min(value_start + value_bytes, end)]
    block = Block(key, value, kind == 1)
    child = _aligned(value_start + value_bytes)
    while child < end:
        node = _block(data, child)
        block.children.append(node)
        child = _aligned(child + struct.unpack_from("<H", data, child)[0])
    return block


@dataclass(frozen=True)
class VersionResource:
    strings: dict  # the first string table's names and values
    file_version: tuple  # (major, minor, patch, tweak) of the fixed part
    product_version: tuple


def parse_version_resource(data):
    root = _block(data, 0)
    if root.key != "VS_VERSION_INFO":
        raise ValueError(f"a version resource starts with VS_VERSION_INFO, not {root.key!r}")
    signature, _layout, file_ms, file_ls, product_ms, product_ls = \
        struct.unpack_from("<6I", root.value)
    if signature != FIXED_SIGNATURE:
        raise ValueError(f"the fixed part's signature is {signature:#010x}")
    table = root.child("StringFileInfo").children[0]
    strings = {entry.key: entry.value.decode("utf-16-le").rstrip("\0")
               for entry in table.children}

    def words(high, low):
        return (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)
    return VersionResource(strings, words(file_ms, file_ls), words(product_ms, product_ls))


def version_resource(exe):
    """The program's version resource (resource type 16), parsed."""
    raw = subprocess.run(["wrestool", "-x", "--raw", "-t16", str(exe)], capture_output=True,
                         check=True).stdout
    return parse_version_resource(raw)


def icon_group(exe, out):
    """The program's icon (resource type 14) written as an .ico file to out."""
    out.write_bytes(subprocess.run(["wrestool", "-x", "-t14", str(exe)], capture_output=True,
                                   check=True).stdout)
    return out


def icon_sizes(ico):
    """The pictures of an .ico as (width, height, bit depth), in its order."""
    listing = subprocess.run(["icotool", "-l", str(ico)], capture_output=True, text=True,
                             check=True).stdout
    sizes = []
    for line in listing.splitlines():
        fields = dict(word[2:].split("=", 1) for word in line.split() if word.startswith("--")
                      and "=" in word)
        sizes.append((int(fields["width"]), int(fields["height"]), int(fields["bit-depth"])))
    return sizes


def icon_pictures(ico, folder):
    """The pictures of an .ico extracted as PNGs into folder: {file name: bytes}."""
    folder.mkdir(parents=True, exist_ok=True)
    subprocess.run(["icotool", "-x", "-o", str(folder), str(ico)], capture_output=True,
                   check=True)
    return {png.name: png.read_bytes() for png in sorted(folder.glob("*.png"))}
