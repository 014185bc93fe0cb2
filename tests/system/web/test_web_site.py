"""The site's files: the zip for static hosts, the app manifest, the icons and the page that
carries the program's JavaScript."""
import json
import subprocess
import zipfile
from pathlib import Path

import pytest

from harness.builds import REPO, built_program
from harness.web_site import png_size, read_png_rgba


def site_files(site):
    return {"maze-web/" + path.relative_to(site).as_posix(): path.read_bytes()
            for path in sorted(site.rglob("*")) if path.is_file()}


def test_the_zip_holds_exactly_the_sites_files(pytestconfig, web_site):
    value = pytestconfig.getoption("--web-zip")
    if value is None:
        pytest.skip("no --web-zip given (the release's site is its zip, unpacked)")
    archive = (pytestconfig.invocation_params.dir / value).resolve()
    with zipfile.ZipFile(archive) as zipped:
        got = {info.filename: zipped.read(info) for info in zipped.infolist() if not info.is_dir()}
    want = site_files(web_site)
    assert got == want, (
        f"{archive} against {web_site}: only in the zip: {sorted(set(got) - set(want))}, "
        f"only in the site: {sorted(set(want) - set(got))}, differing: "
        f"{sorted(n for n in set(got) & set(want) if got[n] != want[n])}")


@pytest.fixture(scope="module")
def manifest(web_site):
    return json.loads((web_site / "manifest.webmanifest").read_text(encoding="utf-8"))


def test_the_manifest_names_the_game_a_black_background_and_a_display_mode(manifest):
    assert manifest.get("name") == "Maze", manifest
    assert manifest.get("background_color") == "#000000", manifest
    assert manifest.get("display") in ("fullscreen", "standalone"), manifest


def test_the_manifests_icons_are_pngs_of_192_and_512_pixels(manifest, web_site):
    sizes = {}
    for icon in manifest.get("icons", []):
        try:
            width, height = png_size(web_site / icon["src"])
            sizes[icon["sizes"]] = f"{width}x{height}"
        except RuntimeError as error:
            sizes[icon["sizes"]] = str(error)
    assert sizes == {"192x192": "192x192", "512x512": "512x512"}


@pytest.mark.parametrize("size", [48, 192, 512], ids=lambda size: f"{size}px")
def test_the_sites_icon_has_the_pixels_make_tiles_draws(size, web_site, build_dir, scratch):
    # The stored files are recompressed (optipng -o7 -nc -nb -strip all), their RGBA colour
    # type kept: the pixels are compared, not the bytes.
    drawn = scratch / f"icon-{size}.png"
    subprocess.run([str(built_program(build_dir, "make-tiles")), "--icon", str(size), str(drawn)],
                   check=True, capture_output=True, timeout=60)
    stored = web_site / "icons" / f"maze-{size}.png"
    assert read_png_rgba(stored) == read_png_rgba(drawn), \
        f"{stored} has not the pixels of make-tiles --icon {size}"


def test_the_page_carries_the_programs_javascript(web_site):
    page = (web_site / "index.html").read_text(encoding="utf-8")
    assert 'src="maze.js"' not in page and "var Module" in page
    assert not (web_site / "maze.js").exists()


# What scripts/inline-script.py must refuse to put into the page: its message names the file.
BAD_INLINING = [("no-element", "<p>no script</p>", "var x;", "index.html"),
                ("script-end", '<script src="maze.js"></script>', "s = '</SCRIPT>';", "maze.js"),
                ("comment-open", '<script src="maze.js"></script>', "s = '<!--';", "maze.js")]


@pytest.mark.parametrize("page, script, named", [case[1:] for case in BAD_INLINING],
                         ids=[case[0] for case in BAD_INLINING])
def test_inlining_refuses_what_would_break_the_page(tmp_path, page, script, named):
    (tmp_path / "index.html").write_text(page, encoding="utf-8")
    (tmp_path / "maze.js").write_text(script, encoding="utf-8")
    out = tmp_path / "out.html"
    result = subprocess.run(["python3", str(REPO / "scripts/inline-script.py"),
                             str(tmp_path / "index.html"), "maze.js", str(tmp_path / "maze.js"),
                             str(out)], capture_output=True, text=True, timeout=60)
    assert result.returncode == 1 and not out.exists()
    assert result.stderr.startswith(f"inline-script: {tmp_path / named}:"), result.stderr
