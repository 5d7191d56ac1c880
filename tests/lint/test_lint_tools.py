#!/usr/bin/env python3
"""The code checks themselves, on small made-up trees: each must see the fault it exists for."""
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import clang_parse  # noqa: E402
import room_order  # noqa: E402

README = """\
# app/

```
top/        the highest room
mid/inner/  a room of its own inside mid/
mid/        the middle room
low/        the lowest room of app/
platform/   (outside app/) below everything
```

Text after the list is no room:

```
other/      not a room
```
"""


def tree(files):
    folder = tempfile.TemporaryDirectory()
    root = Path(folder.name)
    for path, text in files.items():
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        (root / path).write_text(textwrap.dedent(text))
    return folder, root


BASE = {
    "app/README.md": README,
    "app/top/Top.h": "#pragma once\n",
    "app/mid/Mid.h": "#pragma once\n",
    "app/mid/inner/Inner.h": "#pragma once\n",
    "app/low/Low.h": "#pragma once\n",
    "platform/kit/Kit.h": "#pragma once\n",
    "app/mid/CMakeLists.txt": "qt_add_qml_module(app_mid\n    URI Test.Mid\n    VERSION 1.0\n)\n",
}


class RoomOrder(unittest.TestCase):
    CASES = [
        # (what, extra files, expected faults: (file:line, text that names the rooms))
        ("down is allowed", {"app/top/A.cpp": '#include "mid/Mid.h"\n#include <low/Low.h>\n'}, []),
        ("one step up", {"app/low/A.cpp": '#include <QString>\n#include "mid/Mid.h"\n'},
         [("app/low/A.cpp:2", "low reaches up to mid")]),
        ("platform reaches into app", {"platform/kit/K.cpp": '#include "top/Top.h"\n'},
         [("platform/kit/K.cpp:1", "platform reaches up to top")]),
        ("the nested room ranks on its own", {"app/mid/A.h": '#include "mid/inner/Inner.h"\n',
                                              "app/mid/inner/B.h": '#include "mid/Mid.h"\n'},
         [("app/mid/A.h:1", "mid reaches up to mid/inner")]),
        ("a bare name is the header beside the file", {"app/low/Mid.h": "#pragma once\n",
                                                        "app/low/A.cpp": '#include "Mid.h"\n'}, []),
        ("a path beside the file comes before app/", {"app/low/mid/Mid.h": "#pragma once\n",
                                                      "app/low/A.cpp": '#include "mid/Mid.h"\n'}, []),
        ("an angle include is never the file beside", {"app/low/mid/Mid.h": "#pragma once\n",
                                                       "app/low/A.cpp": "#include <mid/Mid.h>\n"},
         [("app/low/A.cpp:1", "low reaches up to mid")]),
        ("a QML import of a higher module", {"app/low/View.qml": "import QtQuick\nimport Test.Mid\n"},
         [("app/low/View.qml:2", "low reaches up to mid (import Test.Mid)")]),
        ("a folder the list leaves out", {"app/extra/A.h": "#pragma once\n"},
         [("app/extra/", "missing from README.md")]),
    ]

    def test_cases(self):
        for what, extra, expected in self.CASES:
            with self.subTest(what):
                folder, root = tree({**BASE, **extra})
                with folder:
                    _, faults = room_order.check(root, root / "app" / "README.md")
                self.assertEqual(len(faults), len(expected), faults)
                for fault, (place, text) in zip(sorted(faults), sorted(expected)):
                    self.assertTrue(fault.startswith(place), fault)
                    self.assertIn(text, fault)

    def test_order_is_the_first_list_of_the_readme(self):
        folder, root = tree({**BASE, "app/other/A.h": "#pragma once\n"})
        with folder:
            rooms = room_order.Rooms(root, root / "app" / "README.md")
        self.assertEqual([name for _, name in rooms.order], ["top", "mid/inner", "mid", "low", "platform"])

    def test_a_room_that_is_no_folder_stops_the_check(self):
        folder, root = tree({**BASE, "app/README.md": README.replace("low/ ", "gone/")})
        with folder, self.assertRaises(SystemExit):
            room_order.check(root, root / "app" / "README.md")


class ClangCommand(unittest.TestCase):
    def test_gcc_build_command_becomes_a_clang_parse(self):
        entry = {"directory": "/b", "file": "/s/a.cpp",
                 "command": "/usr/bin/c++ -DX=1 -I/s/inc -isystem /q -O2 -Werror -Werror=return-type "
                            "-fcoroutines -std=c++20 -MD -MT a.o -MF a.d -o a.o -c /s/a.cpp"}
        command = clang_parse.clang_command(entry, "/usr/bin/clang++")
        self.assertEqual(command[0], "/usr/bin/clang++")
        for kept in ["-DX=1", "-I/s/inc", "-isystem", "/q", "-std=c++20", "/s/a.cpp", "-fsyntax-only"]:
            self.assertIn(kept, command)
        # Nothing is written, no warning fails the parse, nothing clang does not know stops it.
        for dropped in ["-o", "a.o", "-c", "-MF", "a.d", "-Werror", "-Werror=return-type", "-fcoroutines"]:
            self.assertNotIn(dropped, command)


if __name__ == "__main__":
    unittest.main()
