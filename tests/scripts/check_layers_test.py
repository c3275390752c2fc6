#!/usr/bin/env python3
"""scripts/check-layers on small trees: a tree that keeps the layers passes, and each way of
breaking them alone is named with the file and line."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

GOOD = {
    "platform/CMakeLists.txt": "stackrun_subdirectories(core render)\n",
    "platform/core/CMakeLists.txt": "stackrun_library(engine_core)\n",
    "platform/core/Object.h": "#pragma once\n#include <vector>\n",
    "platform/render/CMakeLists.txt": "stackrun_library(engine_render DEPS engine_core)\n",
    "platform/render/Mesh.h": '#include "platform/core/Object.h"\n',
    "game/CMakeLists.txt": "stackrun_subdirectories(flow level)\n",
    "game/flow/CMakeLists.txt": "stackrun_library(game_flow DEPS engine_render)\n",
    "game/flow/Player.cpp": '#include "platform/core/Object.h"\n#include "game/flow/Player.h"\n',
    "game/flow/Player.h": "#pragma once\n",
    "game/level/CMakeLists.txt": "stackrun_library(game_level DEPS game_flow)\n",
    "game/level/Loader.cpp": '#include "game/flow/Player.h"\n',
    "content/common/CMakeLists.txt": "stackrun_library(content_common DEPS game_level)\n",
    "content/common/Hud.h": '#pragma once\n#include "game/flow/Player.h"\n',
    "content/hole/CMakeLists.txt": "stackrun_library(content_hole DEPS content_common)\n",
    "content/hole/Hole.cpp": '#include "content/common/Hud.h"\n#include <game/level/Loader.h>\n',
    "content/course/CMakeLists.txt": "stackrun_library(content_course DEPS content_common content_hole)\n",
    "content/course/Course.cpp": '#include "content/common/Hud.h"\n',
}

FAULTS = [
    # (file, text, words the report must hold)
    ("platform/core/Bad.h", '#include "game/flow/Player.h"\n', ["platform/core/Bad.h:1", "a layer above its own"]),
    ("platform/core/Bad.h", '#include "platform/render/Mesh.h"\n', ["platform/core/Bad.h:1", "listed after its own"]),
    ("game/flow/Bad.cpp", '#include "game/level/Loader.h"\n', ["game/flow/Bad.cpp:1", "listed after its own"]),
    ("game/level/Bad.cpp", '\n#include "platform/missing/X.h"\n', None),  # not a library: no fault
    ("platform/core/Bad.h", '#include <game/flow/Player.h>\n', ["platform/core/Bad.h:1", "a layer above its own"]),
    ("platform/core/Bad.h", '#  include<game/flow/Player.h>\n', ["platform/core/Bad.h:1", "a layer above its own"]),
    ("content/course/Bad.cpp", '#include "content/hole/Hole.h"\n', ["content/course/Bad.cpp:1", "never another game's"]),
    ("content/common/Bad.cpp", '#include <content/hole/Hole.h>\n', ["content/common/Bad.cpp:1", "does not depend on"]),
]


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run(root):
    r = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return r.returncode, r.stdout


def main():
    failures = 0
    cases = 3 + len(FAULTS)
    with tempfile.TemporaryDirectory() as root:
        write(root, GOOD)
        code, out = run(root)
        if code != 0:
            print("FAIL: the good tree was refused:\n" + out)
            failures += 1
    for path, text, words in FAULTS:
        with tempfile.TemporaryDirectory() as root:
            write(root, GOOD)
            write(root, {path: text})
            code, out = run(root)
            expect_fault = words is not None
            if expect_fault != (code == 1) or (expect_fault and not all(w in out for w in words)):
                print(f"FAIL: {path} with {text.strip()!r}: exit {code}\n{out}")
                failures += 1
    with tempfile.TemporaryDirectory() as root:  # an undeclared dependency and a cycle
        files = dict(GOOD)
        files["game/level/CMakeLists.txt"] = "stackrun_library(game_level DEPS engine_core)\n"
        write(root, files)
        code, out = run(root)
        if code != 1 or "does not depend on game_flow" not in out:
            print(f"FAIL: an undeclared dependency: exit {code}\n{out}")
            failures += 1
        write(root, {"game/flow/CMakeLists.txt": "stackrun_library(game_flow DEPS engine_render game_level)\n",
                     "game/level/CMakeLists.txt": "stackrun_library(game_level DEPS game_flow)\n"})
        code, out = run(root)
        if code != 1 or "dependency cycle between game_flow, game_level" not in out:
            print(f"FAIL: a cycle: exit {code}\n{out}")
            failures += 1
    print(f"{cases - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
