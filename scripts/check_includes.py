#!/usr/bin/env python3
"""Refuses an include that goes against the layers.

Every library of the engine shares one include root, so a wrong include still compiles; this
check reads the `#include "..."` lines of engine/, toolkit/, game/ and app/ and fails, naming the
file, the line and the include, when
  - an engine folder includes a folder of a layer its own layer does not use,
  - an engine folder with sources belongs to no layer,
  - an engine include names a folder that is no layer's,
  - the layers' graph has a loop,
  - engine/ includes toolkit/, game/ or app/, toolkit/ includes game/ or app/, game/ includes app/.
The engine's graph is the one engine/CMakeLists.txt builds: its dq_layer() calls name each layer's
folders and the layers it USES (folders of one layer may include each other).

Usage: check_includes.py [SOURCE_ROOT]   (default: the tree this script is in)
"""

import re
import sys
from pathlib import Path

# What each top-level folder may include besides itself.
TOP_LEVEL = {
    "engine": set(),
    "toolkit": {"engine"},
    "game": {"engine", "toolkit"},
    "app": {"engine", "toolkit", "game"},
}
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LAYER_CALL = re.compile(r"^\s*dq_layer\(([^)]*)\)", re.MULTILINE)
KEYWORDS = {"FOLDERS", "USES", "LIBS"}


def read_layers(cmake_file):
    """{layer: (folders, uses)} from the dq_layer() calls of engine/CMakeLists.txt."""
    layers = {}
    for call in LAYER_CALL.finditer(cmake_file.read_text()):
        words = call.group(1).split()
        name, lists, current = words[0], {k: [] for k in KEYWORDS}, None
        for word in words[1:]:
            if word in KEYWORDS:
                current = word
            elif current:
                lists[current].append(word)
        layers[name] = (lists["FOLDERS"], set(lists["USES"]))
    return layers


def find_loop(graph):
    """One loop of `graph` ({node: successors}) as a list of nodes, first repeated last; or None."""
    state, path = {}, []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for succ in sorted(graph.get(node, ())):
            if state.get(succ) == "open":
                return path[path.index(succ):] + [succ]
            if succ not in state:
                loop = visit(succ)
                if loop:
                    return loop
        state[node] = "done"
        path.pop()
        return None

    for node in sorted(graph):
        if node not in state:
            loop = visit(node)
            if loop:
                return loop
    return None


def includes(path):
    """(line number, included path) of every quoted include in `path`."""
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1)


def check_graph(layers):
    """The problems of the layers' graph itself: unknown layers used, loops."""
    problems = []
    for name, (_, uses) in layers.items():
        for used in sorted(uses - layers.keys()):
            problems.append(f"engine/CMakeLists.txt: layer {name} uses {used}, which is no layer")
    loop = find_loop({name: uses for name, (_, uses) in layers.items()})
    if loop:
        problems.append("engine/CMakeLists.txt: the layers loop: " + " -> ".join(loop))
    return problems


def check_file(root, path, top, layers, folder_layer):
    """The problems of one source file of the top-level folder `top`."""
    rel = path.relative_to(root).as_posix()
    parts = rel.split("/")
    own_layer = None
    if top == "engine":
        if len(parts) < 3:
            return [f"{rel}: engine sources belong in a layer's folder"]
        own_layer = folder_layer.get(parts[1])
        if own_layer is None:
            return [f"{rel}: engine/{parts[1]} is in no layer of engine/CMakeLists.txt"]
    problems = []
    for number, target in includes(path):
        target_parts = target.split("/")
        target_top = target_parts[0]
        if target_top not in TOP_LEVEL or (target_top == top and top != "engine"):
            continue
        where = f'{rel}:{number}: #include "{target}"'
        if target_top != top and target_top not in TOP_LEVEL[top]:
            problems.append(f"{where}: {top}/ may not include {target_top}/")
            continue
        if target_top != "engine":
            continue
        target_layer = folder_layer.get(target_parts[1]) if len(target_parts) > 2 else None
        if target_layer is None:
            problems.append(f"{where}: names no layer's folder")
        elif own_layer and target_layer != own_layer and target_layer not in layers[own_layer][1]:
            uses = ", ".join(sorted(layers[own_layer][1])) or "nothing"
            problems.append(f"{where}: layer {own_layer} may not use {target_layer} (it uses {uses})")
    return problems


def check(root):
    """The problems found under `root`, one line each."""
    root = Path(root)
    layers = read_layers(root / "engine" / "CMakeLists.txt")
    if not layers:
        return ["engine/CMakeLists.txt: no dq_layer() calls found"]
    folder_layer = {folder: name for name, (folders, _) in layers.items() for folder in folders}
    problems = check_graph(layers)
    for top in TOP_LEVEL:
        if not (root / top).is_dir():
            continue
        sources = (p for p in (root / top).rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())
        for path in sorted(sources):
            problems += check_file(root, path, top, layers, folder_layer)
    return problems


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s) against the layers (the graph: engine/CMakeLists.txt)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
