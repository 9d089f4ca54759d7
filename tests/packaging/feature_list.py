"""packaging/features read as the build reads it: each feature's English and
Japanese text and which package it belongs to, in order."""
import re
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]


def features():
    found = []
    for line in (SOURCE / "packaging/features").read_text(encoding="utf-8").splitlines():
        key = re.match(r"(en|ja|for): (.+)$", line)
        if key and key.group(1) == "en":
            found.append({"en": key.group(2), "ja": None, "for": "both"})
        elif key:
            found[-1][key.group(1)] = key.group(2)
    return found


def english(for_command=False):
    """The English texts; for the command's package, without the window's."""
    return [f["en"] for f in features() if not (for_command and f["for"] == "window")]


def readme_features():
    """The bullets of the README's first list, joined into one line each."""
    text = (SOURCE / "README.md").read_text(encoding="utf-8")
    block = re.search(r"^- .*?(?=\n\n)", text, re.M | re.S).group(0)
    return [" ".join(item.split()) for item in re.split(r"^- ", block, flags=re.M) if item.strip()]


def words(text):
    """`text` with its white space as single spaces and every kind of hyphen
    and minus a hyphen-minus, as a renderer may have changed them."""
    return " ".join(text.replace("\u2010", "-").replace("\u2212", "-").split())
