#!/usr/bin/env python3
"""Compares a settings file before and after a run, and checks the favourites that must survive.

Usage: compare-settings.py BEFORE AFTER [--clean CLEAN] [FILEBASE...]
Prints one line: "identical", or what changed key by key ("+[Section] key=value" added, "-..." removed,
"~[Section] key: old -> new" changed, or "layout only" when every key kept its value), with "= clean file"
when AFTER is byte for byte CLEAN; then "favourites kept N/M": how many of the FILEBASE values that the
English favourites section of BEFORE held are still in AFTER's.
Reads a file as the program does: a byte-order mark decides the encoding (invalid bytes become U+FFFD),
else UTF-8, else Latin-1; letter case of names is ignored; a repeated section continues the first. Keys of
favourites sections carry no meaning, so those sections are compared by their set of values.
"""
import codecs
import os
import re
import sys

SHOWN = 5
FAVOURITES = "favorites."


def describe(path):
    if os.path.islink(path) and not os.path.exists(path):
        return "a dangling link"
    if not os.path.exists(path):
        return "missing"
    if os.path.isdir(path):
        return "a directory"
    if not os.path.isfile(path):
        return "not a regular file"
    return None


def decode(data):
    """The text and the number of U+FFFD the decoding put in for invalid bytes."""
    for mark, encoding in ((codecs.BOM_UTF8, "utf-8"), (codecs.BOM_UTF16_LE, "utf-16-le"),
                           (codecs.BOM_UTF16_BE, "utf-16-be")):
        if data.startswith(mark):
            text = data[len(mark):].decode(encoding, errors="replace")
            return text, text.count("\ufffd") - data[len(mark):].decode(encoding, errors="ignore").count("\ufffd")
    try:
        return data.decode("utf-8"), 0
    except UnicodeDecodeError:
        return data.decode("latin-1"), 0


def parse(text):
    # Decoders differ in how many U+FFFD they put in for one invalid sequence; a run counts as one.
    text = re.sub("\ufffd+", "\ufffd", text)
    sections = {}  # lower-cased name -> (name, {lower-cased key: (key, value)}, [values], line count)
    current = None
    for raw in text.replace("\r\n", "\n").replace("\r", "\n").split("\n"):
        line = raw.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            name = line[1:-1].strip()
            current = sections.setdefault(name.lower(), [name, {}, [], 0])
            continue
        if current is None:
            continue
        current[3] += 1
        eq = line.find("=")
        if eq <= 0:
            continue
        key, value = line[:eq].strip(), line[eq + 1:].strip()
        current[1].setdefault(key.lower(), (key, value))
        current[2].append(value)
    return sections


def shown(text, limit=48):
    text = "".join(c if c.isprintable() else "\\x%02x" % ord(c) if ord(c) < 256 else "\\u%04x" % ord(c) for c in text)
    return text if len(text) <= limit else text[: limit - 3] + "..."


def favourite_set(sections, language="EN"):
    section = sections.get(FAVOURITES + language.lower())
    return {value.lower() for value in section[2]} if section else set()


def changes(before, after):
    found = []
    for lowered in list(before) + [s for s in after if s not in before]:
        name = (after.get(lowered) or before.get(lowered))[0]
        old = before.get(lowered, [name, {}, [], 0])
        new = after.get(lowered, [name, {}, [], 0])
        if lowered.startswith(FAVOURITES):
            old_values = {v.lower(): v for v in old[2]}
            new_values = {v.lower(): v for v in new[2]}
            found += ["-[%s] %s" % (name, shown(old_values[v])) for v in old_values if v not in new_values]
            found += ["+[%s] %s" % (name, shown(new_values[v])) for v in new_values if v not in old_values]
            if old_values.keys() == new_values.keys() and old[3] != new[3]:
                found.append("[%s]: the same %d entries, %d lines -> %d" % (name, len(new_values), old[3], new[3]))
            elif old_values.keys() == new_values.keys() and [v.lower() for v in old[2]] != [v.lower() for v in new[2]]:
                found.append("[%s]: the same %d entries in another order" % (name, len(new_values)))
            continue
        for key in list(old[1]) + [k for k in new[1] if k not in old[1]]:
            if key not in new[1]:
                found.append("-[%s] %s=%s" % (name, shown(old[1][key][0], 24), shown(old[1][key][1])))
            elif key not in old[1]:
                found.append("+[%s] %s=%s" % (name, shown(new[1][key][0], 24), shown(new[1][key][1])))
            elif old[1][key][1] != new[1][key][1]:
                found.append("~[%s] %s: %s -> %s" % (name, shown(key, 24), shown(old[1][key][1]),
                                                     shown(new[1][key][1])))
    return found


def main(argv):
    args = argv[1:]
    clean = None
    if "--clean" in args:
        at = args.index("--clean")
        clean = args[at + 1]
        del args[at:at + 2]
    if len(args) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    before_path, after_path, favourites = args[0], args[1], [v.lower() for v in args[2:]]

    before_bytes = b""
    if not describe(before_path):
        with open(before_path, "rb") as f:
            before_bytes = f.read()
    before_text, before_invalid = decode(before_bytes)
    before = parse(before_text)
    expected = [v for v in favourites if v in favourite_set(before)]
    kept_text = "favourites kept %d/%d" if expected else "no favourites before"

    problem = describe(after_path)
    if problem:
        verdict = ("unchanged (%s)" % problem if describe(before_path) == problem
                   else "after the run the file is " + problem)
        print("%s; %s" % (verdict, kept_text % (0, len(expected)) if expected else kept_text))
        return 0
    with open(after_path, "rb") as f:
        after_bytes = f.read()
    after = parse(decode(after_bytes)[0])
    if before_bytes == after_bytes:
        verdict = "identical"
    else:
        found = changes(before, after)
        order_before = [section[0] for section in before.values()]
        order_after = [section[0] for section in after.values()]
        if order_before != order_after and sorted(order_before) == sorted(order_after):
            found.append("sections now in the order " + ", ".join(order_after))
        if before_invalid:
            found.append("%d invalid UTF-8 sequence(s) written back as U+FFFD" % before_invalid)
        if not found:
            verdict = "changed, layout only (%d -> %d bytes)" % (len(before_bytes), len(after_bytes))
        else:
            more = " (+%d more)" % (len(found) - SHOWN) if len(found) > SHOWN else ""
            verdict = "changed: " + "; ".join(found[:SHOWN]) + more
        if clean and not describe(clean):
            with open(clean, "rb") as f:
                if f.read() == after_bytes:
                    verdict += "; = the clean settings file"
    kept = favourite_set(after)
    print("%s; %s" % (verdict, kept_text % (sum(1 for v in expected if v in kept), len(expected))
                      if expected else kept_text))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
