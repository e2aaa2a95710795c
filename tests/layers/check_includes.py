#!/usr/bin/python3
"""Fails when an #include points upward or sideways in the layers of the program.

desktop/, tools/ and web/ (the three faces; fa3calc borrows the Qt back ends) sit on top, then app/,
then each calc/<calculator>/, then forms/, then workbook/, then common/. A file may include from its own folder and the layers
below it; no calculator folder includes another's.
"""
import pathlib
import re
import sys

# Rank of each layer; the faces share the top.
RANK = {"common": 0, "workbook": 1, "forms": 2, "calc": 3, "app": 4, "tools": 5, "desktop": 5, "web": 5}
LAYERS = list(RANK)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder(path):
    """The layer of a path and, for calc/, the calculator's folder."""
    parts = pathlib.PurePosixPath(path).parts
    if not parts or parts[0] not in LAYERS:
        return None, None
    if parts[0] == "calc":
        return "calc", parts[1] if len(parts) > 2 else None
    return parts[0], None


def allowed(source, target):
    layer, calculator = folder(source)
    to_layer, to_calculator = folder(target)
    if to_layer is None:  # a header of a library or a generated file outside the layers
        return True
    if RANK[to_layer] > RANK[layer]:
        return False
    if layer == to_layer == "calc":
        return calculator == to_calculator
    if layer != to_layer and RANK[layer] == RANK[to_layer] == RANK["tools"]:
        # Faces include no other face; only fa3calc borrows the desktop's Qt back ends.
        return layer == "tools" and to_layer == "desktop"
    return True


def main(root):
    root = pathlib.Path(root)
    faults = []
    for layer in LAYERS:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".in"):
                continue
            source = path.relative_to(root).as_posix()
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if match and not allowed(source, match.group(1)):
                    faults.append(f"{source}:{number}: includes {match.group(1)}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
