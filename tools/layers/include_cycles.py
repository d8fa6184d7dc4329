#!/usr/bin/env python3
"""Fails when the engine's folders include each other in a cycle.

Reads every `#include "Platform/..."` line of the files under Platform/ and draws an arrow from
the including file's folder to the included one's (`Platform` itself is the core: objects,
components, scenes, the world). The files that gather every folder for the layers above the
engine (the game's contract, the registration of every engine component) stand on their own,
above them all. The arrows must only point down: a cycle between folders is named with one
include line that makes each of its arrows, and the exit status is 1.

    include_cycles.py [PLATFORM_DIR]     (default: the Platform/ beside tools/)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(Platform/[^"]+)"')


# Above every folder: what game code may include, and the registration of every component.
GATHERING = {
    "Platform/Engine.h",
    "Platform/Registration.h",
    "Platform/PlatformComponents.h",
    "Platform/PlatformComponents.cpp",
}


def folder_of(path: str) -> str:
    """"Platform/UI/Text.h" -> "Platform/UI"; "Platform/World.h" -> "Platform"; a gathering
    file is a node of its own."""
    if path in GATHERING:
        return path
    return str(pathlib.PurePosixPath(path).parent)


def arrows(platform: pathlib.Path):
    """{(from folder, to folder): "file:line: #include ..."} for includes across folders."""
    root = platform.parent
    found = {}
    for f in sorted(platform.rglob("*")):
        if f.suffix not in (".h", ".cpp", ".hpp", ".inl"):
            continue
        rel = f.relative_to(root).as_posix()
        for n, line in enumerate(f.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            a, b = folder_of(rel), folder_of(m.group(1))
            if a != b:
                found.setdefault((a, b), f"{rel}:{n}: {line.strip()}")
    return found


def cycles(edges):
    """The strongly connected groups of more than one folder (Tarjan), each as a cycle path."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    result = []
    for group in groups:
        # One cycle through the group's first folder: a shortest way back to it.
        members = set(group)
        start = group[0]
        paths = {start: [start]}
        queue = [start]
        cycle = None
        while queue and not cycle:
            v = queue.pop(0)
            for w in sorted(graph[v]):
                if w not in members:
                    continue
                if w == start:
                    cycle = paths[v] + [start]
                    break
                if w not in paths:
                    paths[w] = paths[v] + [w]
                    queue.append(w)
        result.append((group, cycle))
    return result


def main(argv):
    platform = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "Platform"
    if not platform.is_dir():
        print(f"include_cycles: {platform} is not a folder", file=sys.stderr)
        return 2
    edges = arrows(platform)
    found = cycles(edges)
    for group, cycle in found:
        print("include cycle between folders: " + " -> ".join(cycle), file=sys.stderr)
        for a, b in zip(cycle, cycle[1:]):
            print(f"  {a} -> {b}: {edges[(a, b)]}", file=sys.stderr)
        if len(group) > len(cycle) - 1:
            print("  (the same knot also holds " + ", ".join(g for g in group if g not in cycle) + ")", file=sys.stderr)
    if found:
        return 1
    print(f"include_cycles: {len(edges)} arrows between the folders of {platform.name}/, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
