"""Moving pixels between cairo and numpy, and tileable noise."""

import cairo
import numpy as np


def surface_to_rgba(surf):
    """Cairo's premultiplied BGRA to straight RGBA bytes."""
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    buf = np.ndarray((h, surf.get_stride() // 4, 4), np.uint8, surf.get_data())[:, :w]
    b, g, r, a = [buf[..., i].astype(np.float64) for i in range(4)]
    safe = np.where(a > 0, a, 1.0)
    rgb = np.stack([r, g, b], axis=-1) * 255.0 / safe[..., None]
    rgb = np.where(a[..., None] > 0, np.clip(np.rint(rgb), 0, 255), 0)
    return np.dstack([rgb, a]).astype(np.uint8)


def rgba_to_surface(pix):
    """Straight RGBA to a premultiplied cairo surface (for the contact sheet)."""
    h, w = pix.shape[:2]
    a = pix[..., 3:4].astype(np.float64) / 255.0
    rgb = np.rint(pix[..., :3] * a)
    bgra = np.dstack([rgb[..., 2], rgb[..., 1], rgb[..., 0], pix[..., 3]]).astype(np.uint8)
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = surf.get_stride()
    buf = np.ndarray((h, stride // 4, 4), np.uint8, surf.get_data())
    buf[:, :w] = bgra
    surf.mark_dirty()
    return surf


def background(ctx, pix):
    """Paint an RGBA array onto ctx as the layer everything else goes over."""
    ctx.set_source_surface(rgba_to_surface(pix), 0, 0)
    ctx.paint()


def noise(w, h, gx, gy, seed, octaves=1):
    """Smooth value noise in 0..1 that wraps at the picture's edges, so a
    tile made from it repeats without a seam. gx, gy: grid cells across."""
    r = np.random.default_rng(seed)
    total = np.zeros((h, w))
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        cx, cy = gx * 2 ** o, gy * 2 ** o
        grid = r.random((cy, cx))
        fx = np.arange(w) * cx / w
        fy = np.arange(h) * cy / h
        x0 = np.floor(fx).astype(int)
        y0 = np.floor(fy).astype(int)
        tx = fx - x0
        ty = fy - y0
        tx = tx * tx * (3 - 2 * tx)
        ty = ty * ty * (3 - 2 * ty)
        x1 = (x0 + 1) % cx
        y1 = (y0 + 1) % cy
        a = grid[np.ix_(y0, x0)]
        b = grid[np.ix_(y0, x1)]
        c = grid[np.ix_(y1, x0)]
        d = grid[np.ix_(y1, x1)]
        top = a + (b - a) * tx[None, :]
        bot = c + (d - c) * tx[None, :]
        total += amp * (top + (bot - top) * ty[:, None])
        norm += amp
        amp *= 0.5
    return total / norm


def colourise(field, stops):
    """Map a 0..1 field through colour stops [(t, (r, g, b)), ...] to RGBA."""
    ts = np.array([s[0] for s in stops])
    out = np.zeros(field.shape + (4,))
    for ch in range(3):
        out[..., ch] = np.interp(field, ts, [s[1][ch] for s in stops])
    out[..., 3] = 1.0
    return (np.clip(out, 0, 1) * 255).astype(np.uint8)
