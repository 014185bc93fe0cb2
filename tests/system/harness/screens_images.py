"""Pictures of the game enlarged by a whole factor: whether every frame pixel is an N x N
square, the frame taken back to 1:1, regions cut out, and whether a picture shows the game's
scene. Pictures are raw 8-bit RGB, as harness.frames reads them."""
from harness.frames import differing_pixels, is_black, read_png_rgb

# The still scene (walls, floor, shadows) must agree between two pictures of the game; the six
# figures, animated and wandering at random, may not: at most 6 x 48 x 48 pixels differ.
FIGURE_PIXELS = 6 * 48 * 48


class Picture(bytes):
    """Raw RGB that a failed check names by its size, not by its million bytes."""

    def __repr__(self):
        return f"<picture: {len(self)} bytes of RGB>"


def picture_of(png):
    """A PNG file's pixels as a Picture."""
    return Picture(read_png_rgb(png))


def crop(picture, width, x, y, crop_width, crop_height):
    """The crop_width x crop_height region at (x, y) of a picture `width` pixels wide."""
    rows = [picture[((y + row) * width + x) * 3:((y + row) * width + x + crop_width) * 3]
            for row in range(crop_height)]
    return Picture(b"".join(rows))


def shrunk(picture, width, factor):
    """Every factor-th pixel of every factor-th row: the frame back at 1:1 when every frame
    pixel is a factor x factor square."""
    height = len(picture) // (width * 3)
    out = bytearray()
    for y in range(0, height, factor):
        row = picture[y * width * 3:(y + 1) * width * 3]
        small = bytearray(width // factor * 3)
        for channel in range(3):
            small[channel::3] = row[channel::3 * factor]
        out += small
    return Picture(out)


def enlarged(picture, width, factor):
    """Each pixel made a factor x factor square."""
    height = len(picture) // (width * 3)
    out = bytearray()
    for y in range(height):
        row = picture[y * width * 3:(y + 1) * width * 3]
        big = bytearray(len(row) * factor)
        for copy in range(factor):
            for channel in range(3):
                big[copy * 3 + channel::3 * factor] = row[channel::3]
        out += big * factor
    return Picture(out)


def off_square_pixels(picture, width, factor):
    """Pixels that differ from their factor x factor square's top-left one: 0 when the
    picture is a frame enlarged exactly by factor."""
    again = enlarged(shrunk(picture, width, factor), width // factor, factor)
    return differing_pixels(picture, again, width)


def black_regions(picture, width, regions):
    """The regions (x, y, w, h) of the picture that are not wholly black."""
    return [region for region in regions
            if not is_black(crop(picture, width, *region), region[2])]


def scene_difference(picture, reference):
    """Pixels two 640 x 480 pictures of the game differ by (at most FIGURE_PIXELS when both
    show the same scene)."""
    return differing_pixels(picture, reference)
