#!/usr/bin/env python3
"""Checks that no room includes a header of a room above it.

The rooms and their order are read from the list at the top of app/README.md, the one place
they are written down: each line of its first code block that starts with `name/` names a
room, highest first. A room is a folder of app/ (or of the checkout, for platform/); a file
belongs to the room whose folder holds it most closely, so account/login/ is a room of its
own inside account/. Includes resolve as the build resolves them: beside the including file,
then under app/ and platform/. QML imports of the project's own modules count as well: a
module belongs to the room whose folder declares it (qt_add_qml_module ... URI).
"""
import argparse
import os
import re
import sys
from pathlib import Path

ROOM_LINE = re.compile(r"^([a-z][\w/]*)/(\s|$)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)([>"])')
QML_IMPORT = re.compile(r"^\s*import\s+([A-Z][\w.]*)")
QML_MODULE = re.compile(r"qt_add_qml_module\s*\(\s*\S+[^)]*?\bURI\s+([\w.]+)", re.S)
SOURCES = (".h", ".hpp", ".cpp", ".inc")
INCLUDE_ROOTS = ("app", "platform")


class Rooms:
    def __init__(self, source_dir, readme):
        self.source_dir = source_dir
        self.order = []  # (folder relative to the checkout, name as the README writes it)
        for name in self._names(readme):
            if (source_dir / "app" / name).is_dir():
                self.order.append((Path("app", name), name))
            elif (source_dir / name).is_dir():
                self.order.append((Path(name), name))
            else:
                raise SystemExit(f"room_order: {readme} names a room {name}/ that is no folder")
        if len(self.order) < 2:
            raise SystemExit(f"room_order: {readme} lists no rooms in its first code block")

    @staticmethod
    def _names(readme):
        block = readme.read_text().split("```")
        if len(block) < 3:
            return []
        return [m.group(1) for line in block[1].splitlines() if (m := ROOM_LINE.match(line))]

    def of(self, path):
        """(rank, name) of the room holding `path` (relative to the checkout), or None."""
        best = None
        for rank, (folder, name) in enumerate(self.order):
            if folder == path or folder in path.parents:
                if best is None or len(folder.parts) > len(self.order[best[0]][0].parts):
                    best = (rank, name)
        return best

    def folders(self):
        return [folder for folder, _ in self.order]


def source_files(source_dir, rooms, suffixes):
    for top in rooms.folders():
        for folder, dirs, files in os.walk(source_dir / top):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(suffixes):
                    yield Path(folder, name).relative_to(source_dir)


def resolve(source_dir, includer, quote, target):
    candidates = [includer.parent / target] if quote == '"' else []
    candidates += [Path(root, target) for root in INCLUDE_ROOTS]
    for candidate in candidates:
        if (source_dir / candidate).is_file():
            return Path(os.path.normpath(candidate))
    return None  # a system, Qt or generated header


def qml_modules(source_dir, rooms):
    modules = {}
    for cmake in source_files(source_dir, rooms, ("CMakeLists.txt",)):
        for uri in QML_MODULE.findall((source_dir / cmake).read_text()):
            modules[uri] = cmake.parent
    return modules


def unplaced(source_dir, rooms):
    """Folders of app/ that hold code but belong to no room of the README."""
    app = source_dir / "app"
    return [Path("app", d.name) for d in sorted(app.iterdir())
            if d.is_dir() and not d.name.startswith(".") and rooms.of(Path("app", d.name)) is None]


def check(source_dir, readme):
    rooms = Rooms(source_dir, readme)
    faults = [f"{folder}/ is a room missing from {readme.name}'s list"
              for folder in unplaced(source_dir, rooms)]

    def judge(where, includer_room, target, shown):
        target_room = rooms.of(target)
        if target_room and target_room[0] < includer_room[0]:
            faults.append(f"{where}: {includer_room[1]} reaches up to {target_room[1]} ({shown})")

    for path in source_files(source_dir, rooms, SOURCES):
        room = rooms.of(path)
        for number, line in enumerate((source_dir / path).read_text(errors="replace").splitlines(), 1):
            if m := INCLUDE.match(line):
                target = resolve(source_dir, path, m.group(1), m.group(2))
                if target:
                    judge(f"{path}:{number}", room, target, f"#include {m.group(1)}{m.group(2)}{m.group(3)}")

    modules = qml_modules(source_dir, rooms)
    for path in source_files(source_dir, rooms, (".qml",)):
        room = rooms.of(path)
        for number, line in enumerate((source_dir / path).read_text().splitlines(), 1):
            if (m := QML_IMPORT.match(line)) and m.group(1) in modules:
                judge(f"{path}:{number}", room, modules[m.group(1)], f"import {m.group(1)}")
    return rooms, faults


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source-dir", required=True, type=Path)
    opts = parser.parse_args()
    source_dir = opts.source_dir.resolve()
    rooms, faults = check(source_dir, source_dir / "app" / "README.md")
    for fault in faults:
        print(fault)
    order = " > ".join(name for _, name in rooms.order)
    print(f"room_order: {len(faults)} upward references; rooms from app/README.md: {order}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
