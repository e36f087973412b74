#!/usr/bin/env bash
# Remakes every picture of docs/ by the commands the README shows, from the
# stand-in data set: the runner's screenshot of area 1, and the busiest frame
# of each boss fight as the playtest's skilled player keeps it (--shots),
# halved and set side by side. Needs the tools built (cmake --build build)
# and python3; takes some minutes (the games are rendered).
#
#   tools/make_docs_pictures.sh [BUILD_DIR] [DOCS_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
mkdir -p "${2:-$here/docs}"
docs=$(cd "${2:-$here/docs}" && pwd)
for tool in assetgen kvrun playtest; do
  [ -x "$build/$tool" ] || { echo "make_docs_pictures: no $build/$tool (cmake --build build makes it)" >&2; exit 1; }
done
command -v python3 > /dev/null || { echo "make_docs_pictures: python3 is needed" >&2; exit 1; }

work=$(mktemp -d /tmp/kv_docs_XXXXXX)
trap 'echo "make_docs_pictures: failed; the runs are kept in $work" >&2' ERR
mkdir "$work/data"
"$build/assetgen" "$work/data" > /dev/null

# Area 1 as its first phase begins, two players.
"$build/kvrun" --data "$work/data" --new-game 1:0,2:6 --area 1 --frames 141 --screenshot "140:$work/area1.png" \
  > /dev/null

# One game of the skilled player: its pictures into $work/NAME.
shots() {
  local name=$1
  shift
  mkdir "$work/$name"
  echo "make_docs_pictures: playtest $*" >&2
  "$build/playtest" --data "$work/data" "$@" --shots "$work/$name" > "$work/$name.txt"
}
# Area 4: each player meets three of the six ALTERWEAPON bosses, then a rival's chain.
shots area4-1-0 --practice 4 --difficulty 0 --player 1:0   # katharine, mysty, eclipse; RUEN
shots area4-3-7 --practice 4 --difficulty 0 --player 3:7   # mysty, eclipse, machina13th; SYLKE
shots area4-3-8 --practice 4 --difficulty 0 --player 3:8   # wendy, neige, eclipse; QUISTARA
# The SYLKE forms alone, as their challenge missions bring them, with the attendants they call.
for m in 34 35 36; do shots "mission$m" --mission "$m:0"; done
# Area 5 on DEMONIC, where the hidden boss comes too.
shots area5 --practice 5 --difficulty 3 --player 1:0

# Each docs picture: rows of the kept pictures, each halved (area1.png whole).
python3 - "$work" "$docs" <<'EOF'
import struct, sys, zlib

work, docs = sys.argv[1], sys.argv[2]
PICTURES = {
    "area1.png": None,
    "area4-katharine.png": [["area4-1-0/boss-592.png"]],
    "area4-machina13th.png": [["area4-3-7/boss-593.png"]],
    "area4-wendy.png": [["area4-3-8/boss-594.png"]],
    "area4-mysty.png": [["area4-1-0/boss-595.png"]],
    "area4-eclipse.png": [["area4-1-0/boss-596.png"]],
    "area4-neige.png": [["area4-3-8/boss-597.png"]],
    "area4-chains.png": [["area4-1-0/boss-602.png", "area4-1-0/boss-603.png", "area4-1-0/boss-604.png"],
                         ["area4-3-7/boss-605.png", "area4-3-7/boss-606.png", "area4-3-7/boss-607.png"]],
    "area4-quistara.png": [["area4-3-8/boss-608.png", "area4-3-8/boss-609.png", "area4-3-8/boss-610.png"]],
    "area4-attendants.png": [["mission34/boss-605.png", "mission35/boss-606.png", "mission36/boss-607.png"]],
    "area5-linden.png": [["area5/boss-616.png"]],
    "area5-amitabha.png": [["area5/boss-617.png"]],
    "area5-nirvana.png": [["area5/boss-618.png"]],
    "area5-petal.png": [["area5/boss-619.png"]],
    "area5-blossom.png": [["area5/boss-620.png"]],
    "area5-vale.png": [["area5/boss-621.png"]],
    "area5-noir.png": [["area5/boss-622.png"]],
    "area5-blacker.png": [["area5/boss-626.png"]],
}


def read_png(path):
    """The rows of an 8-bit RGB or RGBA PNG (not interlaced) as RGB bytes."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("make_docs_pictures: %s is not a PNG" % path)
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit("make_docs_pictures: %s is not an 8-bit RGB picture" % path)
    step = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * step
    rows, prior = [], bytearray(stride)
    for y in range(height):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - step] if i >= step else 0
            b, c = prior[i], prior[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prior = row
        rows.append(bytes(row) if step == 3 else bytes(v for i, v in enumerate(row) if i % 4 != 3))
    return width, height, rows


def halve(width, height, rows):
    """Each 2x2 block of pixels as their average."""
    out = []
    for y in range(0, height - 1, 2):
        top, bottom = rows[y], rows[y + 1]
        line = bytearray()
        for x in range(0, (width // 2) * 6, 6):
            for k in range(3):
                line.append((top[x + k] + top[x + 3 + k] + bottom[x + k] + bottom[x + 3 + k] + 2) // 4)
        out.append(bytes(line))
    return width // 2, height // 2, out


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


for name, grid in PICTURES.items():
    if grid is None:
        width, height, rows = read_png("%s/%s" % (work, name))
    else:
        rows, width = [], 0
        for line in grid:
            tiles = []
            for tile in line:
                try:
                    tiles.append(halve(*read_png("%s/%s" % (work, tile))))
                except FileNotFoundError:
                    sys.exit("make_docs_pictures: the playtest kept no %s (its report: %s/%s.txt)" %
                             (tile, work, tile.split("/")[0]))
            width = max(width, sum(t[0] for t in tiles))
            for y in range(tiles[0][1]):
                rows.append(b"".join(t[2][y] for t in tiles))
        height = len(rows)
    write_png("%s/%s" % (docs, name), width, height, rows)
    print("make_docs_pictures: %s/%s %dx%d" % (docs, name, width, height))
open("%s/made.txt" % work, "w").write("".join(name + "\n" for name in PICTURES))
EOF

# Every picture of docs/ is one of these.
for picture in "$docs"/*.png; do
  grep -qx "$(basename "$picture")" "$work/made.txt" && continue
  echo "make_docs_pictures: $picture is made by no command here" >&2
  exit 1
done
rm -rf "$work"
