"""Whether a picture looks like the demo's first shot once it has faded in: for the
end-to-end cases `python3 first_shot.py SCREENSHOT` (any format ImageMagick reads;
prints what it lacks and exits 1), for the browser cases lacks().

Past the two-second fade-in the first shot shows a violet-blue sky along the top (blue,
then more red than green), grey hills below, and the floor's magenta lines, which run
toward the horizon. Its cyan lines run across the view and are thinner than a pixel at
the sizes the cases use, so a right picture often shows none: they are not asked for.
"""
import subprocess
import sys


def census(width, height, rgb):
    """Mean brightness, the top tenth's mean colour, and the magenta pixels and the percent
    of grey in the lower half of an 8-bit RGB picture, top row first."""
    total, top, top_sum, bottom, magenta, grey = 0, 0, [0, 0, 0], 0, 0, 0
    for y in range(height):
        for x in range(width):
            i = 3 * (y * width + x)
            r, g, b = rgb[i], rgb[i + 1], rgb[i + 2]
            total += r + g + b
            if y < height / 10:
                top += 1
                top_sum = [top_sum[0] + r, top_sum[1] + g, top_sum[2] + b]
            if y >= height / 2:
                bottom += 1
                magenta += b > r > 80 and 4 * g < r
                low, high = min(r, g, b), max(r, g, b)
                grey += low >= 25 and 3 * low >= high and b >= r
    return total / (3 * width * height), [c / top for c in top_sum], magenta, 100 * grey / bottom


def lacks(width, height, rgb):
    """What an 8-bit RGB picture, top row first, lacks of the first shot; empty if nothing."""
    brightness, (top_r, top_g, top_b), magenta, grey_percent = census(width, height, rgb)
    missing = []
    if brightness < 20:
        missing.append(f"light (mean brightness {brightness:.0f})")
    if not (top_b >= 90 and top_b > top_r > top_g):
        missing.append(f"a violet-blue sky at the top (mean {top_r:.0f} {top_g:.0f} {top_b:.0f})")
    if magenta < 3:
        missing.append(f"magenta floor lines below ({magenta} pixels)")
    if grey_percent < 5:
        missing.append(f"grey hills below ({grey_percent:.0f}% of the lower half)")
    return missing


def read_ppm(data):
    """Width, height and pixels of a binary PPM with 8-bit channels."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    magic, width, height, maximum = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P6" or maximum != 255:
        raise ValueError("not an 8-bit binary PPM")
    return width, height, data[pos + 1:pos + 1 + 3 * width * height]


def main():
    ppm = subprocess.run(["convert", sys.argv[1], "-depth", "8", "ppm:-"], stdout=subprocess.PIPE, check=True).stdout
    missing = lacks(*read_ppm(ppm))
    if missing:
        print("; ".join(missing))
        sys.exit(1)


if __name__ == "__main__":
    main()
