#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""What scripts/check_tidy.sh must run clang-tidy on.

   tidy_cache.py BUILD TIDY_DIR CACHE_DIR SOURCE...

Writes TIDY_DIR/compile_commands.json: the build's compile commands without
GCC's precompiled header (clang cannot read a .gch, and each unit is
checked on its own includes). Then prints "KEY<TAB>SOURCE" for every
source whose clang-tidy run is not known to have passed, KEY naming the
run for CACHE_DIR (empty when no key can be trusted).

A key covers clang-tidy's version, .clang-tidy, the checking scripts, the
unit's compile command and the content of every file its compile read, as
the build's dependency file lists them. A dependency file older than any
file it lists is from an older build and is not trusted: that unit is
checked again. An empty CACHE_DIR (a fresh clone) checks every source.
"""
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

# CMake's flags for a reused precompiled header (GCC).
PCH_FLAGS = re.compile(r' -Winvalid-pch -include [^ "]*/cmake_pch\.hxx')


def digest(data):
    return hashlib.sha256(data).hexdigest()


file_digests = {}


def file_digest(path):
    if path not in file_digests:
        with open(path, 'rb') as f:
            file_digests[path] = digest(f.read())
    return file_digests[path]


def depfile_inputs(path):
    """The files a Makefile-style dependency file says its object read."""
    with open(path, encoding='utf-8') as f:
        text = f.read().replace('\\\n', ' ')
    names = []
    for rule in text.split('\n'):
        _, colon, inputs = rule.partition(': ')
        if colon:
            names += [n.replace('\\ ', ' ') for n in re.findall(r'(?:\\ |[^ ])+', inputs)]
    return names


def trusted_inputs(directory, command):
    """The inputs of the unit's last compile, or None when unknown."""
    words = shlex.split(command)
    if '-o' not in words:
        return None
    depfile = os.path.join(directory, words[words.index('-o') + 1] + '.d')
    try:
        made = os.stat(depfile).st_mtime
        inputs = [os.path.normpath(os.path.join(directory, n)) for n in depfile_inputs(depfile)]
        if not inputs or any(os.stat(n).st_mtime > made for n in inputs):
            return None
    except OSError:
        return None
    return sorted(set(inputs))


def main():
    build, tidy_dir, cache_dir, *sources = sys.argv[1:]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(build, 'compile_commands.json'), encoding='utf-8') as f:
        entries = json.load(f)
    # The header's own compile is no unit of ours.
    entries = [e for e in entries if not e['file'].endswith('cmake_pch.hxx.cxx')]
    for entry in entries:
        entry['command'] = PCH_FLAGS.sub('', entry['command'])
        if 'cmake_pch' in entry['command']:
            sys.exit(f"tidy_cache.py: a precompiled header flag not understood: {entry['command']}")
    os.makedirs(tidy_dir, exist_ok=True)
    with open(os.path.join(tidy_dir, 'compile_commands.json'), 'w', encoding='utf-8') as f:
        json.dump(entries, f, indent=1)

    version = subprocess.run(['clang-tidy', '--version'], capture_output=True, check=True).stdout
    common = digest(version + b''.join(
        open(os.path.join(root, name), 'rb').read()
        for name in ('.clang-tidy', 'scripts/check_tidy.sh', 'scripts/tidy_cache.py')))
    by_file = {os.path.normpath(os.path.join(e['directory'], e['file'])): e for e in entries}
    os.makedirs(cache_dir, exist_ok=True)
    keys = set()
    for source in sources:
        entry = by_file.get(os.path.abspath(source))
        inputs = entry and trusted_inputs(entry['directory'], entry['command'])
        key = ''
        if inputs and os.path.abspath(source) in inputs:
            parts = [common, entry['directory'], entry['command']]
            parts += [name + ' ' + file_digest(name) for name in inputs]
            key = digest('\n'.join(parts).encode())
            keys.add(key)
            if os.path.exists(os.path.join(cache_dir, key)):
                continue
        print(f'{key}\t{source}')
    # Only the passes of the files as they are now are kept.
    for name in os.listdir(cache_dir):
        if name not in keys:
            os.remove(os.path.join(cache_dir, name))


if __name__ == '__main__':
    main()
