"""What the game installs, one fact for the prefix install and the Debian package."""
from pathlib import Path

# Relative to the install prefix (/usr in the package, whose program goes to games/).
INSTALLED_FILES = [
    "bin/maze",
    "share/applications/org.example.maze.desktop",
    "share/doc/maze/changelog.gz",
    "share/doc/maze/copyright",
    "share/icons/hicolor/256x256/apps/maze.png",
    "share/icons/hicolor/48x48/apps/maze.png",
    "share/man/man6/maze.6.gz",
    "share/maze/tiles.bmp",
    "share/metainfo/org.example.maze.metainfo.xml",
]


def in_the_package(path):
    """Where an installed file lies in the package, under /usr: Debian's place for a game's
    program is /usr/games."""
    return "games/" + path[len("bin/"):] if path.startswith("bin/") else path


def files_under(folder):
    """Every regular file under `folder` (no links, no folders), relative to it, sorted."""
    return sorted(str(path.relative_to(folder)) for path in Path(folder).rglob("*")
                  if path.is_file() and not path.is_symlink())
