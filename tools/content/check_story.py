#!/usr/bin/python3
"""Checks the story pictures against the story screen that shows them: the game's title on the
last picture lies wholly below the screen's row of buttons (where it would be hidden) and
inside the frame. Exit 0 when it does, 1 with what is wrong, 77 without the content tools'
Python modules (1 with KX_CONTENT_REQUIRED=1, as in CI)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checking import tools_missing, report  # noqa: E402
try:
    import numpy as np
    import story
except (ImportError, ValueError) as e:       # a module, or a typelib gi asks for, is missing
    tools_missing('story', e)


def title_rows():
    """The rows of the last picture that the title changes."""
    with_title = np.asarray(story.title_card(np.random.default_rng(18)), np.int16)
    without = np.asarray(story.title_card(np.random.default_rng(18), logo=False), np.int16)
    changed = np.abs(with_title - without)[..., :3].max(axis=2) > 8
    return np.nonzero(changed.any(axis=1))[0], np.nonzero(changed.any(axis=0))[0]


def main():
    rows, cols = title_rows()
    if rows.size == 0:
        print('FAILED: the last story picture shows no title')
        return 1
    top, bottom = int(rows[0]), int(rows[-1])
    problems = []
    if top < story.BUTTON_ROW[1]:
        problems.append(f'the title starts at y {top}, under the buttons (y {story.BUTTON_ROW[0]}..{story.BUTTON_ROW[1]})')
    if bottom >= 440 or cols[0] <= 0 or cols[-1] >= story.W - 1:
        problems.append(f'the title ({int(cols[0])}..{int(cols[-1])} x {top}..{bottom}) leaves the sky above the caption')
    return report(problems, f'story title at y {top}..{bottom}, clear of the buttons')


if __name__ == '__main__':
    sys.exit(main())
