#!/usr/bin/env python3
"""Writes the render fuzzer's seed corpus: every markup file of the tests' data folders, and every
markup string written in the tests (adjacent literals joined, escapes decoded). A fragment without a
window root is wrapped in one, so that it builds something.

usage: fuzz_seeds.py <repo root> <output folder>
"""
import hashlib
import pathlib
import re
import sys

LITERAL = re.compile(r'(?:L|u8)?"((?:[^"\\\n]|\\.)*)"')
BETWEEN = re.compile(r'\s*(?://[^\n]*\n\s*)*')
ESCAPE = re.compile(r'\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|x[0-9A-Fa-f]{1,8}|[0-7]{1,3}|.)', re.S)
SIMPLE = {'n': '\n', 't': '\t', 'r': '\r', '0': '\0', '\\': '\\', '"': '"', "'": "'", '?': '?'}
TAG = re.compile(r'<[A-Za-z!?]')
ROOT = re.compile(r'<\s*(Window|Contain)\b', re.I)


def decode(body):
    def one(m):
        e = m.group(1)
        if e[0] in 'uUx':
            return chr(min(int(e[1:], 16), 0x10FFFF))
        if e[0].isdigit():
            return chr(int(e, 8))
        return SIMPLE.get(e, e)
    return ESCAPE.sub(one, body)


def strings_of(text):
    """Each run of adjacent string literals as one decoded string."""
    pos = 0
    while True:
        m = LITERAL.search(text, pos)
        if not m:
            return
        parts = [m.group(1)]
        pos = m.end()
        while True:
            gap = BETWEEN.match(text, pos)
            nxt = LITERAL.match(text, gap.end())
            if not nxt:
                break
            parts.append(nxt.group(1))
            pos = nxt.end()
        yield decode(''.join(parts))


def main():
    root, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    seeds = set()
    for data in root.glob('*/**/tests/data/*.xml'):
        if 'build' not in data.parts[len(root.parts)]:
            seeds.add(data.read_bytes())
    for test in root.glob('*/**/tests/*_test.cc'):
        if test.parts[len(root.parts)].startswith('build'):
            continue
        for s in strings_of(test.read_text(errors='replace')):
            if not TAG.search(s) or '>' not in s:
                continue
            if not ROOT.search(s):
                s = '<Window size="300,200">' + s + '</Window>'
            seeds.add(s.encode('utf-8', 'surrogatepass'))
    for seed in seeds:
        (out / hashlib.sha1(seed).hexdigest()).write_bytes(seed)
    print(f'{len(seeds)} seeds in {out}')


if __name__ == '__main__':
    main()
