"""Colours for every picture the generator makes.

Each theme is a flat dict of named roles so the pixel sprites, the
portraits and the standing pictures all read from the same source and a
character looks the same everywhere.
"""


def rgb(hexstr, alpha=255):
    """'#rrggbb' -> (r, g, b, a)."""
    h = hexstr.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


def mix(a, b, t):
    """Linear blend of two RGBA tuples, t=0 -> a, t=1 -> b."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def shade(c, t):
    """Darken (t<0) towards a cool near-black or lighten (t>0) towards white."""
    if t < 0:
        return mix(c, (20, 14, 34, c[3]), -t)
    return mix(c, (255, 255, 255, c[3]), t)


# Shared by everyone so faces match across characters.
SKIN = {
    "skin": "#f8d9c0",
    "skin_sh": "#e2aa92",
    "blush": "#f3949a",
    "mouth": "#b4505c",
    "white": "#ffffff",
}

# Hair and eyes stay in one hue family per protagonist across all themes:
# the player must tell them apart at a glance, whatever they wear.
RO_HAIR = {"hair": "#d8475e", "hair_dk": "#8f2442", "hair_lt": "#f5848c",
           "eye": "#c2304e", "lash": "#3c1426"}
VA_HAIR = {"hair": "#2b7d94", "hair_dk": "#173f5a", "hair_lt": "#5fc0cc",
           "eye": "#1f94a8", "lash": "#0f2030"}

# Outfit roles:
#   top/top_sh      upper garment
#   trim/trim_sh    collar, cuffs, edging
#   accent          ribbon, tie, hair tie, small details
#   bottom/bottom_sh skirt or trousers
#   legs            stockings/socks (or skin for bare legs)
#   shoes           footwear
#   extra/extra_sh  theme accessory (hat, headdress, sunglasses...)
#   outline         the 1-px sprite outline; tinted to the character
THEMES = {
    "ro_m": dict(RO_HAIR, top="#fbf0e6", top_sh="#e3c7b9", trim="#e8667c", trim_sh="#b8445c",
                 accent="#e23c58", bottom="#cf4c66", bottom_sh="#98304a", legs="#ffffff",
                 shoes="#6a3030", extra="#e23c58", extra_sh="#a82640", outline="#2a1020"),
    "ro_s": dict(RO_HAIR, top="#ffffff", top_sh="#d6dbe8", trim="#263f74", trim_sh="#182a52",
                 accent="#e8343f", bottom="#2c437a", bottom_sh="#1c2c56", legs="#f4f4f8",
                 shoes="#2a2230", extra="#e8343f", extra_sh="#a82028", outline="#1e1024"),
    "ro_gb": dict(RO_HAIR, hair="#c23350", hair_dk="#6e1832", hair_lt="#e8707e",
                  top="#2e2634", top_sh="#1a1420", trim="#e6b844", trim_sh="#a67a1e",
                  accent="#b8203c", bottom="#2a2230", bottom_sh="#17121c", legs="#241c2a",
                  shoes="#18121c", extra="#1e1824", extra_sh="#e6b844", outline="#0e0810"),
    "ro_b": dict(RO_HAIR, hair="#e8536a", hair_lt="#ff9aa0",
                 top="#ff7f6e", top_sh="#dc5248", trim="#ffffff", trim_sh="#ffd8cc",
                 accent="#ffd54a", bottom="#ffd54a", bottom_sh="#e0a830", legs="skin",
                 shoes="#c47a3c", extra="#f2d48e", extra_sh="#c89a52", outline="#3a1622"),
    "va_m": dict(VA_HAIR, top="#2f93a0", top_sh="#1f6672", trim="#f2f5f7", trim_sh="#c6d0d8",
                 accent="#f2f5f7", bottom="#2b3552", bottom_sh="#1b2238", legs="#2b3552",
                 shoes="#5c3c2c", extra="#f2f5f7", extra_sh="#c6d0d8", outline="#0c1622"),
    "va_s": dict(VA_HAIR, top="#2f5c92", top_sh="#1e3c66", trim="#ffffff", trim_sh="#d0d8e4",
                 accent="#2fc0c4", bottom="#5a6276", bottom_sh="#3c4254", legs="#5a6276",
                 shoes="#1e2028", extra="#e6c04a", extra_sh="#a8862a", outline="#0a1220"),
    "va_gb": dict(VA_HAIR, hair="#236a80", hair_dk="#0f2c40", hair_lt="#4aa8b8",
                  top="#262630", top_sh="#15151c", trim="#e6b844", trim_sh="#a67a1e",
                  accent="#2aa8b0", bottom="#202028", bottom_sh="#121218", legs="#202028",
                  shoes="#121218", extra="#e6b844", extra_sh="#a67a1e", outline="#06080e"),
    "va_b": dict(VA_HAIR, hair="#3192a8", hair_lt="#70d4dc",
                 top="#34c8c2", top_sh="#1f9690", trim="#fff6d8", trim_sh="#ffd35a",
                 accent="#ff6f8a", bottom="#ff9c3c", bottom_sh="#d4742a", legs="skin",
                 shoes="#3a6ea0", extra="#202630", extra_sh="#5a7890", outline="#0c2030"),
}

ENEMY = {
    "body": "#e2dcf4", "body_sh": "#aa9ed0", "body_dk": "#6c5c98",
    "eye": "#ffd23a", "eye_glow": "#fff4b0", "cap": "#2c3262", "cap_sh": "#1a1e40",
    "badge": "#f2c440", "mouth": "#3a2a5a", "outline": "#1a1232",
}

CHARACTER_IDS = ["ro_m", "va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b", "va_b"]


def theme(cid):
    """The full RGBA palette for one character id (skin roles merged in)."""
    src = dict(SKIN)
    src.update(THEMES[cid])
    out = {k: rgb(v) for k, v in src.items() if v != "skin"}
    for k, v in src.items():
        if v == "skin":
            out[k] = out["skin"]
    out["who"] = cid.split("_")[0]
    out["style"] = cid.split("_")[1]
    return out


def enemy():
    return {k: rgb(v) for k, v in ENEMY.items()}
