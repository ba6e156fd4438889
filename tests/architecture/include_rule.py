#!/usr/bin/env python3
"""The include rule: a file may include a project header only from its own library or from a library its library
links, directly or through other libraries; and no two libraries include each other, directly or in a ring.

The libraries, their folders, sources and declared dependencies come from the build (the target map the configure
step writes), so the rule follows the CMakeLists.txt files and cannot go stale.

    include_rule.py --map <targets.tsv> --root <source dir> [--tree engine --tree Classes ...]
    include_rule.py --self-test

Target map: one line a target, tab-separated: name, type, source folder, sources (;-list), link dependencies
(;-list, as CMake holds them).
"""

import argparse
import os
import re
import sys
import tempfile

CODE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
PROJECT_PREFIXES = ("engine/", "framework/", "editor/", "main/")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LIBRARY_TYPES = ("STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY")


class Target:
    def __init__(self, name, kind, folder, sources, deps):
        self.name = name
        self.kind = kind
        self.folder = folder
        self.sources = sources
        self.deps = deps


def dependency_names(raw):
    """Target names of a CMake link list: generator expressions unwrapped, directory markers dropped."""
    names = []
    for item in raw.split(";"):
        item = re.sub(r"::@\(?[^)]*\)?$", "", item.strip())  # "name::@(dir)" of a link added in another folder
        while True:
            unwrapped = re.sub(r"^\$<(?:LINK_ONLY|BUILD_INTERFACE):(.*)>$", r"\1", item)
            if unwrapped == item:
                break
            item = unwrapped
        if item and not item.startswith("$<") and not item.startswith("-"):
            names.append(item)
    return names


def read_map(path):
    targets = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 5:
                continue
            name, kind, folder, sources, deps = fields
            folder = os.path.normpath(folder)
            files = set()
            for source in filter(None, sources.split(";")):
                if "$<" in source:
                    continue
                files.add(os.path.normpath(source if os.path.isabs(source) else os.path.join(folder, source)))
            targets[name] = Target(name, kind, folder, files, dependency_names(deps))
    return targets


def closure(targets):
    """Every target each target may use: itself and what its dependencies reach."""
    reach = {}

    def visit(name, trail):
        if name in reach:
            return reach[name]
        if name in trail:  # a ring of declared dependencies: reported by dependency_rings
            return {name}
        found = {name}
        for dep in targets[name].deps:
            if dep in targets:
                found |= visit(dep, trail | {name})
        reach[name] = found
        return found

    for name in targets:
        visit(name, frozenset())
    return reach


def rings(graph):
    """The strongly connected groups of more than one node (Tarjan), each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def connect(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                connect(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            connect(node)
    return found


class Owners:
    """Which target a file belongs to: the target listing it as a source, else the library of its folder."""

    def __init__(self, targets):
        self.by_source = {}
        self.by_folder = {}
        for target in targets.values():
            for source in target.sources:
                self.by_source[source] = target.name
            if target.kind in LIBRARY_TYPES:
                self.by_folder.setdefault(target.folder, []).append(target.name)

    def of(self, path):
        if path in self.by_source:
            return self.by_source[path], None
        libraries = self.by_folder.get(os.path.dirname(path), [])
        if len(libraries) == 1:
            return libraries[0], None
        if not libraries:
            return None, "no library is made in its folder"
        return None, "its folder holds several libraries: " + ", ".join(sorted(libraries))


def code_files(root, trees):
    for tree in trees:
        for folder, _, names in os.walk(os.path.join(root, tree)):
            for name in sorted(names):
                if name.endswith(CODE_SUFFIXES):
                    yield os.path.normpath(os.path.join(folder, name))


def resolve(include, including_file, search_dirs):
    for folder in [os.path.dirname(including_file)] + search_dirs:
        candidate = os.path.normpath(os.path.join(folder, include))
        if os.path.isfile(candidate):
            return candidate
    return None


def check(root, map_path, trees):
    """The problems found, one line each; and the number of project includes checked."""
    targets = read_map(map_path)
    reach = closure(targets)
    owners = Owners(targets)
    search_dirs = [root, os.path.join(root, "Classes")]
    problems = []
    uses = {}  # library -> library -> first include seen
    checked = 0
    for path in code_files(root, trees):
        relative = os.path.relpath(path, root)
        owner, why = owners.of(path)
        if owner is None:
            problems.append(f"{relative}: belongs to no library ({why})")
            continue
        with open(path, encoding="utf-8", errors="replace") as lines:
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                include = match.group(1)
                header = resolve(include, path, search_dirs)
                if header is None:
                    if include.startswith(PROJECT_PREFIXES):
                        problems.append(f"{relative}:{number}: includes \"{include}\", which does not exist")
                    continue
                if not header.startswith(root + os.sep):
                    continue
                provider, why = owners.of(header)
                where = f"{relative}:{number}: includes \"{include}\""
                if provider is None:
                    problems.append(f"{where}, which belongs to no library ({why})")
                    continue
                checked += 1
                if provider == owner:
                    continue
                uses.setdefault(owner, {}).setdefault(provider, where)
                if provider not in reach[owner]:
                    problems.append(f"{where} of {provider}, but {owner} does not link {provider}")
    declared = {name: {d for d in t.deps if d in targets} for name, t in targets.items()}
    for ring in rings(declared):
        problems.append("libraries link each other in a ring: " + " -> ".join(ring))
    for ring in rings({name: set(used) for name, used in uses.items()}):
        path = shortest_cycle(ring, uses)
        steps = "; ".join(uses[a][b] for a, b in zip(path, path[1:]))
        problems.append(f"include loop between libraries {', '.join(ring)}: {' -> '.join(path)} ({steps})")
    return problems, checked


def shortest_cycle(ring, uses):
    """The shortest walk from the ring's first library back to itself along the includes, as library names."""
    start, members = ring[0], set(ring)
    came_from, frontier = {}, [start]
    while frontier:
        following = []
        for node in frontier:
            for nxt in sorted(set(uses.get(node, {})) & members):
                if nxt == start:
                    path = [start]
                    while node != start:
                        path.insert(1, node)
                        node = came_from[node]
                    return path + [start]
                if nxt not in came_from:
                    came_from[nxt] = node
                    following.append(nxt)
        frontier = following
    return ring


def self_test():
    """The rule on a small tree: it must accept the good includes and name each fault."""
    with tempfile.TemporaryDirectory() as root:
        files = {
            "engine/base/base.h": "",
            "engine/base/base.cpp": '#include "engine/base/base.h"\n',
            "Classes/framework/low/low.h": '#include "engine/base/base.h"\n',
            "Classes/framework/low/low.cpp": '#include "framework/low/low.h"\n#include "framework/high/high.h"\n',
            "Classes/framework/high/high.h": '#include "framework/low/low.h"\n',
            "Classes/framework/high/high.cpp": '#include "high.h"\n#include "framework/gone.h"\n',
            "Classes/framework/stray/stray.h": "",
        }
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as out:
                out.write(text)
        folder = lambda name: os.path.join(root, name)
        map_lines = [
            ["brio_base", "STATIC_LIBRARY", folder("engine/base"), folder("engine/base/base.cpp"), ""],
            ["kri_low", "STATIC_LIBRARY", folder("Classes/framework/low"), "low.cpp", "brio_base;Threads::Threads"],
            ["kri_high", "STATIC_LIBRARY", folder("Classes/framework/high"), "high.cpp", "$<LINK_ONLY:kri_low>"],
        ]
        map_path = os.path.join(root, "targets.tsv")
        with open(map_path, "w", encoding="utf-8") as out:
            out.writelines("\t".join(fields) + "\n" for fields in map_lines)
        problems, checked = check(root, map_path, ["engine", "Classes"])
        expected = [
            "low.cpp:2: includes \"framework/high/high.h\" of kri_high, but kri_low does not link kri_high",
            "high.cpp:2: includes \"framework/gone.h\", which does not exist",
            "stray.h: belongs to no library",
            "include loop between libraries kri_high, kri_low",
        ]
        missing = [e for e in expected if not any(e in p for p in problems)]
        if missing or len(problems) != len(expected) or checked != 6:
            print("self-test failed; expected", expected, "got", problems, "checked", checked, sep="\n  ")
            return 1
    print("self-test passed")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--map")
    parser.add_argument("--root")
    parser.add_argument("--tree", action="append")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not args.map or not args.root:
        parser.error("--map and --root are needed")
    root = os.path.normpath(os.path.abspath(args.root))
    trees = args.tree or ["engine", "Classes", "desktop", "tools"]
    problems, checked = check(root, args.map, trees)
    if checked == 0:
        problems.append("no project include was found: the trees or the target map are wrong")
    for problem in problems:
        print(problem)
    print(f"{checked} project includes checked in {', '.join(trees)}; {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
