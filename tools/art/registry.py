"""Which function draws which file.

A single picture's function is called as f(ctx, width, height) and may
return a finished RGBA array instead of drawing on ctx. A multi-cell
picture's function is called once per cell as f(ctx, index, cell_w, cell_h),
with ctx moved to and clipped to that cell.
"""

DRAWERS = {}


def picture(*files):
    def register(fn):
        for f in files:
            DRAWERS[f] = fn
        return fn
    return register
