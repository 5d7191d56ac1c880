#!/usr/bin/env python3
"""Parses every translation unit of the project with clang, as clangd and clang-tidy will.

The build uses GCC, which accepts a few constructs that clang rejects; a file clang cannot
parse leaves its readers without completion, navigation or checks. The commands come from
the build's compile database, turned from GCC's invocation into a syntax-only clang run.
"""
import argparse
import hashlib
import json
import os
import shlex
import shutil
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# GCC options clang does not know; a clang run with one of them stops before parsing.
GCC_ONLY_PREFIXES = ("-fcoroutines", "-fconcepts-diagnostics-depth", "-fno-gnu-unique",
                     "-fno-semantic-interposition", "-fmodules-ts", "-fdiagnostics-urls")
# Options that make output or turn warnings into errors: this check is about parsing only.
DROPPED = {"-c", "-Werror", "-MD", "-MMD"}
DROPPED_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}


def find_clang(explicit):
    for name in ([explicit] if explicit else []) + ["clang++", "clang++-14"]:
        path = shutil.which(name)
        if path:
            return path
    sys.exit("clang_parse: no clang++ found (scripts/install-deps installs it)")


def clang_command(entry, clang):
    args = entry.get("arguments") or shlex.split(entry["command"])
    out = [clang]
    skip = False
    for arg in args[1:]:
        if skip:
            skip = False
            continue
        if arg in DROPPED_WITH_VALUE:
            skip = True
            continue
        if arg in DROPPED or arg.startswith(GCC_ONLY_PREFIXES) or arg.startswith("-Werror="):
            continue
        out.append(arg)
    # Warnings are GCC's business in this build; only what stops the parse matters here.
    out += ["-fsyntax-only", "-w", "-Qunused-arguments", "-ferror-limit=5"]
    return out


class Cache:
    """Remembers which files parsed, with the headers they read, so that a second run reads
    only what changed since (as the build itself does)."""

    def __init__(self, folder, clang):
        self.folder = folder
        folder.mkdir(parents=True, exist_ok=True)
        # The compiler counts by its version, not by its name (clang++ and clang++-14 are one).
        self.compiler = subprocess.run([clang, "--version"], capture_output=True, text=True).stdout

    def paths(self, rel):
        key = hashlib.sha1(str(rel).encode()).hexdigest()[:16]
        return self.folder / (key + ".d"), self.folder / (key + ".ok")

    def digest(self, command):
        return hashlib.sha1("\0".join([self.compiler, *command[1:]]).encode()).hexdigest()

    def fresh(self, rel, command, directory):
        depfile, stamp = self.paths(rel)
        try:
            if stamp.read_text() != self.digest(command):
                return False
            since = stamp.stat().st_mtime
            text = depfile.read_text().replace("\\\n", " ")
            deps = text.split(":", 1)[1].split()
            return all(os.stat(os.path.join(directory, dep)).st_mtime <= since for dep in deps)
        except (OSError, IndexError):
            return False

    def remember(self, rel, command, started, parsed):
        stamp = self.paths(rel)[1]
        if not parsed:
            stamp.unlink(missing_ok=True)
            return
        stamp.write_text(self.digest(command))
        # A header edited while clang read it counts as changed on the next run.
        os.utime(stamp, (started, started))


def selected(entries, source_dir, build_dir, roots):
    chosen = {}
    for entry in entries:
        path = Path(entry["directory"], entry["file"]).resolve()
        if build_dir in path.parents:
            continue  # generated code (moc, resources, type registrations)
        try:
            rel = path.relative_to(source_dir)
        except ValueError:
            continue
        if rel.parts[0] in roots:
            chosen.setdefault(rel, entry)  # a file built by two targets is read once
    return chosen


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source-dir", required=True, type=Path)
    parser.add_argument("--build-dir", required=True, type=Path)
    parser.add_argument("--clang")
    parser.add_argument("--all", action="store_true", help="parse every file, also unchanged ones")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("roots", nargs="+", help="top-level folders whose files are parsed")
    opts = parser.parse_args()

    source_dir = opts.source_dir.resolve()
    build_dir = opts.build_dir.resolve()
    database = build_dir / "compile_commands.json"
    if not database.is_file():
        sys.exit(f"clang_parse: {database} is missing (CMAKE_EXPORT_COMPILE_COMMANDS)")
    clang = find_clang(opts.clang)
    units = selected(json.loads(database.read_text()), source_dir, build_dir, set(opts.roots))
    if not units:
        sys.exit("clang_parse: the compile database names no file under " + " ".join(opts.roots))

    cache = Cache(build_dir / "lint" / "clang-parse", clang)

    def parse(item):
        rel, entry = item
        command = clang_command(entry, clang)
        if not opts.all and cache.fresh(rel, command, entry["directory"]):
            return rel, None, ""
        depfile = cache.paths(rel)[0]
        started = time.time()
        run = subprocess.run(command + ["-MD", "-MF", str(depfile)], cwd=entry["directory"],
                             capture_output=True, text=True)
        cache.remember(rel, command, started, run.returncode == 0)
        return rel, run.returncode, run.stderr

    failed, unchanged = [], 0
    with ThreadPoolExecutor(opts.jobs) as pool:
        for rel, code, err in pool.map(parse, sorted(units.items())):
            if code is None:
                unchanged += 1
            elif code != 0:
                failed.append(rel)
                print(f"--- {rel}\n{err.rstrip()}\n")
    print(f"clang_parse: {len(units) - len(failed)} of {len(units)} files parse with {clang} "
          f"({unchanged} unchanged since they last parsed)")
    if failed:
        print("clang_parse: these do not parse:\n  " + "\n  ".join(map(str, failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
