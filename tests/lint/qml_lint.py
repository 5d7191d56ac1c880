#!/usr/bin/env python3
"""Runs qmllint over every QML file of the project against the modules the build laid out.

It fails on what makes a view unreadable to the tools or wrong at run time: an import or type
that does not resolve, an unqualified access (a name found only through the context a view
happens to be created in), a missing required property, a broken alias or signal handler.
Type and property findings are listed as notes without failing: Qt 6.4's qmllint reports the
members of QVariantMap values and of PathView's path attributes there, which exist at run time.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

FAILING = ["import", "unqualified", "required", "alias", "signal", "with", "inheritance-cycle",
           "deprecated", "deferred-property-id"]
NOTED = ["type", "property", "unused-imports", "multiline-strings"]
# Off by default in qmllint, and about the cost of bindings rather than their meaning.
QUIET = ["compiler", "controls-sanity", "multiple-attached-objects"]


def find_qmllint(explicit):
    for candidate in ([explicit] if explicit else []) + ["/usr/lib/qt6/bin/qmllint", "qmllint6"]:
        path = shutil.which(candidate)
        if path:
            return path
    sys.exit("qml_lint: no qmllint found (Debian: qt6-declarative-dev-tools)")


def qml_files(source_dir, roots):
    found = []
    for root in roots:
        for folder, dirs, files in os.walk(source_dir / root):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            found += [Path(folder, name) for name in sorted(files) if name.endswith(".qml")]
    return found


def levels():
    args = []
    for name in FAILING:
        args += [f"--{name}", "warning"]
    for name in NOTED:
        args += [f"--{name}", "info"]
    for name in QUIET:
        args += [f"--{name}", "disable"]
    return args


def where(path, source_dir, warning):
    place = os.path.relpath(path, source_dir)
    if "line" in warning:
        place += f":{warning['line']}:{warning.get('column', 0)}"
    return place


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source-dir", required=True, type=Path)
    parser.add_argument("--build-dir", required=True, type=Path)
    parser.add_argument("--qmllint")
    parser.add_argument("--notes", action="store_true", help="also list the notes")
    parser.add_argument("roots", nargs="+", help="top-level folders whose QML files are checked")
    opts = parser.parse_args()

    source_dir = opts.source_dir.resolve()
    build_dir = opts.build_dir.resolve()
    modules = build_dir / "qml"
    if not any(modules.glob("**/qmldir")):
        sys.exit(f"qml_lint: no QML module under {modules}: build first (QT_QML_OUTPUT_DIRECTORY)")
    files = qml_files(source_dir, opts.roots)
    if not files:
        sys.exit("qml_lint: no QML file under " + " ".join(opts.roots))
    # The resource files map each view to its module, so that a view sees its own module's
    # C++ types as it does when the program loads it from the resources.
    resources = []
    for qrc in sorted(build_dir.glob("**/.rcc/*.qrc")):
        resources += ["--resource", str(qrc)]

    with tempfile.TemporaryDirectory() as scratch:
        report = Path(scratch, "qmllint.json")
        command = [find_qmllint(opts.qmllint), "-I", str(modules),
                   *levels(), *resources,
                   "--json", str(report), *map(str, files)]
        run = subprocess.run(command, capture_output=True, text=True)
        if not report.is_file():
            print(run.stdout + run.stderr)
            sys.exit(f"qml_lint: qmllint wrote no report (exit {run.returncode})")
        results = json.loads(report.read_text())["files"]

    faults, notes = [], []
    for result in results:
        for warning in result["warnings"]:
            line = f"{where(result['filename'], source_dir, warning)}: {warning['message']}"
            (notes if warning["type"] == "info" else faults).append(line)
        if not result["success"] and not result["warnings"]:
            faults.append(f"{os.path.relpath(result['filename'], source_dir)}: qmllint failed")

    for line in faults:
        print(line)
    if opts.notes:
        for line in notes:
            print("note:", line)
    print(f"qml_lint: {len(files)} files, {len(faults)} faults, {len(notes)} notes "
          f"(failing on {', '.join(FAILING)})")
    if run.returncode != 0 and not faults:
        print(run.stdout + run.stderr)
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
