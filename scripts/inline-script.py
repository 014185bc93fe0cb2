#!/usr/bin/python3
"""Writes PAGE to OUT with the script element that loads NAME (<script src="NAME"></script>)
replaced by one holding SCRIPT's text. Fails, naming the file, where PAGE has no such element
or SCRIPT's text would end the element early.

Usage: inline-script.py PAGE NAME SCRIPT OUT
"""

import re
import sys


def main():
    if len(sys.argv) != 5:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    page_file, name, script_file, out_file = sys.argv[1:]
    try:
        with open(page_file, encoding="utf-8") as f:
            page = f.read()
        with open(script_file, encoding="utf-8") as f:
            script = f.read()
    except (OSError, UnicodeDecodeError) as error:
        print(f"inline-script: {error}", file=sys.stderr)
        return 1
    element = f'<script src="{name}"></script>'
    if page.count(element) != 1:
        print(f"inline-script: {page_file}: no single {element}", file=sys.stderr)
        return 1
    # Inside a script element only "</script" ends it, and "<!--" can change how it is read.
    if re.search(r"</script|<!--", script, re.IGNORECASE):
        print(f"inline-script: {script_file}: its text holds </script or <!--, which would "
              "break the element", file=sys.stderr)
        return 1
    try:
        with open(out_file, "w", encoding="utf-8") as f:
            f.write(page.replace(element, f"<script>{script}</script>"))
    except OSError as error:
        print(f"inline-script: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
