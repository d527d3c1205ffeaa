"""The game's two fonts: free TrueType faces copied from Debian's packages.

The game asks for its fonts by the names it was written with, so each face
is embedded under that name; the font itself is not changed, and its licence
text (the package's copyright file) goes beside it.
"""

import os
import shutil

# embedded name: (Debian package, installed font file, installed licence file)
FONTS = {
    # a clear sans-serif, sharp at 8 pixels: the menu and the message lines
    "verdana.ttf": ("fonts-dejavu-core",
                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                    "/usr/share/doc/fonts-dejavu-core/copyright"),
    # a Victorian display face for "the end" at 36 pixels
    "Dubbem_2.ttf": ("fonts-oldstandard",
                     "/usr/share/fonts/truetype/fonts-oldstandard/OldStandard-Bold.ttf",
                     "/usr/share/doc/fonts-oldstandard/copyright"),
}


def licence_name(ttf):
    return ttf[:-4] + ".LICENSE.txt"


def copy_fonts(font_dir):
    """Copy each installed face and its licence into font_dir. A package that
    is not installed leaves the committed copy alone and is reported."""
    os.makedirs(font_dir, exist_ok=True)
    missing = []
    for name, (package, src, licence) in FONTS.items():
        if not (os.path.exists(src) and os.path.exists(licence)):
            missing.append(package)
            continue
        shutil.copyfile(src, os.path.join(font_dir, name))
        shutil.copyfile(licence, os.path.join(font_dir, licence_name(name)))
    return missing
