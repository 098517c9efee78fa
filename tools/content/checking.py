"""What the content checks (check_story.py, check_visits.py) share: how they stop when the
content tools' Python modules are missing, and how they report."""
import os
import sys


def tools_missing(check, error):
    """Stops a check whose modules (or a typelib gi asks for) are missing: skipped (77), or
    failed with KX_CONTENT_REQUIRED=1, as in CI."""
    required = os.environ.get('KX_CONTENT_REQUIRED') == '1'
    print(f'{check} check {"failed" if required else "skipped"}: {error}; install them with: bash scripts/install-deps.sh')
    sys.exit(1 if required else 77)


def report(problems, fine):
    """Prints each problem, or what was found fine; the check's exit status."""
    for p in problems:
        print('FAILED:', p)
    if not problems:
        print(fine)
    return 1 if problems else 0
