#!/usr/bin/env python3
"""Checks that includes point only down the layers of the program.

Each source folder is a layer; a file may include files of its own layer and
of the layers below it, never of a higher layer or of a peer. Prints every
violation as "file:line: what" and exits 1 when there is one.

The layers, low to high (peers share a line):
  platform/                      (platform/gl with it)
  libs/tillerkit/tillerkit/      base < support < core < net, visual
                                 < visual/font, media < helpers < app
  libs/kiln/                     on the framework's base (and, for its
                                 debug drawing, the GL drawing of support
                                 and the platform's GL layer) only
  libs/banners/, libs/GameCenter/, libs/Videoplayer/
                                 the online services (the last the cartoon
                                 services), each on the whole framework (and
                                 the platform) only
  classes/                       widgets < popups < services < progress
                                 < resources < level/effects < level/objects
                                 < level/mechanisms < level < hints < play
                                 < menu, Superpowers, VideoPlayer < root < app
                                 < main.cpp
The game sits on the whole framework, the physics and the online services
(which reach the game only through interfaces it installs); the level scene
(classes/level and below) never includes popups/ either: it talks up
through its delegate.
"""

import os
import re
import sys

FRAMEWORK = "libs/tillerkit/tillerkit/"
FRAMEWORK_LAYERS = [
    ["base"],
    ["support"],
    ["core"],
    ["net", "visual"],
    ["visual/font", "media"],
    ["helpers"],
    ["app"],
]
# The framework layers the physics may include: base, and support for the
# GL drawing of a system's debug picture.
KILN_FRAMEWORK_LAYERS = [FRAMEWORK + "base/", FRAMEWORK + "support/"]
GAME = "classes/"
GAME_LAYERS = [
    ["widgets"],
    ["popups"],
    ["services"],
    ["progress"],
    ["resources"],
    ["level/effects"],
    ["level/objects"],
    ["level/mechanisms"],
    ["level"],
    ["hints"],
    ["play"],
    ["menu", "Superpowers", "VideoPlayer"],
    ["root"],
    ["app"],
]
# The online services: include prefix -> folder. Each is a module of its own
# on the framework and the platform; the game includes them.
ONLINE_SERVICES = {
    "banners/": "libs/banners/",
    "GameCenter/": "libs/GameCenter/",
    "Videoplayer/": "libs/Videoplayer/",
}
# Folders the level scene never includes, though some are below it.
LEVEL_SCENE_NEVER_INCLUDES = ["hints", "play", "menu", "popups", "root"]

INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')
SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")


class Layer:
    def __init__(self, module, folder, rank):
        self.module = module  # "platform", "tillerkit", "kiln", an online service or "game"
        self.folder = folder  # path from the repository's root, ending in "/"
        self.rank = rank

    def __str__(self):
        return self.folder.rstrip("/")


def build_layers():
    layers = [Layer("platform", "platform/", 0), Layer("kiln", "libs/kiln/", 0)]
    layers += [Layer(folder, folder, 0) for folder in ONLINE_SERVICES.values()]
    for rank, peers in enumerate(FRAMEWORK_LAYERS):
        layers += [Layer("tillerkit", FRAMEWORK + f + "/", rank) for f in peers]
    for rank, peers in enumerate(GAME_LAYERS):
        layers += [Layer("game", GAME + f + "/", rank) for f in peers]
    layers.append(Layer("game", GAME + "main.cpp/", len(GAME_LAYERS)))
    # Longest folders first, so that visual/font wins over visual.
    layers.sort(key=lambda layer: len(layer.folder), reverse=True)
    return layers


LAYERS = build_layers()


def layer_of(path):
    """The layer of a path from the repository's root, or None."""
    for layer in LAYERS:
        if (path + "/").startswith(layer.folder):
            return layer
    return None


def resolve(include):
    """The repository path an include names, or None for other libraries."""
    if include.startswith("tillerkit/"):
        return "libs/tillerkit/" + include
    if include.startswith("kiln/"):
        return "libs/" + include
    for prefix, folder in ONLINE_SERVICES.items():
        if include.startswith(prefix):
            return folder + include
    if include.startswith(("classes/", "platform/")):
        return include
    return None


def violation(source, target):
    """Why `source` may not include `target` (layers), or None."""
    if source is target:
        return None
    if source.module == "platform":
        return "the platform includes only itself"
    if source.module == "kiln":
        if target.module == "tillerkit" and target.folder in KILN_FRAMEWORK_LAYERS:
            return None
        if target.module == "platform":
            return None
        return "the physics includes only the framework's base and GL drawing"
    if source.module in ONLINE_SERVICES.values():
        if target.module in ("platform", "tillerkit", source.module):
            return None
        return "an online service includes only itself, the framework and the platform"
    if source.module == "tillerkit":
        if target.module == "platform":
            return None
        if target.module != "tillerkit":
            return "the framework includes only itself and the platform"
    if source.module == "game":
        if target.module != "game":
            return None
        if source.folder.startswith(GAME + "level/") and any(
            target.folder == GAME + f + "/" for f in LEVEL_SCENE_NEVER_INCLUDES
        ):
            return "the level scene talks up through its delegate"
    if target.rank < source.rank:
        return None
    if target.rank == source.rank:
        return "a peer layer"
    return "a higher layer"


def source_files(root):
    tops = ["platform", "libs/tillerkit/tillerkit", "libs/kiln", "classes"]
    tops += [folder.rstrip("/") for folder in ONLINE_SERVICES.values()]
    for top in tops:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if SOURCE.search(name):
                    yield os.path.relpath(os.path.join(folder, name), root)


def check(root):
    """The violations and the number of files checked."""
    problems = []
    paths = sorted(source_files(root))
    for path in paths:
        source = layer_of(path)
        if source is None:
            problems.append(f"{path}:1: not in a layer folder")
            continue
        with open(os.path.join(root, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target_path = resolve(match.group(1))
                if target_path is None:
                    continue
                target = layer_of(target_path)
                if target is None:
                    problems.append(f"{path}:{number}: {match.group(1)} is not in a layer folder")
                    continue
                why = violation(source, target)
                if why:
                    problems.append(
                        f"{path}:{number}: {source} includes {match.group(1)} ({why}: {target})"
                    )
    return problems, len(paths)


def main():
    # The repository to check: this script's own unless one is given.
    default = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    root = sys.argv[1] if len(sys.argv) > 1 else default
    problems, files = check(root)
    for problem in problems:
        print(problem)
    print(f"check-layers: {files} files, {len(problems)} include(s) against the layer order")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
