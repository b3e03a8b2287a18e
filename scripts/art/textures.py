#!/usr/bin/env python3
"""Writes every generated texture (PNG) into the folder given (default content/textures).

Each module in texture_sets/ has `make(folder)` that writes its own images; run them all here so
build_all.sh and check.sh see one list."""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "textures")
os.makedirs(folder, exist_ok=True)
sets = os.path.join(here, "texture_sets")
for name in sorted(os.listdir(sets)) if os.path.isdir(sets) else []:
    if name.endswith(".py"):
        spec = importlib.util.spec_from_file_location(name[:-3], os.path.join(sets, name))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        module.make(folder)
