#!/usr/bin/env python3
"""Puts what failing cases printed into the case tables.

    PHYREG_CASES_OUT=/tmp/cases build/default/tests/phyreg/phyreg_tests
    tests/phyreg/update_cases.py /tmp/cases    # then read `git diff` through

Each NAME.out, .err and .status in the folder replaces the expected
output, standard error and status of the case NAME in Cases.inc,
DeviceCases.inc, ModelCases.inc or StandardCases.inc.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The folders that S("@SAMPLES@...") and S("@EXAMPLES@...") stand for.
MARKS = [(os.path.join(HERE, "samples"), "@SAMPLES@"),
         (os.path.normpath(os.path.join(HERE, "..", "..", "examples")), "@EXAMPLES@")]


def literal(text, like):
    """`text` as a C++ literal, in the style of the literal `like`; the
    samples' and examples' folders written as their marks, in S(), and the
    padding of the models table's "from" column, which is as wide as a
    sample's path, as @SAMPLES_BLANK@ and the rest."""
    marked = text
    for folder, mark in MARKS:
        marked = marked.replace(folder, mark)
    if "@SAMPLES@" in marked:
        width = len(MARKS[0][0])
        marked = re.sub(r"(from|built in)( {%d,})" % width,
                        lambda m: m.group(1) + "@SAMPLES_BLANK@" + " " * (len(m.group(2)) - width), marked)
    if marked != text:
        return "S(" + literal(marked, like[2:-1] if like.startswith("S(") else like) + ")"
    if like.startswith('R"~(') or ("\n" in text[:-1] and like == '""'):
        return 'R"~(' + text + ')~"'
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return '"' + escaped + '"'


def skip_expression(src, at):
    """The end of the C++ expression at `at`: the comma at depth 0."""
    depth = 0
    while at < len(src):
        if src.startswith('R"~(', at):
            at = src.index(')~"', at) + 3
            continue
        c = src[at]
        if c == '"':
            at += 1
            while src[at] != '"':
                at += 2 if src[at] == "\\" else 1
        elif c in "({[":
            depth += 1
        elif c in ")}]":
            if depth == 0:
                return at
            depth -= 1
        elif c == "," and depth == 0:
            return at
        at += 1
    raise ValueError("unterminated expression")


def update(src, name, out, err, status):
    start = src.find('{"' + name + '",')
    if start < 0:
        return None
    at = start + len(name) + 4
    fields = []
    for _ in range(5):  # args, input, out, err, status
        while src[at] in " \n":
            at += 1
        end = skip_expression(src, at)
        fields.append((at, end))
        at = end + 1
    (out_at, out_end), (err_at, err_end), (st_at, st_end) = fields[2], fields[3], fields[4]
    return (src[:out_at] + literal(out, src[out_at:out_end]) + src[out_end:err_at] +
            literal(err, src[err_at:err_end]) + src[err_end:st_at] + status + src[st_end:])


def main():
    folder = sys.argv[1]
    names = sorted({f.rsplit(".", 1)[0] for f in os.listdir(folder)})
    tables = {t: open(os.path.join(HERE, t)).read() for t in ("Cases.inc", "DeviceCases.inc", "ModelCases.inc",
                                                               "StandardCases.inc")}
    for name in names:
        read = lambda ext: open(os.path.join(folder, name + "." + ext)).read()
        for table, src in tables.items():
            changed = update(src, name, read("out"), read("err"), read("status").strip())
            if changed is not None:
                tables[table] = changed
                print(f"{table}: {name}")
                break
        else:
            print(f"no case {name}", file=sys.stderr)
    for table, src in tables.items():
        open(os.path.join(HERE, table), "w").write(src)


main()
