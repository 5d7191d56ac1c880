#!/usr/bin/python3
"""The application's font builder.

Sub-commands (each writes byte-identical output for identical input and SOURCE_DATE_EPOCH):
  menk     OnonSans and MenkQagan: the Menk glyph codes drawn with Noto Sans Mongolian 2.001 glyphs
  cjk      NotoSansSCSubset: Noto Sans CJK SC cut down to the characters of the fixed texts
  unicode  the tables of the Menk <-> Unicode converter, as C++ includes

It runs with Debian's /usr/bin/python3 and its python3-fonttools.
"""

import argparse
import copy
import hashlib
import json
import math
import os
import sys

from fontTools import subset
from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

MENK_FIRST = 0xE234  # first code of the Menk range (punctuation, then letters from E264)
MENK_LAST = 0xE34F
ZWJ, MVS = 0x200D, 0x180E

# Vertical metrics of the Menk fonts, in units of the 1000-unit em. Noto's own (1457 / 293) leave
# a wide empty band on the ascent side; these hug the ink of the letters (-264 .. 962) with a
# little air, so that vertical columns sit close without touching.
ASCENT, DESCENT = 1040, 340

# How much MenkQagan's outlines grow (font units, both sides together).
BOLD_STRENGTH = 44


def fail(message):
    print("menkfont: " + message, file=sys.stderr)
    sys.exit(1)


def build_timestamp(fallback):
    """Seconds since 1904 (the OpenType epoch) for head.created/modified."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    seconds = int(epoch) if epoch else None
    if seconds is None:
        return fallback
    return seconds + 2082844800


def verify_checksum(path, checksum_file):
    expected = open(checksum_file, encoding="ascii").read().split()[0].lower()
    with open(path, "rb") as f:
        actual = hashlib.sha256(f.read()).hexdigest()
    if actual != expected:
        fail(f"{path}: sha256 {actual} differs from {expected} in {checksum_file}; "
             "the glyph table fits only Noto Sans Mongolian 2.001")


# ---------------------------------------------------------------------------------------------
# Outline emboldening (a port of FreeType's FT_Outline_EmboldenXY, without its shift to the
# upper right): every contour moves outwards by strength/2 along the bisector of its edges.

def _contour_ranges(glyph):
    start = 0
    for end in glyph.endPtsOfContours:
        yield start, end
        start = end + 1


def _signed_area(points):
    area = 0.0
    for i in range(len(points)):
        x0, y0 = points[i - 1]
        x1, y1 = points[i]
        area += x0 * y1 - x1 * y0
    return area


def embolden(glyph, strength):
    if glyph.numberOfContours <= 0:
        return
    coords = [list(p) for p in glyph.coordinates]
    # TrueType outlines turn clockwise (negative area) around ink.
    area = sum(_signed_area(coords[a:b + 1]) for a, b in _contour_ranges(glyph))
    truetype = area < 0
    half = strength / 2.0
    for first, last in _contour_ranges(glyph):
        pts = coords
        out_x = out_y = in_x = in_y = 0.0
        anchor = (0.0, 0.0, 0.0)
        l_in = 0.0
        i, j, k = last, first, -1
        while j != i and i != k:
            if j != k:
                ox = pts[j][0] - pts[i][0]
                oy = pts[j][1] - pts[i][1]
                l_out = math.hypot(ox, oy)
                if l_out == 0:
                    j = j + 1 if j < last else first
                    continue
                out_x, out_y = ox / l_out, oy / l_out
            else:
                out_x, out_y, l_out = anchor
            if l_in != 0:
                if k < 0:
                    k = i
                    anchor = (in_x, in_y, l_in)
                d = in_x * out_x + in_y * out_y
                if d > -0.9375:
                    d += 1.0
                    sx = in_y + out_y
                    sy = in_x + out_x
                    if truetype:
                        sx = -sx
                    else:
                        sy = -sy
                    q = out_x * in_y - out_y * in_x
                    if truetype:
                        q = -q
                    l = min(l_in, l_out)
                    sx = sx * half / d if half * q <= l * d else sx * l / q
                    sy = sy * half / d if half * q <= l * d else sy * l / q
                else:
                    sx = sy = 0.0
                while i != j:
                    pts[i][0] += sx
                    pts[i][1] += sy
                    i = i + 1 if i < last else first
            else:
                i = j
            in_x, in_y, l_in = out_x, out_y, l_out
            j = j + 1 if j < last else first
    for n, (x, y) in enumerate(coords):
        glyph.coordinates[n] = (round(x), round(y))


# ---------------------------------------------------------------------------------------------

PUNCT_UNICODE = {  # glyph names of the table's punctuation -> their Unicode character
    "exclam": 0x21, "question": 0x3F, "parenleft": 0x28, "parenright": 0x29,
    "quotedblleft": 0x201C, "quotedblright": 0x201D, "emdash": 0x2014, "NNBSP": 0x202F,
}

CONFIDENCE = {"rule": 0, "inferred": 1, "guess": 2}
NNBSP = 0x202F


def punct_unicode(glyph_name):
    if glyph_name in PUNCT_UNICODE:
        return PUNCT_UNICODE[glyph_name]
    if glyph_name.startswith("u") and len(glyph_name) == 5:
        return int(glyph_name[1:], 16)
    fail(f"no Unicode counterpart known for punctuation glyph {glyph_name}")


def load_table(path):
    table = json.load(open(path, encoding="utf-8"))
    for member in ("codes", "punct", "ligatures", "extra"):
        if member not in table:
            fail(f"{path}: member '{member}' missing")
    return table


def menk_glyph_name(code):
    return "uni%04X" % code


def build_menk_fonts(args):
    verify_checksum(args.source, args.checksum)
    table = load_table(args.table)
    src = TTFont(args.source)
    src_glyf = src["glyf"]
    src_hmtx = src["hmtx"].metrics
    src_cmap = src.getBestCmap()

    # Noto glyphs the font keeps: what the table draws with, and what they are made of.
    keep = {".notdef"}

    def need(name):
        if name in keep:
            return
        if name not in src_glyf:
            fail(f"glyph {name} is not in {args.source}")
        keep.add(name)
        glyph = src_glyf[name]
        if glyph.isComposite():
            for component in glyph.components:
                need(component.glyphName)

    codes = {int(c, 16): v for c, v in table["codes"].items()}
    punct = {int(c, 16): v[0] for c, v in table["punct"].items()}
    for entry in codes.values():
        for name, _, _ in entry["glyphs"]:
            need(name)
    for _, _, ligature in table["ligatures"]:
        need(ligature)
    for name in punct.values():
        need(name)
    for name in table["extra"].values():
        need(name)
    need("u1801")  # the Mongolian ellipsis stands in for U+2026 in elided texts

    cmap = {}
    for uni, name in src_cmap.items():  # Noto's own ASCII punctuation, spaces
        if uni < 0x1800 and name in keep:
            cmap[uni] = name
    for uni, name in table["extra"].items():
        cmap[int(uni, 16)] = name
    cmap[0x2026] = "u1801"
    for code, name in punct.items():
        cmap[code] = name
    blank = "menk.blank"
    for code in range(MENK_FIRST, MENK_LAST + 1):
        if code in codes:
            cmap[code] = menk_glyph_name(code)
        elif code not in cmap:
            cmap[code] = blank

    noto_names = sorted(keep - {".notdef"})
    order = [".notdef"] + noto_names + [blank] + [menk_glyph_name(c) for c in sorted(codes)]
    advances = {name: src_hmtx[name][0] for name in keep}
    advances[blank] = src_hmtx["space"][0]
    for code, entry in codes.items():
        advances[menk_glyph_name(code)] = entry["advance"]

    def glyphs_for(bold):
        glyphs = {}
        for name in [".notdef"] + noto_names:
            glyph = copy.deepcopy(src_glyf[name])
            glyph.removeHinting()
            if bold and not glyph.isComposite():
                embolden(glyph, BOLD_STRENGTH)
            glyphs[name] = glyph
        glyphs[blank] = TTGlyphPen(None).glyph()
        for code, entry in codes.items():
            pen = TTGlyphPen(glyphs)
            for name, dx, dy in entry["glyphs"]:
                pen.addComponent(name, (1, 0, 0, 1, dx, dy))
            glyphs[menk_glyph_name(code)] = pen.glyph()
        return glyphs

    rules = []
    for first, second, ligature in table["ligatures"]:
        rules.append("    sub %s %s by %s;" % (menk_glyph_name(int(first, 16)),
                                              menk_glyph_name(int(second, 16)), ligature))
    features = "\n".join([
        "languagesystem DFLT dflt;",
        "languagesystem latn dflt;",
        "languagesystem mong dflt;",
        "feature rlig {",
        "  lookup menk_pairs {",
        *rules,
        "  } menk_pairs;",
        "} rlig;",
        "",
    ])

    stamp = build_timestamp(src["head"].modified)
    os.makedirs(args.out_dir, exist_ok=True)
    for family, bold in (("OnonSans", False), ("MenkQagan", True)):
        style = "Bold" if bold else "Regular"
        fb = FontBuilder(1000, isTTF=True)
        fb.font.recalcTimestamp = False
        fb.setupGlyphOrder(order)
        fb.setupCharacterMap(cmap)
        fb.setupGlyf(glyphs_for(bold))
        glyf = fb.font["glyf"]
        metrics = {}
        for name in order:
            glyph = glyf[name]
            lsb = glyph.xMin if hasattr(glyph, "xMin") and glyph.numberOfContours != 0 else 0
            metrics[name] = (advances[name], lsb)
        fb.setupHorizontalMetrics(metrics)
        fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
        fb.setupNameTable({
            "copyright": "Copyright 2018 Google Inc. All Rights Reserved. "
                         "Modified for Tavelo: Menk glyph codes, renamed as the licence asks.",
            "familyName": family,
            "styleName": style,
            "uniqueFontIdentifier": f"1.000;TAVELO;{family}-{style}",
            "fullName": f"{family} {style}",
            "version": "Version 1.000; from Noto Sans Mongolian 2.001",
            "psName": f"{family}-{style}",
            "licenseDescription": "This Font Software is licensed under the SIL Open Font "
                                  "License, Version 1.1.",
            "licenseInfoURL": "https://openfontlicense.org",
        })
        fb.setupOS2(
            usWeightClass=700 if bold else 400,
            fsSelection=(0x20 if bold else 0x40) | 0x80,  # BOLD or REGULAR, USE_TYPO_METRICS
            sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
            usWinAscent=ASCENT, usWinDescent=DESCENT,
            sxHeight=0, sCapHeight=0, achVendID="NONE",
            ulUnicodeRange1=0, ulUnicodeRange2=0, ulUnicodeRange3=0, ulUnicodeRange4=0,
            fsType=0, version=4,
        )
        fb.setupPost(keepGlyphNames=True)
        fb.setupMaxp()
        head = fb.font["head"]
        head.created = head.modified = stamp
        head.fontRevision = 1.0
        head.macStyle = 1 if bold else 0
        addOpenTypeFeaturesFromString(fb.font, features)
        out = os.path.join(args.out_dir, family + ".ttf")
        fb.font.save(out, reorderTables=True)


def build_cjk_subset(args):
    text = open(args.text_file, encoding="utf-8").read().replace("\n", "")
    # Printable ASCII, the arrow mark Λ and the ellipsis: Latin inside Mongolian and Chinese
    # texts then draws with the bundled fonts on every machine.
    text += "".join(chr(c) for c in range(0x20, 0x7F)) + "\u039B\u2026\u00A0"
    options = subset.Options()
    options.font_number = args.font_number
    options.name_IDs = ["*"]
    options.name_languages = [0x409]
    options.hinting = False
    options.desubroutinize = True
    options.notdef_outline = True
    options.recalc_timestamp = False
    font = subset.load_font(args.source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)

    family, style = "NotoSansSCSubset", "Regular"
    name = font["name"]
    for record in list(name.names):
        if record.nameID in (16, 17, 18, 21, 22, 25):
            name.removeNames(nameID=record.nameID)
    for name_id, value in ((1, family), (2, style), (3, f"2.004;TAVELO;{family}-{style}"),
                           (4, f"{family} {style}"), (6, f"{family}-{style}")):
        name.removeNames(nameID=name_id)
        name.setName(value, name_id, 3, 1, 0x409)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [f"{family}-{style}"]
        top = cff.topDictIndex[0]
        top.FamilyName = family
        top.FullName = f"{family} {style}"
    head = font["head"]
    head.created = head.modified = build_timestamp(head.modified)
    font.recalcTimestamp = False
    subset.save_font(font, args.out, options)


def write_unicode_table(args):
    table = load_table(args.table)
    blocks = json.load(open(args.blocks, encoding="utf-8"))["blocks"]
    letters = {}
    for first, last, letter in blocks:
        for code in range(int(first, 16), int(last, 16) + 1):
            letters[code] = int(letter, 16)
    rows = []
    for code in range(MENK_FIRST, MENK_LAST + 1):
        key = "%04X" % code
        if key in table["codes"]:
            if code not in letters:
                fail(f"letter code {key} lies in no block of {args.blocks}")
            entry = table["codes"][key]
            recipe = [int(x, 16) for x in entry["recipe"].split()]
            start = entry["target"][0]
            text = [letters[code]]
            # A form that the table shapes right after a Mongolian vowel separator keeps it.
            if start > 0 and recipe[start - 1] == MVS:
                text.insert(0, MVS)
        elif key in table["punct"]:
            text = [punct_unicode(table["punct"][key][0])]
        else:
            text = None
        rows.append(text)
    missing = [c for c in letters if "%04X" % c not in table["codes"]]
    if missing:
        fail("block codes without a glyph: " + " ".join("%04X" % c for c in missing))
    lines = ["// Generated by tools/menkfont/menkfont.py from the Menk glyph table; do not edit.",
             "// One entry per code from U+%04X to U+%04X; an empty entry leaves the code unchanged."
             % (MENK_FIRST, MENK_LAST)]
    for offset, text in enumerate(rows):
        literal = "" if text is None else "".join("\\u%04X" % c for c in text)
        lines.append('    u"%s", // %04X' % (literal, MENK_FIRST + offset))
    write_if_changed(args.out, "\n".join(lines) + "\n")
    if args.glyphs_out:
        if not args.source:
            fail("--glyphs-out needs --source (the Noto font)")
        groups = look_alike_groups(TTFont(args.source))
        write_if_changed(args.glyphs_out, glyph_table_source(table, letters, groups))


def look_alike_groups(font):
    """Glyphs of the font that draw the same outline with the same advance, in groups of two
    or more, each in glyph order."""
    from fontTools.pens.recordingPen import DecomposingRecordingPen
    glyph_set = font.getGlyphSet()
    metrics = font["hmtx"].metrics
    by_look = {}
    for name in font.getGlyphOrder():
        pen = DecomposingRecordingPen(glyph_set)
        glyph_set[name].draw(pen)
        if pen.value:
            by_look.setdefault((repr(pen.value), metrics[name][0]), []).append(name)
    return [names for names in by_look.values() if len(names) > 1]


def mongolian_letters_of(glyph_name):
    """The Mongolian letters (U+1820-U+1842) a Noto glyph name spells ("u182C_1821.med")."""
    if not glyph_name.startswith("u"):
        return []
    out = []
    for part in glyph_name[1:].split(".")[0].split("_"):
        try:
            value = int(part, 16)
        except ValueError:
            return []
        out.append(value)
    return out if all(0x1820 <= c <= 0x1842 for c in out) else []


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
        open(path, "w", encoding="utf-8").write(text)


def u16_literal(code_points):
    return 'u"%s"' % "".join("\\u%04X" % c for c in code_points)


def glyph_table_source(table, letters, groups):
    """The glyph table as C++ initialisers: what each code draws, in Noto glyph names.

    A letter code's spelling is the text its recipe shaped (the target range without joiners),
    with the vowel separator or narrow space before it when the recipe put one there: the
    first Unicode spelling the converter tries for the code."""
    rows, components, ligatures, punct = [], [], [], []
    group_of = {name: names for names in groups for name in names}
    # Letters whose glyphs look like a code's own: a spelling with one of them keeps the look
    # where Noto has no such form of the code's letter (ö drawn like o, i like y).
    look_alike_letters = {}
    def add_look_alikes(code, glyph, position):
        for name in group_of.get(glyph, []):
            spelt = mongolian_letters_of(name)
            if len(spelt) > position and spelt[position] != letters[code]:
                look_alike_letters.setdefault(code, set()).add(spelt[position])
    for key, entry in table["codes"].items():
        add_look_alikes(int(key, 16), entry["glyphs"][0][0], 0)
    for first, second, glyph in table["ligatures"]:
        if len(mongolian_letters_of(glyph)) == 2:
            add_look_alikes(int(first, 16), glyph, 0)
            add_look_alikes(int(second, 16), glyph, 1)
    for key in sorted(table["codes"]):
        code = int(key, 16)
        entry = table["codes"][key]
        recipe = [int(x, 16) for x in entry["recipe"].split()]
        start, end = entry["target"]
        spelling = [c for c in recipe[start:end] if c != ZWJ]
        before = recipe[start - 1] if start > 0 else None
        if before == MVS:
            spelling.insert(0, MVS)
        first = len(components)
        for name, dx, dy in entry["glyphs"]:
            components.append('    {"%s", %d, %d},' % (name, dx, dy))
        rows.append("    {0x%04X, 0x%04X, %d, %d, %s, %s, %s, %d, %d}, // %s" % (
            code, letters[code], entry["advance"], CONFIDENCE[entry["conf"]],
            u16_literal(spelling), "true" if before == NNBSP else "false",
            u16_literal(sorted(look_alike_letters.get(code, ()))),
            first, len(entry["glyphs"]), entry["note"].replace("*/", "")))
    for first, second, glyph in table["ligatures"]:
        ligatures.append('    {0x%s, 0x%s, "%s"},' % (first, second, glyph))
    for key in sorted(table["punct"]):
        name = table["punct"][key][0]
        punct.append('    {0x%s, "%s", 0x%04X},' % (key, name, punct_unicode(name)))
    look_alikes = []
    for number, names in enumerate(groups):
        look_alikes.extend('    {"%s", %d},' % (name, number) for name in names)
    head = "// Generated by tools/menkfont/menkfont.py from the Menk glyph table; do not edit."
    return "\n".join([
        head,
        "// Included by MenkGlyphTable.cpp, which declares the row types.",
        "constexpr MenkLetterRow kLetterRows[] = {", *rows, "};",
        "constexpr MenkComponentRow kComponentRows[] = {", *components, "};",
        "constexpr MenkLigatureRow kLigatureRows[] = {", *ligatures, "};",
        "constexpr MenkPunctRow kPunctRows[] = {", *punct, "};",
        "// Noto glyphs that look alike: the same outline and advance, one group number each.",
        "constexpr MenkLookAlikeRow kLookAlikeRows[] = {", *look_alikes, "};",
    ]) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("menk")
    p.add_argument("--source", required=True)
    p.add_argument("--checksum", required=True)
    p.add_argument("--table", required=True)
    p.add_argument("--out-dir", required=True)
    p.set_defaults(run=build_menk_fonts)
    p = sub.add_parser("cjk")
    p.add_argument("--source", required=True)
    p.add_argument("--font-number", type=int, required=True)
    p.add_argument("--text-file", required=True)
    p.add_argument("--out", required=True)
    p.set_defaults(run=build_cjk_subset)
    p = sub.add_parser("unicode")
    p.add_argument("--table", required=True)
    p.add_argument("--blocks", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--glyphs-out", help="also write the glyph table of the converter here")
    p.add_argument("--source", help="the Noto font (for --glyphs-out)")
    p.set_defaults(run=write_unicode_table)
    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
