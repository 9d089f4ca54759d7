"""Prints, as JSON, what a screen reader sees of the running program: every
control of its window with role, name and rectangle, and the palette's
categories with their buttons. Run with the program's D-Bus session in the
environment."""
import json
import sys
import time

import pyatspi

APP = sys.argv[1]


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return [box.x, box.y, box.width, box.height]


def describe(node):
    return {"role": node.getRoleName(), "name": node.name, "rect": extents(node), "children": node.childCount}


def find_app(deadline):
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == APP and app.childCount > 0:
                return app
        time.sleep(0.2)
    return None


def main():
    app = find_app(time.monotonic() + 30)
    if app is None:
        print(json.dumps(None))
        return
    window = app.getChildAtIndex(0)
    palette, panel = window.getChildAtIndex(0), window.getChildAtIndex(1)
    categories = [palette.getChildAtIndex(i) for i in range(palette.childCount)]
    chosen = categories[47] if len(categories) > 47 else None
    print(json.dumps({
        "window": describe(window),
        "palette": describe(palette),
        "controls": [describe(panel.getChildAtIndex(i)) for i in range(panel.childCount)],
        "categories": [[c.name, c.childCount] for c in categories],
        "category47": [describe(chosen.getChildAtIndex(i)) for i in range(chosen.childCount)] if chosen else [],
    }, ensure_ascii=False))


main()
