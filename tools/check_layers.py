#!/usr/bin/env python3
"""The layer rule: which folder's code may include which headers (docs/architecture.md).

Usage: tools/check_layers.py [ROOT]   (ROOT: the source tree, default the one holding this file)

Prints one line per include that breaks the rule, "FILE:LINE: FOLDER may not include HEADER
(RULE)", and exits 1 when there is one, 0 when there is none, 2 when ROOT holds no code to check.
The CTest test Layers.Tree runs it over the tree; tests/tools/check_layers_test.cpp holds that a
violation fails.
"""
import pathlib
import re
import sys

GAME = ("match", "config", "ads", "promo", "messaging")

# The game's subsystems in one direction: what each may include besides platform/ and itself.
# A header path (config/ZuRecord.h) allows that header alone, a folder all of it.
GAME_EDGES = {
    "match": ("config/ZuRecord.h", "config/ZuData.h"),
    "promo": ("config/ZuRecord.h", "config/ZuData.h", "config/MenuPromotion.h",
              "messaging/MailHandler.h", "messaging/InstallGift.h"),
    "messaging": (),
    "config": ("ads/",),
    "ads": ("config/", "promo/", "messaging/"),
}

# Quoted includes each layer may make, by the first folder of the header's path.
LAYERS = {
    "platform": {"platform"},
    "engine": {"platform", "engine"},
    "sdk": {"platform", "engine", "sdk"},
}
for folder in GAME:
    LAYERS[folder] = {"platform", *GAME}

# Layers whose angle-bracket includes must be standard headers (no library's).
STANDARD_ONLY = {"platform", *GAME}
STANDARD_HEADER = re.compile(r"^[a-z_]+$")  # <string>, <cstdint>: no folder, no extension

# engine/'s headless part may not reach the window host's (it links no window library).
WINDOW_PARTS = ("engine/render/", "engine/window/")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def game_edge_allowed(folder, header):
    target = header.split("/", 1)[0]
    if target == folder or target == "platform":
        return True
    return any(header == edge or (edge.endswith("/") and header.startswith(edge))
               for edge in GAME_EDGES.get(folder, ()))


def check_include(relative, kind, header):
    """The rule an include breaks, or None."""
    folder = relative.parts[0]
    if kind == "<":
        if folder in STANDARD_ONLY and not STANDARD_HEADER.match(header):
            return "only standard headers: libraries are the engine's"
        return None
    target = header.split("/", 1)[0]
    if target not in LAYERS[folder]:
        return f"{folder}/ includes only " + ", ".join(f"{t}/" for t in sorted(LAYERS[folder]))
    if folder in GAME and not game_edge_allowed(folder, header):
        return "the game's subsystems include one another in one direction"
    path = relative.as_posix()
    if (folder == "engine" and header.startswith(WINDOW_PARTS)
            and not path.startswith(WINDOW_PARTS) and not path.startswith("engine/audio/sdl_")):
        return "the headless engine links no window library"
    return None


def violations(root):
    found = []
    checked = 0
    for folder in sorted(LAYERS):
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            checked += 1
            relative = path.relative_to(root)
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                kind, header = match.groups()
                rule = check_include(relative, kind, header)
                if rule:
                    found.append(f"{relative.as_posix()}:{number}: {folder}/ may not include "
                                 f"{header} ({rule})")
    return checked, found


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).parent.parent)
    checked, found = violations(root)
    if checked == 0:
        print(f"check_layers: no code under {root} in " + ", ".join(sorted(LAYERS)),
              file=sys.stderr)
        return 2
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
