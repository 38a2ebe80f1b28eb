#!/usr/bin/env python3
"""Writes the bad files try-bad-input.sh feeds to the program, byte for byte the same at every run.

Usage: make-bad-input.py KIND OUTPUT [ARGUMENTS...]; run without arguments for the list of kinds.
Every kind that starts from a real file reads it from the portable folder's copy, so the bad file differs
from a good one only where the case says.
"""
import random
import re
import sys


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def garbage(out, size="4096", seed="1"):
    """Random bytes, NULs and line breaks included."""
    rng = random.Random(int(seed))
    write(out, bytes(rng.randrange(256) for _ in range(int(size))))


def truncated(out, source, keep):
    """The first KEEP bytes of SOURCE: a file cut off in the middle of an element."""
    write(out, read(source)[: int(keep)])


def invalid_utf8(out, source):
    """A template name with bytes that are no UTF-8 (a lone continuation byte, an overlong slash, 0xFF)."""
    data = read(source)
    good = b'name="Single elimination bracket">, 4'
    bad = data.replace(good, b'name="Single \x80elimination \xc0\xaf\xff bracket">, 4', 1)
    assert bad != data, "the sample catalogue no longer has the 4-entrant single elimination bracket"
    write(out, bad)


def bulk_catalogue(out, source, size):
    """The real catalogue plus a kind of bulk templates (ids with no folder) until the file has SIZE bytes.

    Texts are long so the file reaches its size with some 100,000 templates; names repeat every 1,000, as
    they would in a real large catalogue, so the tree and the tag box stay of a size a person can use.
    """
    target = int(size)
    data = read(source)
    end = data.rindex(b"</templates>")
    head, tail = data[:end], data[end:]
    filler = ("Bulk text with some length so that the catalogue grows quickly; " * 6).encode()
    parts = [head, b'  <kind name="Bulk" label="Bulk templates">\n']
    length = len(head) + len(parts[1]) + len(tail) + 30
    n = 0
    while length < target:
        if n % 1000 == 0:
            group = n // 1000
            chunk = b'    <group name="Bulk group %d">\n      <subgroup name="Bulk subgroup %d">\n' % (group, group)
            if n:
                chunk = b"      </subgroup>\n    </group>\n" + chunk
        else:
            chunk = b""
        chunk += b'        <template id="bulk%06d" name="Bulk template %03d">, %s</template>\n' % (n, n % 1000, filler)
        parts.append(chunk)
        length += len(chunk)
        n += 1
    parts.append(b"      </subgroup>\n    </group>\n  </kind>\n")
    parts.append(tail)
    write(out, b"".join(parts))


def path_ids(out, source):
    """Templates and a style whose ids would lead out of their folders."""
    data = read(source)
    extra = (
        b'  <kind name="Escape" label="Escape attempts">\n'
        b'    <group name="Separators">\n'
        b'      <subgroup name="Ids with separators">\n'
        b'        <template id="../x" name="Parent folder">, ../x</template>\n'
        b'        <template id="a/b" name="Slash">, a/b</template>\n'
        b'        <template id="a\\b" name="Backslash">, a\\b</template>\n'
        b'        <template id=".." name="Dot dot">, ..</template>\n'
        b'      </subgroup>\n'
        b'    </group>\n'
        b'  </kind>\n'
    )
    end = data.rindex(b"</templates>")
    write(out, data[:end] + extra + data[end:])


def path_styles(out, source):
    """styles.xml with an extra style whose id climbs out of the data folder."""
    data = read(source)
    end = data.rindex(b"</styles>")
    extra = b'  <style id="../EN">Escaped style</style>\n  <style id="a/b">Slash style</style>\n'
    write(out, data[:end] + extra + data[end:])


def deep_nesting(out, source, depth):
    """The first template holds DEPTH nested elements."""
    depth = int(depth)
    data = read(source)
    marker = b'name="Single elimination bracket">, 4 entrants'
    assert marker in data
    deep = marker + b"<a>" * depth + b"</a>" * depth
    write(out, data.replace(marker, deep, 1))


def markup(out, source, image):
    """Catalogue texts that read as HTML: a rich-text label would show bold text and the picture IMAGE."""
    data = read(source).decode("utf-8")
    img = '&lt;img src=&quot;%s&quot;&gt;' % image
    replacements = [
        ('label="Tournament brackets"', 'label="&lt;b&gt;Bold&lt;/b&gt; brackets %s"' % img),
        ('<group name="Single elimination">', '<group name="&lt;i&gt;Single&lt;/i&gt; elimination">'),
        ('name="Double elimination bracket">, 16 entrants',
         'name="&lt;b&gt;Double&lt;/b&gt; elimination bracket">, 16 entrants %s '
         '&lt;a href=&quot;http://example.invalid&quot;&gt;link&lt;/a&gt;' % img),
        ('name="Double elimination bracket">, 8 entrants',
         'name="&lt;font color=red&gt;Red&lt;/font&gt; bracket">&lt;h1&gt;8 entrants&lt;/h1&gt;'),
    ]
    for old, new in replacements:
        assert old in data, old
        data = data.replace(old, new, 1)
    write(out, data.encode("utf-8"))


def markup_styles(out, source):
    """A style name that reads as HTML."""
    data = read(source).decode("utf-8")
    data = data.replace(">Classic<", ">&lt;u&gt;Classic&lt;/u&gt; &lt;b&gt;style&lt;/b&gt;<", 1)
    write(out, data.encode("utf-8"))


def language_text(source):
    return read(source).decode("utf-8-sig")


def lang_utf16be(out, source):
    """The language file as UTF-16 big endian with its byte-order mark."""
    write(out, b"\xfe\xff" + language_text(source).encode("utf-16-be"))


def lang_utf16be_unmarked(out, source):
    """The language file as UTF-16 big endian without a byte-order mark."""
    write(out, language_text(source).encode("utf-16-be"))


def lang_surrogates(out, source):
    """UTF-16 BE with halves of surrogate pairs standing alone in the window title, a caption and a constant."""
    text = language_text(source)
    replacements = [
        ("app_title=Brackora", "app_title=Brackora \ud800 title"),
        ("lbAll.Caption=All templates", "lbAll.Caption=All \udc00 templates \ud83d"),
        ("ls_empty=No items found for this filter", "ls_empty=\udfff No items \ud800\ud800 found"),
    ]
    for old, new in replacements:
        assert old in text, old
        text = text.replace(old, new, 1)
    write(out, b"\xfe\xff" + text.encode("utf-16-be", errors="surrogatepass"))


def lang_sections(out, source, count):
    """The language file followed by COUNT sections of one entry each."""
    count = int(count)
    parts = [language_text(source).encode("utf-8")]
    parts.extend(b"\r\n[Section%06d]\r\nlbAll.Caption=Section %d\r\n" % (i, i) for i in range(count))
    write(out, b"\xef\xbb\xbf" + b"".join(parts))


def lang_dots(out, source, count):
    """Entries of the window's section whose key paths hold COUNT dots: empty segments and unknown ones."""
    count = int(count)
    text = language_text(source)
    lines = [
        "lbAll" + "." * count + "Caption=Only dots",
        "lbAll" + ".x" * (count - 1) + ".Caption=Unknown segments",
        "pDetail" + ".rgPaper" * (count - 1) + ".Caption=Repeated segment",
    ]
    marker = "[TfrmBKView]"
    assert marker in text
    text = text.replace(marker, marker + "\r\n" + "\r\n".join(lines), 1)
    write(out, b"\xef\xbb\xbf" + text.encode("utf-8"))


def lang_update_keys(out, count, order):
    """An update file of COUNT unknown captions of [TfrmBKView] in ORDER: sorted, descending or random."""
    numbers = list(range(int(count)))
    if order == "descending":
        numbers.reverse()
    elif order == "random":
        random.Random(20).shuffle(numbers)
    lines = ["lb%06d.Caption=Text %d" % (n, n) for n in numbers]
    write(out, ("[TfrmBKView]\r\n" + "\r\n".join(lines) + "\r\n").encode("ascii"))


def lang_update_messages(out, count):
    """An update file of COUNT message pairs."""
    lines = []
    for n in range(int(count)):
        lines += ["Original text %d" % n, "Translated text %d" % n]
    write(out, ("[messages]\r\n" + "\r\n".join(lines) + "\r\n").encode("ascii"))


def lang_items(out, count):
    """An update file whose paper-size list rgPaper.Items.CommaText holds COUNT items."""
    items = ",".join("P%d" % n for n in range(int(count)))
    write(out, ("[TfrmBKView]\r\nrgPaper.Items.CommaText=" + items + "\r\n").encode("ascii"))


def lang_entries(out, source, *entries):
    """The language file with ENTRIES added at the top of its [TfrmBKView] section."""
    text = language_text(source)
    marker = "[TfrmBKView]"
    assert marker in text
    text = text.replace(marker, marker + "\r\n" + "\r\n".join(entries), 1)
    write(out, b"\xef\xbb\xbf" + text.encode("utf-8"))


def lang_nul(out, source, key):
    """The language file in UTF-8 without mark, with one NUL byte in the middle of the value of KEY."""
    data = read(source)
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    start = data.index(b"\n" + key.encode("ascii") + b"=") + 1
    at = start + len(key) + 1 + 3
    write(out, data[:at] + b"\x00" + data[at:])


def ini_garbage_inside(out, source, size="1024", seed="2"):
    """The settings file with random bytes between the settings and the first favourites section."""
    data = read(source)
    cut = data.index(b"[Favorites.")
    rng = random.Random(int(seed))
    noise = bytes(rng.randrange(256) for _ in range(int(size)))
    write(out, data[:cut] + noise + b"\r\n" + data[cut:])


def ini_repeat_section(out, source, count):
    """The settings file with its English favourites section spread over COUNT sections of one entry each."""
    count = int(count)
    text = read(source).decode("utf-8-sig")
    match = re.search(r"\[Favorites\.EN\]\r\n((?:[^\[\r\n][^\r\n]*\r\n)*)", text)
    assert match, "no [Favorites.EN] section"
    values = [line.split("=", 1)[1] for line in match.group(1).split("\r\n") if "=" in line]
    rest = text[: match.start()] + text[match.end():]
    repeated = "".join("[Favorites.EN]\r\n%d=%s\r\n\r\n" % (i, values[i % len(values)]) for i in range(count))
    write(out, b"\xef\xbb\xbf" + (rest + repeated).encode("utf-8"))


def hostile_kind(out, source):
    """Kind, group and template names that aim at the layers of the exported fragment's links and cells."""
    data = read(source).decode("utf-8")
    kinds = re.findall(r'<kind name="([^"]*)"', data)
    assert len(kinds) >= 2, "the sample catalogue has fewer than two kinds"
    replacements = [
        # A javascript: link is percent-decoded before its script runs: %27 is a quote there, %5C a backslash.
        ('<kind name="%s"' % kinds[0], '<kind name="X%27);hostile(1);//"'),
        ('<kind name="%s"' % kinds[1], '<kind name="X%5C\');hostile(2);//&#10;&#x2028;end"'),
        ('<group name="Single elimination">', '<group name="&lt;/td&gt;&lt;img src=x onerror=hostile(3)&gt;">'),
        ('name="Double elimination bracket">, 16 entrants',
         'name="&lt;script&gt;hostile(4)&lt;/script&gt;">, 16 entrants'),
    ]
    for old, new in replacements:
        assert old in data, old
        data = data.replace(old, new, 1)
    write(out, data.encode("utf-8"))


EXPORT_PAGE_HEAD = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>export</title>
<script>
var current = -1, calls = [], ran = [], errors = [];
function filter(key) { calls.push(key); }
function showDetail(row, fixed) {}
function hostile(n) { ran.push(n); }
window.onerror = function (message) { errors.push(String(message)); };
</script></head>
<body><ul id="links">
"""

EXPORT_PAGE_TAIL = """</table>
<pre id="result">pending</pre>
<script>
window.addEventListener('load', function () {
  var links = document.querySelectorAll('#links a'), i = 0;
  function next() {
    if (i < links.length) { links[i++].click(); setTimeout(next, 20); return; }
    setTimeout(function () {
      document.getElementById('result').textContent =
        encodeURIComponent(JSON.stringify({links: links.length, calls: calls, ran: ran, errors: errors}));
    }, 200);
  }
  next();
});
</script></body></html>
"""


def export_page(out, fragment):
    """A web page that embeds the exported FRAGMENT as a site would, clicks every link and records what ran."""
    data = read(fragment)
    cut = data.index(b"\r\n\r\n\r\n")
    write(out, EXPORT_PAGE_HEAD.encode() + data[: cut + 2] + b'</ul>\n<table id="rows">\n' + data[cut + 6:]
          + EXPORT_PAGE_TAIL.encode())


def export_verdict(out, dump):
    """One line from chromium's dump of the export page: the links clicked, the keys filter() got, what ran."""
    import json
    import urllib.parse
    match = re.search(r'<pre id="result">([^<]*)</pre>', read(dump).decode("utf-8", "replace"))
    if not match or match.group(1) == "pending":
        write(out, b"the page did not report")
        return
    report = json.loads(urllib.parse.unquote(match.group(1)))
    line = "links clicked %d; hostile code ran: %s; script errors: %d; filter() got %s" % (
        report["links"], report["ran"] or "none", len(report["errors"]),
        ", ".join(json.dumps(key) for key in report["calls"]))
    write(out, line.encode("utf-8"))


KINDS = {
    "garbage": garbage,
    "truncated": truncated,
    "invalid-utf8": invalid_utf8,
    "bulk-catalogue": bulk_catalogue,
    "path-ids": path_ids,
    "path-styles": path_styles,
    "deep-nesting": deep_nesting,
    "markup": markup,
    "markup-styles": markup_styles,
    "lang-utf16be": lang_utf16be,
    "lang-utf16be-unmarked": lang_utf16be_unmarked,
    "lang-surrogates": lang_surrogates,
    "lang-update-keys": lang_update_keys,
    "lang-update-messages": lang_update_messages,
    "lang-items": lang_items,
    "lang-entries": lang_entries,
    "lang-nul": lang_nul,
    "lang-sections": lang_sections,
    "lang-dots": lang_dots,
    "ini-garbage-inside": ini_garbage_inside,
    "ini-repeat-section": ini_repeat_section,
    "hostile-kind": hostile_kind,
    "export-page": export_page,
    "export-verdict": export_verdict,
}


def main(argv):
    if len(argv) < 3 or argv[1] not in KINDS:
        print(__doc__.strip(), file=sys.stderr)
        for name, function in KINDS.items():
            print("  %-22s %s" % (name, function.__doc__.strip().splitlines()[0]), file=sys.stderr)
        return 2
    KINDS[argv[1]](argv[2], *argv[3:])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
