#!/usr/bin/env python3
"""Builds the user guide: every docs/guide/*.md becomes an HTML page of the same name, with
links between pages turned from .md to .html, and the images folder is copied beside them.
Uses python3-markdown. Usage: build_guide.py SOURCE_DIR OUTPUT_DIR VERSION"""

import pathlib
import re
import shutil
import sys

import markdown

STYLE = """
body { font-family: sans-serif; font-size: 11pt; color: #1d1d1d; background: #ffffff;
       margin: 12px 24px; max-width: 52em; }
h1 { font-size: 20pt; color: #23573b; }
h2 { font-size: 15pt; color: #23573b; margin-top: 18px; }
h3 { font-size: 12pt; color: #23573b; }
code, pre { font-family: monospace; background: #f1f1ec; }
pre { padding: 6px; }
table { border-collapse: collapse; margin: 6px 0; }
th, td { border: 1px solid #b9b4a6; padding: 3px 8px; text-align: left; vertical-align: top; }
th { background: #e6eee8; }
img { max-width: 100%; }
p.nav { font-size: 10pt; border-bottom: 1px solid #b9b4a6; padding-bottom: 4px; }
p.foot { font-size: 9pt; color: #6b6b6b; border-top: 1px solid #b9b4a6; padding-top: 4px; }
"""

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{title}</title>
<style>{style}</style>
</head>
<body>
<p class="nav"><a href="index.html">Contents</a></p>
{body}
<p class="foot">Zarvo {version} user guide</p>
</body>
</html>
"""

# href="page.md" or href="page.md#part" of a page of the guide
LINK = re.compile(r'href="([A-Za-z0-9_-]+)\.md(#[^"]*)?"')


def build_page(source: pathlib.Path, output: pathlib.Path, version: str) -> None:
    text = source.read_text(encoding="utf-8")
    heading = re.search(r"^# (.+)$", text, re.M)
    title = heading.group(1).strip() if heading else source.stem
    body = markdown.markdown(
        text, extensions=["tables", "toc", "fenced_code", "attr_list", "sane_lists"]
    )
    body = LINK.sub(lambda m: f'href="{m.group(1)}.html{m.group(2) or ""}"', body)
    page = PAGE.format(title=title, style=STYLE, body=body, version=version)
    output.write_text(page, encoding="utf-8")


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    source, output, version = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
    output.mkdir(parents=True, exist_ok=True)
    pages = sorted(source.glob("*.md"))
    if not pages:
        print(f"build_guide.py: no pages in {source}", file=sys.stderr)
        return 1
    for page in pages:
        build_page(page, output / (page.stem + ".html"), version)
    images = source / "images"
    if images.is_dir():
        shutil.copytree(images, output / "images", dirs_exist_ok=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
