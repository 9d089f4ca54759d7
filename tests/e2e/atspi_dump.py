"""Prints, as JSON, what a screen reader sees of the running program: every
control of its window with role, name and rectangle, and the palette's
categories with their buttons. Run with the program's D-Bus session in the
environment.

With --controls, prints at once (null while the program is not on the bus
yet) every object of the window but the palette's buttons, each with role,
name, description, text and whether it is focused and showing: what the
end-to-end test waits on between its keys. With --present, prints at once
whether the program and its window are on the accessibility bus."""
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
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == APP and app.childCount > 0:
                return app
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.2)


def state(node, found):
    """Appends the node and, but for the palette's buttons, its descendants;
    False where the tree is not all there yet."""
    if node is None:
        return False
    states = node.getState()
    item = {"role": node.getRoleName(), "name": node.name, "description": node.description,
            "focused": states.contains(pyatspi.STATE_FOCUSED), "showing": states.contains(pyatspi.STATE_SHOWING)}
    try:
        item["text"] = node.queryText().getText(0, -1)
    except NotImplementedError:
        pass
    found.append(item)
    if node.getRole() == pyatspi.ROLE_LIST and node.name == "記号パレット":
        return True
    return all(state(node.getChildAtIndex(i), found) for i in range(node.childCount))


def controls():
    found = []
    try:
        app = find_app(time.monotonic())
        complete = app is not None and state(app.getChildAtIndex(0), found)
    except Exception:  # an object went away while it was read: not all there
        complete = False
    print(json.dumps(found if complete else None, ensure_ascii=False))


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


if "--controls" in sys.argv[2:]:
    controls()
elif "--present" in sys.argv[2:]:
    print(json.dumps(find_app(time.monotonic()) is not None))
else:
    main()
