#!/usr/bin/env python3
"""The include check on small trees: what it refuses, what it names, and that the real tree passes."""

import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts"))
import check_includes  # noqa: E402

LAYERS = """
dq_layer(core FOLDERS core LIBS glm::glm)
dq_layer(kernel FOLDERS scene reflect USES core)
dq_layer(geometry FOLDERS geometry USES core)
dq_layer(render FOLDERS render
  USES geometry kernel core LIBS PkgConfig::EPOXY)
dq_layer(physics FOLDERS physics USES geometry kernel core)
"""


def tree(files, layers=LAYERS):
    """A source tree of `files` ({path: text}) with `layers` as engine/CMakeLists.txt."""
    root = Path(tempfile.mkdtemp())
    (root / "engine").mkdir()
    (root / "engine" / "CMakeLists.txt").write_text(textwrap.dedent(layers))
    for path, text in files.items():
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        (root / path).write_text(text)
    return root


class CheckIncludesTest(unittest.TestCase):
    def test_the_repository_follows_its_graph(self):
        self.assertEqual(check_includes.check(ROOT), [])

    def test_allowed_includes_pass(self):
        root = tree({
            "engine/core/log.h": "#pragma once\n",
            "engine/scene/world.h": '#include "engine/core/log.h"\n#include "engine/reflect/class_info.h"\n',
            "engine/reflect/class_info.h": '#include "engine/scene/world.h"\n',  # one layer: may loop
            "engine/physics/body.cpp": '#include "engine/geometry/mesh.h"\n#include <vector>\n',
            "toolkit/kit.cpp": '#include "engine/render/camera.h"\n#include "toolkit/other.h"\n',
            "game/thing.cpp": '#include "toolkit/kit.h"\n#include "engine/physics/body.h"\n',
            "app/main.cpp": '#include "game/thing.h"\n',
        })
        self.assertEqual(check_includes.check(root), [])

    def test_each_wrong_include_is_named_with_its_file_and_line(self):
        cases = [
            ("engine/physics/mesh_collider.h", '#pragma once\n#include "engine/render/mesh.h"\n',
             'engine/physics/mesh_collider.h:2: #include "engine/render/mesh.h": layer physics may not use render'),
            ("engine/core/log.cpp", '  #  include "engine/scene/world.h"\n',
             'engine/core/log.cpp:1: #include "engine/scene/world.h": layer core may not use kernel (it uses nothing)'),
            ("engine/scene/world.cpp", '#include "engine/render/camera.h"\n',
             "layer kernel may not use render (it uses core)"),
            ("engine/render/a.cpp", '#include "engine/audio/clip.h"\n', "names no layer's folder"),
            ("engine/render/b.cpp", '#include "game/level/level.h"\n', "engine/ may not include game/"),
            ("toolkit/kit.cpp", '#include "game/thing.h"\n', "toolkit/ may not include game/"),
            ("game/thing.cpp", '#include "app/host/game_host.h"\n', "game/ may not include app/"),
            ("engine/audio/clip.cpp", "\n", "engine/audio is in no layer of engine/CMakeLists.txt"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, expected=expected):
                problems = check_includes.check(tree({path: text}))
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])

    def test_a_loop_between_layers_is_refused(self):
        layers = LAYERS + "dq_layer(ui FOLDERS ui USES render)\ndq_layer(input FOLDERS input USES ui)\n"
        layers = layers.replace("USES geometry kernel core LIBS", "USES geometry kernel core input LIBS")
        problems = check_includes.check(tree({}, layers))
        self.assertEqual(problems, ["engine/CMakeLists.txt: the layers loop: input -> ui -> render -> input"])

    def test_a_layer_that_uses_an_unknown_layer_is_refused(self):
        problems = check_includes.check(tree({}, LAYERS + "dq_layer(ui FOLDERS ui USES render widgets)\n"))
        self.assertEqual(problems, ["engine/CMakeLists.txt: layer ui uses widgets, which is no layer"])

    def test_the_command_fails_and_prints_each_problem(self):
        root = tree({"engine/physics/a.cpp": '#include "engine/render/mesh.h"\n'})
        from io import StringIO
        from contextlib import redirect_stdout
        out = StringIO()
        with redirect_stdout(out):
            self.assertEqual(check_includes.main(["check_includes.py", str(root)]), 1)
        self.assertIn('engine/physics/a.cpp:1: #include "engine/render/mesh.h"', out.getvalue())
        with redirect_stdout(StringIO()):
            self.assertEqual(check_includes.main(["check_includes.py", str(tree({}))]), 0)


if __name__ == "__main__":
    unittest.main()
